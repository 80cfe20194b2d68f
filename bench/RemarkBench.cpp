/*
 * Times the flow layout's page generation for one batch with remarks of growing length. A remark
 * is built in one of two ways: repeated words that break into lines, or one unbroken run of X. For
 * each kind and length the run executes and prepare hands back the report outside the clock, and
 * only Generate is timed. The longest remark goes through printLimit with 0.5, and the rest are
 * only printed.
 */
#include "RemarkBench.h"

#include "BenchClock.h"
#include "LargeBatch.h"

#include "tickets/TicketPrinting.h"
#include "tickets/TicketSession.h"

namespace brovik::bench {
namespace {

constexpr int kLongest = 32767;  // what the remark box takes

// Repeats the 46-character phrase until it reaches the length, then trims it. For example, 100
// takes three copies (138) cut to 100. Length 0 gives an empty remark.
QString wordsOf(int length) {
    const QString words = QStringLiteral("CALÇADOS TALÃO Nº 12 montar bico e calcanhar; ");
    QString text;
    while (text.size() < length) text += words;
    return text.left(length);
}

// A single word offers no break points to the line layout.
QString oneWordOf(int length) { return QString(length, u'X'); }

}  // namespace

void benchRemarks(const QString& database) {
    config::AliasSettings settings;
    settings.mv = database;
    tickets::TicketSession session(settings);
    const layouts::FixedBarcodePanel panel;
    tickets::TicketPrinting printing(session, panel);
    const struct {
        const char* what;
        QString (*text)(int);
    } kinds[] = {{"words", wordsOf}, {"one word", oneWordOf}};
    tickets::TicketOptions options;
    options.batchText = QString::number(LargeBatch::kBatch);
    options.layout = tickets::Layout::Flow;  // the only layout that prints the remark
    for (const auto& kind : kinds)
        for (const int length : {0, 4000, 16000, kLongest}) {
            options.remark = kind.text(length);
            // The run and prepare happen before the clock starts.
            reports::TReport& report = printing.prepare(session.run.execute(options));
            Stopwatch clock;
            const int pages = int(report.Generate().document.pages.size());
            const QString label = QStringLiteral("flow: %1 page(s), remark of %2 characters (%3)")
                                      .arg(pages)
                                      .arg(length)
                                      .arg(QLatin1String(kind.what));
            if (length == kLongest) printLimit(label, clock.seconds(), 0.5);
            else printSeconds(label, clock.seconds());
        }
}

}  // namespace brovik::bench
