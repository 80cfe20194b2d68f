/*
 * Checks declaredType, which writes a SQL type declaration from a statement's ColumnInfo, against
 * a live database opened through TDM. One statement selects literals of many types directly. A
 * second statement runs an execute block whose output variables are declared from the first
 * statement's columns and filled by the same expressions. Both the rows and the column scales must
 * match. A type that cannot be declared raises an error.
 */
#include "support/DataTestSupport.h"

#include "dataset/DatabaseError.h"
#include "firebird/ClientError.h"
#include "firebird/ColumnDeclaration.h"
#include "firebird/Statement.h"
#include "remessa/TDM.h"

#include <firebird/Interface.h>
#include <gtest/gtest.h>

using namespace brovik;
using namespace brovik::firebird;

namespace {

// Collects each row the callback receives. Exactly one row is returned as is; any other count
// gives an empty vector, so a size check on it fails.
std::vector<SqlValue> onlyRow(Statement& st) {
    std::vector<std::vector<SqlValue>> rows;
    st.execute([&](std::vector<SqlValue>&& row) { rows.push_back(std::move(row)); });
    return rows.size() == 1 ? rows.front() : std::vector<SqlValue>{};
}

}  // namespace

// Variables declared from a statement's columns take the statement's values unchanged:
// text lengths counted in characters, not the bytes the library reports (text arrives in
// the connection's character set, whatever the column's), and decimals keep their scale.
TEST(ColumnDeclaration, VariablesOfTheDeclaredTypesCarryTheValuesUnchanged) {
    remessa::TDM dm(test::settingsFor(test::batchDatabase().path()));
    const QStringList expressions = {
        "cast(-12345.6789 as numeric(15,4))",
        "cast(-7.25 as numeric(9,2))",
        "cast(32767 as smallint)",
        "cast(9000000000 as bigint)",
        "cast(0.1 as double precision)",
        "cast(0.5 as float)",
        "true",
        "cast('2024-03-05' as date)",
        "cast('07:08:09' as time)",
        "cast('2024-03-05 07:08:09' as timestamp)",
        "cast('ç€ãº' as varchar(4) character set utf8)",
        "cast('abç' as char(5) character set win1252)",
        "cast('x' as varchar(3) character set unicode_fss)",
        "cast('y' as varchar(2) character set octets)",
    };
    QStringList columns;
    // Each expression gets the alias C0, C1 and so on, so columns, variables and targets line up
    // by index.
    for (int i = 0; i < expressions.size(); ++i) columns << QStringLiteral("%1 C%2").arg(expressions[i]).arg(i);
    Statement direct(dm.IBT, "select " + columns.join(", ") + " from rdb$database");

    QStringList declarations, targets;
    for (int i = 0; i < expressions.size(); ++i) {
        // The type of direct column i declares block variable Ci.
        declarations << QStringLiteral("C%1 %2").arg(i).arg(declaredType(direct.columns()[i]));
        targets << QStringLiteral(":C%1").arg(i);
    }
    Statement block(dm.IBT, "execute block returns (" + declarations.join(", ") + ") as begin select " +
                                expressions.join(", ") + " from rdb$database into " + targets.join(", ") +
                                "; suspend; end");

    // numeric(15,4) comes back declared with precision 18, while the scale stays 4.
    EXPECT_EQ(declaredType(direct.columns()[0]), "NUMERIC(18,4)");
    EXPECT_EQ(declaredType(direct.columns()[11]), "CHAR(5) CHARACTER SET WIN1252");
    const std::vector<SqlValue> expected = onlyRow(direct);
    ASSERT_EQ(expected.size(), expressions.size());
    // Whole rows are compared, so every value and its type must survive the declared variables.
    EXPECT_EQ(onlyRow(block), expected);
    for (std::size_t i = 0; i < block.columns().size(); ++i)
        EXPECT_EQ(block.columns()[i].scale, direct.columns()[i].scale) << expressions[int(i)].toStdString();
}

TEST(ColumnDeclaration, ATypeItCannotDeclareIsADatabaseErrorNamingTheColumn) {
    remessa::TDM dm(test::settingsFor(test::batchDatabase().path()));
    Statement st(dm.IBT, "select cast('z' as blob sub_type text) Memo from rdb$database");
    try {
        // A text blob has no declaration. The DatabaseError it throws has class name
        // EIBClientError and names the column in upper case.
        declaredType(st.columns()[0]);
        FAIL() << "a blob column was declared";
    } catch (const dataset::DatabaseError& e) {
        EXPECT_STREQ(e.className(), "EIBClientError");
        EXPECT_TRUE(e.message().contains("MEMO")) << e.message().toStdString();
    }
    // A character set id that declaredType does not know fails with ClientError.
    ColumnInfo unknownCharSet{.name = "X", .sqlType = SQL_VARYING, .length = 10, .charSet = 250};
    EXPECT_THROW(declaredType(unknownCharSet), ClientError);
}
