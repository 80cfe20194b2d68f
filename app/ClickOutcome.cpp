/*
 * Builds the panel's ClickOutcome for each way a click on the preview can end. A completed run is
 * summed up as counts, with its omissions for the tooltip; a cancelled run is reported as such. A
 * failure is sorted by exception type into a short Portuguese line, and the database library's
 * full text is kept as the detail where there is one.
 */
#include "app/ClickOutcome.h"

#include "app/FailureCauseText.h"
#include "dataset/DatabaseError.h"
#include "firebird/IBError.h"
#include "firebird/WaitErrors.h"

#include <QStringList>

namespace brovik::app::click_outcome {
namespace {

// Picks the singular word only for exactly 1, so 0 reads "0 talões".
QString counted(int n, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? one : many));
}

// The tickets printed without something the run could not read, one per line.
QStringList omissions(const tickets::TicketRunResult& result) {
    QStringList lines;
    for (const layouts::FlowFailure& f : result.flowFailures())
        lines << QStringLiteral("Talão %1 sem fluxo: %2").arg(f.ticket).arg(f.reason);
    for (const tickets::ProductCodeFailure& f : result.productCodeFailures)
        lines << QStringLiteral("Talão %1 sem código de produto: %2").arg(f.ticket).arg(f.reason);
    // A tooltip taller than the screen shows nothing useful.
    constexpr qsizetype kShown = 20;
    // With 21 lines all are kept, since a "… e mais 1" line would only take the place of the line
    // it hides; with 25 lines, 20 stay and "… e mais 5" follows.
    if (lines.size() > kShown + 1) {
        const qsizetype more = lines.size() - kShown;
        lines.resize(kShown);
        lines << QStringLiteral("… e mais %1").arg(more);
    }
    return lines;
}

QString runCounts(const tickets::TicketRunResult& result, int stubs) {
    QString line =
        counted(result.tickets, "talão", "talões") + QStringLiteral(", ") + counted(stubs, "canhoto", "canhotos");
    // Each omission count appears only when it is nonzero, e.g. "30 talões, 190 canhotos, 2 sem
    // fluxo".
    if (const auto n = int(result.flowFailures().size())) line += QStringLiteral(", %1 sem fluxo").arg(n);
    if (const auto n = int(result.productCodeFailures.size()))
        line += QStringLiteral(", %1 sem código de produto").arg(n);
    return line;
}

ClickOutcome ofDatabase(const dataset::DatabaseError& e, const QString& heading) {
    const QString cause = portugueseCause(e);
    // Prefers the short cause; when portugueseCause finds none, the exception's own message
    // follows the heading.
    return {heading + (cause.isEmpty() ? e.message() : cause), e.fullText()};
}

}  // namespace

ClickOutcome ofRun(const tickets::TicketRunResult& result, int stubs, const QString& batchText) {
    if (result.outcome == tickets::TicketRunResult::Outcome::NoOrders)
        return {QStringLiteral("Remessa %1 sem ordens de produção").arg(tickets::batchNumber(batchText)), {}};
    return {runCounts(result, stubs), omissions(result).join(u'\n')};
}

ClickOutcome ofCancelled(const tickets::TicketRunResult& result, int stubs) {
    return {QStringLiteral("Visualização cancelada (%1)").arg(runCounts(result, stubs)), {}};
}

// Rethrowing inside try lets the catch clauses below sort the stored exception by its type.
ClickOutcome ofFailure(std::exception_ptr failure, const QString& batchText) {
    try {
        std::rethrow_exception(failure);
    } catch (const tickets::BatchTextError&) {
        return {QStringLiteral("Remessa inválida: %1").arg(batchText), {}};
    } catch (const firebird::WaitInterrupted&) {
        return {QStringLiteral("Leitura cancelada"), {}};
    } catch (const firebird::NoAnswerError& e) {
        // Names the server when there is one, else the database; %2 is filled with the seconds
        // afterwards.
        const QString line = e.server().isEmpty()
                                 ? QStringLiteral("Banco de dados %1 não respondeu em %2 s").arg(e.database())
                                 : QStringLiteral("Servidor %1 não respondeu em %2 s").arg(e.server());
        return {line.arg(e.seconds()), e.fullText()};
    } catch (const firebird::IBError& e) {
        return ofDatabase(e, QStringLiteral("Banco de dados indisponível: "));
    } catch (const dataset::DatabaseError& e) {
        return ofDatabase(e, QStringLiteral("Falha: "));
    } catch (const std::exception& e) {
        return {QStringLiteral("Falha: %1").arg(QString::fromLocal8Bit(e.what())), {}};
    } catch (...) {
        return {QStringLiteral("Falha: erro desconhecido"), {}};
    }
}

}  // namespace brovik::app::click_outcome
