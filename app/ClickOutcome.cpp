#include "app/ClickOutcome.h"

#include "dataset/DatabaseError.h"
#include "firebird/IBError.h"
#include "firebird/WaitErrors.h"

namespace brovik::app::click_outcome {
namespace {

QString counted(int n, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? one : many));
}

}  // namespace

QString ofRun(const tickets::TicketRunResult& result, int stubs, const QString& batchText) {
    if (result.outcome == tickets::TicketRunResult::Outcome::NoOrders)
        return QStringLiteral("Remessa %1 sem ordens de produção").arg(tickets::batchNumber(batchText));
    return counted(result.tickets, "talão", "talões") + QStringLiteral(", ") + counted(stubs, "canhoto", "canhotos");
}

QString ofCancelled(const tickets::TicketRunResult& result, int stubs) {
    return QStringLiteral("Visualização cancelada (%1)").arg(ofRun(result, stubs, QString()));
}

QString ofFailure(std::exception_ptr failure, const QString& batchText) {
    try {
        std::rethrow_exception(failure);
    } catch (const tickets::BatchTextError&) {
        return QStringLiteral("Remessa inválida: %1").arg(batchText);
    } catch (const firebird::WaitInterrupted&) {
        return QStringLiteral("Leitura cancelada");
    } catch (const firebird::NoAnswerError& e) {
        if (e.server().isEmpty())
            return QStringLiteral("Banco de dados %1 não respondeu em %2 s").arg(e.database()).arg(e.seconds());
        return QStringLiteral("Servidor %1 não respondeu em %2 s").arg(e.server()).arg(e.seconds());
    } catch (const firebird::DatabaseInUseError&) {
        return QStringLiteral("Arquivo do banco de dados em uso por outro programa");
    } catch (const firebird::IBError& e) {
        return QStringLiteral("Banco de dados indisponível: %1").arg(e.message());
    } catch (const dataset::DatabaseError& e) {
        return QStringLiteral("Falha: %1").arg(e.message());
    } catch (const std::exception& e) {
        return QStringLiteral("Falha: %1").arg(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return QStringLiteral("Falha: erro desconhecido");
    }
}

}  // namespace brovik::app::click_outcome
