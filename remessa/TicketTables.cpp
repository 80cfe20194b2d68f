/*
 * Sets up the three in-memory tables the ticket window works with: RxTalao, RxProduto_Cota and
 * RxOp. Each is given its field list, and RxTalao gets a row-calculation handler that fills its
 * barcode texts. After-post hooks on RxTalao and RxOp re-sort RxOp by OP. Fields must be defined
 * before the handler is built, because the handler looks its columns up by name only once.
 */
#include "remessa/TicketTables.h"

#include "dataset/Format.h"

namespace brovik::remessa {
namespace {

// Only text fields carry a size; the numeric helpers leave it at the FieldDef default.
dataset::FieldDef text(const char* name, int size) {
    return {.name = QString::fromLatin1(name), .type = dataset::FieldType::Text, .size = size};
}
dataset::FieldDef integer(const char* name) {
    return {.name = QString::fromLatin1(name), .type = dataset::FieldType::Integer};
}
dataset::FieldDef smallInt(const char* name) {
    return {.name = QString::fromLatin1(name), .type = dataset::FieldType::SmallInt};
}
dataset::FieldDef real(const char* name) {
    return {.name = QString::fromLatin1(name), .type = dataset::FieldType::Float};
}
// Marked calculated: the value is written by the handler set on RxTalao rather than read from
// loaded data.
dataset::FieldDef barcodeText(const char* name) {
    dataset::FieldDef d = text(name, 30);
    d.calculated = true;
    return d;
}

void defineRxTalao(dataset::MemoryTable& t) {
    // The list's elements are const, so each one is copied into d, and that copy is what gets
    // moved into the table.
    for (dataset::FieldDef d :
         {integer("Remessa"),   integer("OC"),
          integer("Controle"),  text("Modelo", 60),
          text("Cor", 30),      text("Tamanho", 5),
          smallInt("Ordem1"),   smallInt("Ordem2"),
          smallInt("Ordem3"),   real("quantidade"),
          real("Total"),        text("Setor1", 30),
          text("Setor2", 30),   text("Setor3", 30),
          barcodeText("bar1"),  barcodeText("bar2"),
          barcodeText("bar3"),  integer("Setor_Id1"),
          integer("Setor_Id2"), integer("Setor_Id3"),
          text("Sku", 10),      integer("Peca_Conjunto"),
          smallInt("OrdemD"),   dataset::FieldDef{.name = QStringLiteral("Ult"), .type = dataset::FieldType::Boolean},
          text("Cliente", 20),  integer("Cor_id"),
          integer("Tamanho_Id")})
        t.addField(std::move(d));
}

// bar1..bar3 from Controle and Setor_Id1..Setor_Id3; nulls read as 0. Runs on every
// row read, so the columns are looked up once.
dataset::Dataset::Handler barcodeTextCalculation(dataset::Dataset& t) {
    // The indices are captured by value in the lambda, so the handler depends on RxTalao's field
    // layout staying as defineRxTalao left it.
    const int controle = t.fieldIndex(u"Controle");
    const int sectors[] = {t.fieldIndex(u"Setor_Id1"), t.fieldIndex(u"Setor_Id2"), t.fieldIndex(u"Setor_Id3")};
    const int bars[] = {t.fieldIndex(u"bar1"), t.fieldIndex(u"bar2"), t.fieldIndex(u"bar3")};
    return [=](dataset::Dataset& d) {
        // Ticket 7 with Setor_Id2 = 5 puts "70005" into bar2.
        const qint64 ticket = d.field(controle).asLargeInt();
        for (int i = 0; i < 3; ++i)
            d.field(bars[i]).setString(ticketBarcodeText(ticket, d.field(sectors[i]).asLargeInt()));
    };
}

void defineRxProdutoCota(dataset::MemoryTable& t) {
    t.addField({.name = QStringLiteral("PRODUTO_CODIGO"), .type = dataset::FieldType::Integer, .required = true});
    // The arg padding gives two-digit names: i = 1 gives "T01" and i = 20 gives "T20".
    for (int i = 1; i <= 20; ++i)
        t.addField({.name = QStringLiteral("T%1").arg(i, 2, 10, QLatin1Char('0')),
                    .type = dataset::FieldType::Decimal,
                    .size = 18,
                    .scale = 4,
                    .displayFormat = QStringLiteral("#,##0.####")});
}

void defineRxOp(dataset::MemoryTable& t) {
    t.addField(
        {.name = QStringLiteral("OP"), .type = dataset::FieldType::Integer, .displayFormat = QStringLiteral("00")});
    t.addField(integer("Modelo_Id"));
}

}  // namespace

QString ticketBarcodeText(qint64 controle, qint64 setor) {
    // Computed for every row the ticket table loads: the usual case skips the pattern.
    if (setor >= 0) return QString::number(controle) + QString::number(setor).rightJustified(4, u'0');
    return QString::number(controle) + dataset::fmt::formatInteger(u"0000", setor);
}

TicketTables::TicketTables() {
    // The fields must exist before barcodeTextCalculation looks up their indices.
    defineRxTalao(RxTalao);
    RxTalao.setOnCalcFields(barcodeTextCalculation(RxTalao));
    defineRxProdutoCota(RxProduto_Cota);
    defineRxOp(RxOp);
    // Both hooks keep RxOp ordered by OP; RxOp is never opened in a run, so this is cheap.
    auto sortRxOp = [this](dataset::Dataset&) { RxOp.sort(u"OP"); };
    RxTalao.setAfterPost(sortRxOp);
    RxOp.setAfterPost(sortRxOp);
}

}  // namespace brovik::remessa
