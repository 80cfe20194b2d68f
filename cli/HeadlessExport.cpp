#include "cli/HeadlessExport.h"

#include "cli/OutputTarget.h"
#include "dataset/DatabaseError.h"
#include "dataset/Format.h"
#include "config/AliasConfiguration.h"
#include "reports/OutputFile.h"
#include "reports/PdfExport.h"
#include "tickets/CupsConnection.h"
#include "tickets/DocumentPrinting.h"
#include "tickets/TicketCsv.h"
#include "tickets/TicketPrinting.h"
#include "tickets/TicketSession.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>

namespace brovik::cli {
namespace {

HeadlessOutcome failure(int status, const QString& line) { return {status, line}; }

// Stubs per ticket: the rows of RxTalao, each a sector of one ticket's route.
QString summary(const tickets::TicketRunResult& result, int rows, const QString& file) {
    return QStringLiteral("%1 tickets, %2 stubs -> %3").arg(result.tickets).arg(rows).arg(file);
}

// What the run left out of the tickets, as it may: product codes always, flows where
// the output prints them.
QStringList omissionNotes(const tickets::TicketRunResult& result, bool flowsPrinted) {
    QStringList notes;
    if (flowsPrinted)
        for (const layouts::FlowFailure& f : result.flowFailures())
            notes << QStringLiteral("ticket %1: printed without its flow (%2)").arg(f.ticket).arg(f.reason);
    for (const tickets::ProductCodeFailure& f : result.productCodeFailures)
        notes << QStringLiteral("ticket %1: written without its product code (%2)").arg(f.ticket).arg(f.reason);
    return notes;
}

// Written, but never a clean success while something was left out.
HeadlessOutcome written(QString line, QStringList notes) {
    const int status = notes.isEmpty() ? kExitOk : kExitOmissions;
    return {status, std::move(line), std::move(notes)};
}

HeadlessOutcome writeTickets(tickets::TicketSession& session, const tickets::TicketRunResult& result,
                             const QString& file) {
    reports::OutputFile out(file);
    if (!out.open()) return failure(kExitOutput, QStringLiteral("cannot write %1: %2").arg(file, out.errorString()));
    const int rows = session.tables.RxTalao.recordCount();
    tickets::writeCsv(session.tables.RxTalao, out.device());
    if (!out.commit()) return failure(kExitOutput, QStringLiteral("cannot write %1: %2").arg(file, out.errorString()));
    return written(summary(result, rows, file), omissionNotes(result, false));
}

// The stubs the layouts printed without a barcode, for stderr.
QStringList refusedNotes(const tickets::TicketPrinting& printing) {
    QStringList notes;
    for (const layouts::RefusedStub& stub : printing.layouts.values.refused)
        notes << QStringLiteral("ticket %1, sector %2: printed without a barcode (\"%3\": %4)")
                     .arg(stub.ticket)
                     .arg(stub.sector, stub.text, stub.message);
    return notes;
}

HeadlessOutcome exportPages(const reports::Document& pages, const std::vector<int>& selected, const QString& file) {
    QString error;
    if (reports::writePdf(pages, file, {selected, nullptr}, &error) != reports::PdfOutcome::Written)
        return failure(kExitOutput, QStringLiteral("cannot write %1").arg(error));
    return {kExitOk, file};
}

HeadlessOutcome printPages(const reports::Document& pages, const CommandLine& commandLine) {
    using Status = tickets::PrintOutcome::Status;
    const tickets::PrintOutcome sent =
        tickets::printDocument(pages, {commandLine.printer, commandLine.pages.value_or(reports::PageSelection{})});
    switch (sent.status) {
    case Status::Sent: return {kExitOk, commandLine.printer};
    case Status::PrinterProblem: return failure(kExitPrinter, sent.error);
    case Status::NoPages: return failure(kExitUsage, QStringLiteral("--pages: %1").arg(sent.error));
    case Status::Failed:
    case Status::Cancelled: break;
    }
    return failure(kExitOutput, QStringLiteral("cannot write the pages for the printer: %1").arg(sent.error));
}

// The pages of the run's layout, generated as the preview would, written as PDF or sent
// to the printer: every page, or those of --pages.
HeadlessOutcome writePages(tickets::TicketSession& session, const tickets::TicketRunResult& result,
                           const CommandLine& commandLine) {
    const layouts::FixedBarcodePanel panel = tickets::barcodeSettingsOf(commandLine.options);
    tickets::TicketPrinting printing(session, panel);
    const int rows = session.tables.RxTalao.recordCount();
    const reports::Document pages = printing.prepare(result).Generate().document;
    const reports::PageSelection selection = commandLine.pages.value_or(reports::PageSelection{});
    const std::vector<int> selected = selection.pagesOf(int(pages.pages.size()));
    if (selected.empty())
        return failure(kExitUsage,
                       QStringLiteral("--pages: %1").arg(tickets::noPagesText(selection, int(pages.pages.size()))));
    HeadlessOutcome outcome = commandLine.mode == Mode::Print ? printPages(pages, commandLine)
                                                              : exportPages(pages, selected, commandLine.outputFile);
    if (outcome.status != kExitOk) return outcome;
    return written(QStringLiteral("%1 tickets, %2 stubs, %3 pages -> %4")
                       .arg(result.tickets)
                       .arg(rows)
                       .arg(selected.size())
                       .arg(outcome.line),
                   omissionNotes(result, result.layout == tickets::Layout::Flow) + refusedNotes(printing));
}

HeadlessOutcome exportTickets(const CommandLine& commandLine, const config::AliasSettings& settings) {
    tickets::TicketSession session(settings);
    try {
        const tickets::TicketRunResult result = session.run.execute(commandLine.options);
        if (result.outcome == tickets::TicketRunResult::Outcome::NoOrders)
            return failure(kExitNoOrders,
                           QStringLiteral("batch %1 has no production orders").arg(commandLine.options.batchText));
        if (commandLine.mode != Mode::TicketsCsv) return writePages(session, result, commandLine);
        return writeTickets(session, result, commandLine.outputFile);
    } catch (const tickets::BatchTextError&) {
        return failure(kExitBatchText,
                       QStringLiteral("the batch \"%1\" is not a whole number").arg(commandLine.options.batchText));
    } catch (const dataset::DatabaseError& e) {
        return failure(kExitDatabase, QStringLiteral("database failure: %1").arg(e.fullText()));
    }
}

}  // namespace

HeadlessOutcome runHeadless(const CommandLine& commandLine, const QString& aliasIniPath) {
    dataset::fmt::applyRegionalSettings();
    // The window reads an unreadable file as empty; here it must say which file and why.
    if (const QString why = config::whyUnreadable(aliasIniPath); !why.isEmpty())
        return failure(kExitConfiguration,
                       QStringLiteral("cannot read the configuration %1: %2").arg(aliasIniPath, why));
    const std::optional<config::AliasSettings> settings = config::readAliasSettings(aliasIniPath);
    if (!settings)
        return failure(kExitConfiguration, QStringLiteral("cannot read the configuration %1").arg(aliasIniPath));
    // Such a value is refused before anything is read: the client library would see
    // another name than the file holds.
    if (const QString key = config::keyWithControlCharacter(*settings); !key.isEmpty())
        return failure(kExitConfiguration,
                       QStringLiteral("the configuration %1: %2 holds a control character").arg(aliasIniPath, key));
    if (const QString problem = config::timeoutProblem(*settings); !problem.isEmpty())
        return failure(kExitConfiguration, QStringLiteral("the configuration %1: %2").arg(aliasIniPath, problem));
    tickets::cups::setAnswerBound(*config::answerBoundOf(*settings));
    if (commandLine.mode != Mode::Print && overwritesDatabase(commandLine.outputFile, settings->mv))
        return failure(kExitUsage,
                       QStringLiteral("%1 is the database file; it is never written").arg(commandLine.outputFile));
    // A printer that cannot take the job is known before the database is read.
    if (commandLine.mode == Mode::Print)
        if (const QString problem = tickets::cups::problemWith(commandLine.printer); !problem.isEmpty())
            return failure(kExitPrinter, problem);
    return exportTickets(commandLine, *settings);
}

namespace {

// What the headless modes print is their contract: Qt's own notices (a missing runtime
// folder and the like) stay out of it; only its critical messages get through.
void headlessMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "brovik: %s\n", qPrintable(message));
}

}  // namespace

int runHeadlessProgram(int argc, char** argv, const CommandLine& commandLine) {
    qInstallMessageHandler(headlessMessages);
    // Pages are laid out with real fonts, which need the GUI application, but no display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QString aliasIni = commandLine.configFile.value_or(
        config::defaultAliasIniPath(QFileInfo(config::executablePath()).absolutePath()));
    const HeadlessOutcome outcome = runHeadless(commandLine, aliasIni);
    const bool ok = outcome.status == kExitOk || outcome.status == kExitOmissions;
    // Standard output carries the file itself when it is the target.
    const bool toStdout = ok && !isStandardOutput(commandLine.outputFile);
    std::fprintf(toStdout ? stdout : stderr, "%s%s\n", ok ? "" : "brovik: ", outcome.line.toLocal8Bit().constData());
    for (const QString& note : outcome.notes) std::fprintf(stderr, "brovik: %s\n", note.toLocal8Bit().constData());
    return outcome.status;
}

}  // namespace brovik::cli
