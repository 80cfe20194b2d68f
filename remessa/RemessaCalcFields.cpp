/*
 * Calculated-field routines for the batch queries, built on two helpers. locateGrid scans the grid
 * catalogue from its first row to the row whose CODIGO matches, and sizeLabel reads that row's
 * size column, throwing DataError on a null label. calcAcumulado, calcOcCor and calcEmpenho clear
 * their text outputs first, so a row that takes no branch shows empty text. calcOc always writes
 * both its fields.
 */
#include "remessa/RemessaCalcFields.h"

#include "dataset/DataError.h"
#include "dataset/Dataset.h"
#include "dataset/Format.h"

#include <array>

namespace brovik::remessa {
namespace {

constexpr qsizetype kBreakdownSize = 200;

// Position 3 gives "T03", the naming both of a row's size quantities and of the catalogue's size
// labels.
QString sizeColumn(qint64 position) { return QStringLiteral("T") + dataset::fmt::formatInteger(u"00", position); }

// Positions the catalogue on grid `code`; false when it has none.
bool locateGrid(dataset::Dataset& grade, qint64 code) {
    grade.first();
    for (; !grade.eof(); grade.next())
        if (grade.fieldByName(u"CODIGO").asLargeInt() == code) return true;
    return false;
}

QString sizeLabel(dataset::Dataset& grade, qint64 position) {
    const dataset::Field label = grade.fieldByName(sizeColumn(position));
    if (label.isNull())
        throw dataset::DataError(QStringLiteral("%1: size label %2 of grid %3 is null")
                                     .arg(grade.name(), label.name())
                                     .arg(grade.fieldByName(u"CODIGO").asLargeInt()));
    return label.asString();
}

struct Situacao {
    qint64 code;
    const char* text;
};
constexpr std::array<Situacao, 4> kSituacoes = {{
    {1, "Em Aberto"},
    {2, "Em Produção"},
    {3, "Concluído"},
    {6, "Encerrado"},
}};

}  // namespace

QString situacaoDescricao(qint64 situacao) {
    for (const Situacao& s : kSituacoes)
        if (s.code == situacao) return QString::fromUtf8(s.text);
    return {};
}

void calcAcumulado(dataset::Dataset& row, dataset::Dataset& grade) {
    dataset::Field out = row.fieldByName(u"Grade");
    out.setString({});
    const qint64 g = row.fieldByName(u"GRADE_ID").asLargeInt();
    // A zero or negative grid id leaves Grade empty.
    if (g <= 0) return;
    if (!locateGrid(grade, g)) {
        out.setString(QStringLiteral("Falha na grade"));
        return;
    }
    QString text;
    for (int i = 1; i <= 20; ++i) {
        const dataset::Field qty = row.fieldByName(sizeColumn(i));
        // Null or non-positive quantities are skipped. Each used size adds a space, its label, a
        // slash and the quantity.
        if (qty.isNull() || qty.asFloat() <= 0) continue;
        // Every used size is labelled, even past what the field keeps: a null label fails
        // the row however long the text already is.
        text += u' ' + sizeLabel(grade, i) + u'/' + dataset::fmt::generalNumber(qty.asFloat());
    }
    // Cut to 200 characters, the size declared for Grade.
    out.setString(text.left(kBreakdownSize));
}

void calcOc(dataset::Dataset& row, dataset::Dataset& header) {
    const qint64 numero = header.fieldByName(u"NUMERO").asLargeInt();
    const qint64 order = row.fieldByName(u"REMESSA_ACUMULADO_CONTROLE").asLargeInt();
    row.fieldByName(u"Oc").setString(dataset::fmt::formatInteger(u"000000", numero) + u'-' +
                                     dataset::fmt::formatInteger(u"00", order));
    // The product is taken in long double, then narrowed to double for the Currency field.
    const long double total = static_cast<long double>(row.fieldByName(u"QUANTIDADE").asFloat()) *
                              static_cast<long double>(row.fieldByName(u"VALOR").asFloat());
    row.fieldByName(u"TOTAL").setFloat(static_cast<double>(total));
}

void calcOcCor(dataset::Dataset& row, dataset::Dataset& order, dataset::Dataset& grade) {
    dataset::Field tamanho = row.fieldByName(u"Tamanho_Descricao");
    tamanho.setString({});
    row.fieldByName(u"Situacao_Descricao").setString({});
    const qint64 g = order.fieldByName(u"GRADE_CODIGO").asLargeInt();
    if (g > 0) {
        // A missing grid writes the failure text whatever the quantity; a found grid labels the
        // row's TAMANHO only when QUANTIDADE is positive.
        if (!locateGrid(grade, g)) tamanho.setString(QStringLiteral("Falha"));
        else if (row.fieldByName(u"QUANTIDADE").asFloat() > 0)
            tamanho.setString(sizeLabel(grade, row.fieldByName(u"TAMANHO").asLargeInt()));
    }
    // Set whether or not the grid branch ran.
    row.fieldByName(u"Situacao_Descricao").setString(situacaoDescricao(row.fieldByName(u"SITUACAO").asLargeInt()));
}

void calcEmpenho(dataset::Dataset& row, dataset::Dataset& grade) {
    dataset::Field out = row.fieldByName(u"Grade");
    out.setString({});
    const qint64 tamanho = row.fieldByName(u"TAMANHO").asLargeInt();
    const qint64 g = row.fieldByName(u"GRADE_CODIGO").asLargeInt();
    // A non-positive size, a non-positive grid or a missing grid leaves Grade empty; a found grid
    // with a null label throws.
    if (tamanho > 0 && g > 0 && locateGrid(grade, g)) out.setString(sizeLabel(grade, tamanho));
}

}  // namespace brovik::remessa
