/*
 * Builds the harness the layout tests share: a fixture owning the data module, the ticket tables,
 * the queries, a one-row batch header table, a fixed barcode panel and the three ticket reports
 * built over them. Helpers fill the ticket table, generate a report, and turn the result into
 * things a test can compare. Call setTickets before generate: for the flow report, generate reads
 * flows from whatever rows RxTalao holds at that moment. The remaining helpers inspect output in
 * three ways: text runs found by exact text, pictures rendered from image and barcode runs, and
 * word boxes read back from an exported PDF through pdftotext.
 */
#include "TicketLayoutFixture.h"

#include "support/TestDatabase.h"
#include "tickets/TicketFlowsRead.h"

#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <cmath>

namespace brovik::layouts::test {
namespace {

config::AliasSettings settingsFor(const QString& connectionString) {
    config::AliasSettings s;
    s.mv = connectionString;
    return s;
}

// The forecast date shows as dd/mm/yyyy and the trade name is 20 characters wide. The field order
// must match the values in the single row the constructor supplies.
std::vector<dataset::FieldDef> batchHeaderFields() {
    dataset::FieldDef date = fieldOf(QStringLiteral("DATA_PREVISAO"), dataset::FieldType::Date);
    date.displayFormat = QStringLiteral("dd/mm/yyyy");
    return {date, fieldOf(QStringLiteral("EMPRESA_NOMEFANTASIA"), dataset::FieldType::Text, 20)};
}

}  // namespace

// The database is built from flow.sql once, on the first call, and then lives for the rest of the
// process as a function-local static. Later calls only return its path, so every flow test shares
// the same database.
QString flowDatabasePath() {
    static brovik::test::TestDatabase db(QStringLiteral("layouts-flow"),
                                         {QStringLiteral("tests/layouts/fixtures/flow.sql")});
    return db.path();
}

// Members are initialised in declaration order: dm, tables, q, CdsRemessa, panel, reports. That
// order matters because q takes dm and tables, and reports takes tables.RxTalao, CdsRemessa and
// panel, so each must already be built. CdsRemessa's one row (25/12/2024, "FÁBRICA AÇORES") is
// what the stubs print as date and company.
LayoutFixture::LayoutFixture(const QString& connectionString, int barcodeEntry)
    : dm(settingsFor(connectionString)),
      q(dm, tables),
      CdsRemessa(QStringLiteral("CdsRemessa"), batchHeaderFields(),
                 {dataset::Row{dataset::Value{QDate(2024, 12, 25)}, dataset::Value{QStringLiteral("FÁBRICA AÇORES")}}}),
      panel(barcodeEntry),
      reports({tables.RxTalao, CdsRemessa}, panel) {
    // Both tables are opened here, so a report can be generated even before setTickets is called.
    CdsRemessa.open();
    tables.RxTalao.open();
}

void LayoutFixture::setTickets(const std::vector<TicketSpec>& tickets) {
    auto& t = tables.RxTalao;
    t.close();
    t.open();
    for (const TicketSpec& ticket : tickets) {
        // This adds one row per stub, with step running from 1 to stubs, so a spec with stubs = 0
        // adds no rows. Sectors count up from firstSector: firstSector 12 with 3 stubs gives
        // sectors 12, 13, 14, named "12-SETOR" to "14-SETOR".
        for (int step = 1; step <= ticket.stubs; ++step) {
            const int sector = ticket.firstSector + step - 1;
            t.insert();
            t.fieldByName(u"Remessa").setLargeInt(ticket.remessa);
            t.fieldByName(u"OC").setLargeInt(ticket.oc);
            t.fieldByName(u"Controle").setLargeInt(ticket.controle);
            t.fieldByName(u"Modelo").setString(ticket.modelo);
            t.fieldByName(u"Cor").setString(ticket.cor);
            t.fieldByName(u"Cor_id").setLargeInt(5);
            t.fieldByName(u"Tamanho").setString(QStringLiteral("38"));
            t.fieldByName(u"Tamanho_Id").setLargeInt(3);
            t.fieldByName(u"quantidade").setFloat(ticket.quantidade);
            // Ordem1 rises with the step (3, 4, …) while OrdemD falls (99, 98, …). Ordem1 is the
            // last sort key, so a ticket's stubs stay in step order.
            t.fieldByName(u"Ordem1").setLargeInt(step + 2);
            t.fieldByName(u"OrdemD").setLargeInt(100 - step);
            t.fieldByName(u"Setor_Id1").setLargeInt(sector);
            t.fieldByName(u"Setor1").setString(QStringLiteral("%1-SETOR").arg(sector));
            t.fieldByName(u"Sku").setString(QStringLiteral("SKU%1").arg(step));
            t.fieldByName(u"Peca_Conjunto").setLargeInt(ticket.pecaConjunto);
            t.fieldByName(u"Cliente").setString(ticket.cliente);
            // Only each ticket's final step has Ult set; a one-stub ticket's only row gets it.
            t.fieldByName(u"Ult").setBoolean(step == ticket.stubs);
            t.post();
        }
    }
    // Rows are grouped by batch, order, model and ticket, then step, so tickets print in this
    // order rather than the order they were given. For example, controle 200 with oc 2 follows 101
    // with oc 1.
    t.sort(u"Remessa;Oc;Modelo;Controle;Ordem1");
}

Document LayoutFixture::generate(TReport& report) {
    // Only the flow report gets flows. They are read through IbFluxo for the rows RxTalao holds
    // now and installed just before generating, so every call re-reads them. Other reports
    // generate unchanged.
    if (&report == &reports.flow.Qr5) reports.flow.setFlows(tickets::readTicketFlows(q.IbFluxo, tables.RxTalao));
    return report.Generate().document;
}

// Builds flows with no query behind them: eight columns, two groups of four. For a ticket with
// count 2, the first row is (1, "0012", 1.5, "CORTE 7 0", 2, "0013", 2.0, "COSTURA 7 0") and the
// second is (3, …, "CORTE 7 1", 4, …). A ticket listed in both maps gets rows and a failure, so
// callers drop failed tickets from `read` first.
TicketFlows recordedFlows(const std::map<qint64, int>& read, const std::vector<qint64>& failed) {
    const auto step = [](const char* name, dataset::FieldType type, int size = 0) {
        return fieldOf(QString::fromLatin1(name), type, size);
    };
    TicketFlows flows({step("O1", dataset::FieldType::BigInt), step("F1", dataset::FieldType::Text, 4),
                       step("T1", dataset::FieldType::Float), step("D1", dataset::FieldType::Text, 30),
                       step("O2", dataset::FieldType::BigInt), step("F2", dataset::FieldType::Text, 4),
                       step("T2", dataset::FieldType::Float), step("D2", dataset::FieldType::Text, 30)});
    for (const auto& [ticket, count] : read) {
        std::vector<dataset::Row> rows;
        for (int i = 0; i < count; ++i)
            rows.push_back({dataset::Value{qint64{2 * i + 1}}, dataset::Value{QStringLiteral("0012")},
                            dataset::Value{1.5}, dataset::Value{QStringLiteral("CORTE %1 %2").arg(ticket).arg(i)},
                            dataset::Value{qint64{2 * i + 2}}, dataset::Value{QStringLiteral("0013")},
                            dataset::Value{2.0}, dataset::Value{QStringLiteral("COSTURA %1 %2").arg(ticket).arg(i)}});
        flows.addRows(ticket, std::move(rows));
    }
    // Every failed ticket is recorded with the same message.
    for (const qint64 ticket : failed) flows.addFailure(ticket, QStringLiteral("arithmetic overflow"));
    return flows;
}

// Matches are exact, so a run that only contains `text` is not returned. Matches come back in page
// order.
std::vector<const TextRun*> textRuns(const Page& page, const QString& text) {
    std::vector<const TextRun*> out;
    for (const TextRun* run : runsOf<TextRun>(page))
        if (run->text == text) out.push_back(run);
    return out;
}

int countText(const Page& page, const QString& text) { return int(textRuns(page, text).size()); }

// Items that are neither images nor barcodes are skipped. Each barcode is rendered into a fresh
// image: the clip size in report units is divided by kUnitsPerImagePixel and rounded up, the image
// is filled with the space colour, and then each bar is painted in the bar colour.
std::vector<QImage> pictures(const Page& page) {
    std::vector<QImage> out;
    for (const Primitive& item : page.items) {
        if (const auto* image = std::get_if<ImageRun>(&item)) out.push_back(image->image);
        if (const auto* barcode = std::get_if<BarcodeRun>(&item)) {
            const QSize size(int(std::ceil(barcode->clip.w / kUnitsPerImagePixel)),
                             int(std::ceil(barcode->clip.h / kUnitsPerImagePixel)));
            QImage picture(size, QImage::Format_RGB32);
            picture.fill(QColor::fromRgba(barcode->space));
            for (const BarSpan& bar : barcode->bars)
                QPainter(&picture).fillRect(QRect(bar.x, bar.top, bar.width, bar.height),
                                            QColor::fromRgba(barcode->bar));
            out.push_back(picture);
        }
    }
    return out;
}

// Runs pdftotext on one page with -bbox and "-", so the word boxes go to standard output. It waits
// up to 60 s. If the tool is missing or fails, the output is empty and the map comes back empty,
// which callers check. A multimap is used because the same word can appear several times on a
// page.
std::multimap<QString, QRectF> pdfWords(const QString& pdf, int page) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                          QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    std::multimap<QString, QRectF> words;
    // The static pattern is compiled once. Its five captures are xMin, yMin, xMax, yMax and the
    // word.
    static const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    for (auto it = word.globalMatch(out); it.hasNext();) {
        const auto m = it.next();
        const QPointF from(m.captured(1).toDouble(), m.captured(2).toDouble()),
            to(m.captured(3).toDouble(), m.captured(4).toDouble());
        // pdftotext reports points, and multiplying by kUnitsPerPoint brings the box into report
        // units so it can be compared with the page model.
        words.emplace(m.captured(5), QRectF(from * kUnitsPerPoint, to * kUnitsPerPoint));
    }
    return words;
}

}  // namespace brovik::layouts::test
