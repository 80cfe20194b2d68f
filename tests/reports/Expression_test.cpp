/*
 * Tests TExpression, which joins quoted literals and Table.Field references with + and reads them
 * from the datasets it is given, here three one-row TestTables. The cases cover how each field
 * kind prints, with a decimal comma, a date, a truncated 64-bit value and True. They also cover
 * the error texts for unknown references and boolean addition, what null fields and empty tables
 * print, reading through a query that is closed and reopened, and how group values compare.
 */
#include "ReportFixtures.h"
#include "reports/Expression.h"

#include <gtest/gtest.h>

namespace brovik::reports::test {
namespace {

using dataset::FieldType;
using dataset::Value;

class Expressions : public ::testing::Test {
protected:
    // Grande is 2^32 + 5, so keeping only the low 32 bits leaves 5.
    TestTable talao{
        QStringLiteral("RxTalao"),
        {intField(QStringLiteral("REMESSA")), intField(QStringLiteral("OC")), intField(QStringLiteral("Controle")),
         textField(QStringLiteral("Modelo")), textField(QStringLiteral("Cor")),
         fieldOf(QStringLiteral("Grande"), FieldType::BigInt), fieldOf(QStringLiteral("Ult"), FieldType::Boolean)},
        {{Value{qint64(4521)}, Value{qint64(7)}, Value{qint64(15230)}, Value{QStringLiteral("1234")},
          Value{QStringLiteral("5-AZUL")}, Value{qint64(4294967296LL + 5)}, Value{true}}}};
    // T1 holds the raw value 1250, and the scale of 2 set in SetUp makes it 12,50, printed as
    // 12,5.
    TestTable fluxo{
        QStringLiteral("IbFluxo"),
        {intField(QStringLiteral("O1")), textField(QStringLiteral("F1")),
         fieldOf(QStringLiteral("T1"), FieldType::Decimal), textField(QStringLiteral("D1"))},
        {{Value{qint64(3)}, Value{QStringLiteral("0012")}, Value{qint64(1250)}, Value{QStringLiteral("CORTE")}}}};
    TestTable remessa{
        QStringLiteral("CdsRemessa"),
        {fieldOf(QStringLiteral("DATA_PREVISAO"), FieldType::Date), fieldOf(QStringLiteral("VALOR"), FieldType::Float)},
        {{Value{QDate(2024, 12, 25)}, Value{3.0}}}};

    void SetUp() override {
        // The scale must be set on the field definition before the table opens for the raw value
        // to be read as a decimal.
        const_cast<dataset::FieldDef&>(fluxo.fieldDefs()[2]).scale = 2;
        talao.open();
        fluxo.open();
        remessa.open();
    }
    // Builds a new expression on each call over all three tables and returns its printed text.
    QString print(const QString& text) { return TExpression(text, {&talao, &fluxo, &remessa}).Text(); }
};

TEST_F(Expressions, WorkedValues) {
    const struct {
        const char* expression;
        const char* printed;
    } cases[] = {
        {"'Rem.'+RxTalao.Remessa+'/'+RxTalao.Oc+' Talão '+RxTalao.Controle", "Rem.4521/7 Talão 15230"},
        {"' Mod.'+RxTalao.Modelo", " Mod.1234"},
        {"'Ord.'+IbFluxo.O1+' Flx.'+IbFluxo.F1+ ' Pts.' +IbFluxo.T1", "Ord.3 Flx.0012 Pts.12,5"},
        {"RxTalao.Modelo+' / '+RxTalao.Cor", "1234 / 5-AZUL"},
        {"CdsRemessa.Data_Previsao", "25/12/2024"},
        {"  rxtalao.controle  ", "15230"},  // names in any case, spaces around
        {"RXTALAO.CONTROLE + 'x'", "15230x"},
        {"RxTalao.Grande", "5"},                   // a 64-bit value keeps its low 32 bits
        {"RxTalao.Controle+RxTalao.Oc", "15237"},  // integers add
        {"IbFluxo.T1+RxTalao.Oc", "19,5"},         // integer and real add as reals
        {"CdsRemessa.Valor+''", "3"},              // a whole real has no decimal comma
        {"'a+b'+'c'", "a+bc"},                     // "+" inside a literal does not split
        {"RxTalao.Ult+'!'", "True!"},
        {"RxTalao.Xyz", "Unknown function : RXTALAO.XYZ"},
        {"'Rem.'+Nada.Oc+RxTalao.Zz", "Unknown function : NADA.OC"},  // the first error wins
        {"'a'+RxTalao.Ult+RxTalao.Ult", "Cannot add boolean expressions"},
        {"RxTalao.Ult+RxTalao.Ult", "Cannot add boolean expressions"},
    };
    // Each expression is printed against the single row of each table.
    for (const auto& c : cases)
        EXPECT_EQ(print(QString::fromUtf8(c.expression)), QString::fromUtf8(c.printed)) << c.expression;
}

TEST_F(Expressions, NullModelAndEmptyFlowQuery) {
    // Index 3 is Modelo in talao's field order, and a null field adds nothing to the text.
    talao.buffer()[3] = Value{};  // Modelo null
    EXPECT_EQ(print(QStringLiteral("' Mod.'+RxTalao.Modelo")), QStringLiteral(" Mod."));

    fluxo.close();
    // With no rows, integers and decimals print 0 and text prints empty.
    fluxo.setRows({});
    fluxo.open();
    EXPECT_EQ(print(QStringLiteral("'Ord.'+IbFluxo.O1+' Flx.'+IbFluxo.F1+ ' Pts.' +IbFluxo.T1")),
              QStringLiteral("Ord.0 Flx. Pts.0"));
}

// A query closed and opened again between rows is read through the same prepared reference.
TEST_F(Expressions, ReferencesSurviveReopening) {
    // Built once and reused: closing gives empty text, and reopening with new rows reads the new
    // value.
    const TExpression e(QStringLiteral("IbFluxo.D1"), {&fluxo});
    EXPECT_EQ(e.Text(), QStringLiteral("CORTE"));
    fluxo.close();
    EXPECT_EQ(e.Text(), QString());
    fluxo.setRows(
        {{Value{qint64(5)}, Value{QStringLiteral("0007")}, Value{qint64(0)}, Value{QStringLiteral("COSTURA")}}});
    fluxo.open();
    EXPECT_EQ(e.Text(), QStringLiteral("COSTURA"));
}

// Values match only when both kind and value agree, so integer 7 differs from real 7.0 and from
// text "7"; any two errors match whatever their messages.
TEST_F(Expressions, GroupValuesCompareByKindAndValue) {
    EXPECT_TRUE(sameExprValue(ExprValue{qint32(7)}, ExprValue{qint32(7)}));
    EXPECT_FALSE(sameExprValue(ExprValue{qint32(7)}, ExprValue{7.0}));
    EXPECT_FALSE(sameExprValue(ExprValue{QStringLiteral("7")}, ExprValue{qint32(7)}));
    EXPECT_TRUE(sameExprValue(ExprValue{ExprError{QStringLiteral("a")}}, ExprValue{ExprError{QStringLiteral("b")}}));
}

}  // namespace
}  // namespace brovik::reports::test
