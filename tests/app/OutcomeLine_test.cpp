// The line under the click panels tells the clerk what the last click did, one text per
// outcome, while the failure handler still shows nothing and logs as before.
#include "QtTestApp.h"
#include "support/QtPrinters.h"
#include "support/TestDatabase.h"
#include "support/TestPaths.h"

#include "app/ClickPanel.h"
#include "app/TForm1.h"
#include "app/TKelHandleException.h"
#include "app/TaloesPanel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace brovik;

namespace {

struct Click {
    QString line;
    QString tooltip;
    bool logged = false;
};

class OutcomeLine : public ::testing::Test {
protected:
    void SetUp() override { test::qtApp(); }

    // One click on "&Visualizar Impressão" with this database and batch text.
    Click click(const QString& database, const QString& batchText) {
        config::AliasSettings settings;
        settings.mv = database;
        tickets::TicketSession session(settings);
        app::TForm1 form;
        form.setTicketSession(&session);
        form.pTaloes->EditRemessa->setText(batchText);
        form.show();
        form.pTaloes->showOutcome(QStringLiteral("the previous click"));
        QTest::mouseClick(form.pTaloes->ImprimeTaloes, Qt::LeftButton);
        const QLabel* line = form.pTaloes->lblResultado;
        const QString shot = QStringLiteral("outcome-%1-%2.png")
                                 .arg(QFileInfo(database).baseName().section(QLatin1Char('-'), 0, 1), batchText);
        form.grab().save(QDir(QString::fromUtf8(test::kBinaryDir)).filePath(shot));
        form.setTicketSession(nullptr);
        return {line->text(), line->toolTip(), QFile::exists(logger.logFile())};
    }

    static test::TestDatabase& demo() {
        static test::TestDatabase db(QStringLiteral("outcome-demo"), {QStringLiteral("db/demo.sql")});
        return db;
    }
    static test::TestDatabase& badRows() {
        static test::TestDatabase db(QStringLiteral("outcome-bad"),
                                     {QStringLiteral("tests/tickets/fixtures/bad_rows.sql")});
        return db;
    }

    QTemporaryDir dir;
    app::TKelHandleException logger{dir.filePath(QStringLiteral("brovik_erro_bd.log"))};
};

TEST_F(OutcomeLine, OneTextPerOutcome) {
    struct Case {
        const char* what;
        QString database;
        const char* batch;
        const char* line;
    };
    const Case cases[] = {
        {"success", demo().path(), "128700", "30 talões, 190 canhotos"},
        {"one ticket", badRows().path(), "805", "1 talão, 1 canhoto"},
        {"not a whole number", demo().path(), "12a", "Remessa inválida: 12a"},
        {"no production orders", demo().path(), "4523", "Remessa 4523 sem ordens de produção"},
        {"a lot without a size label", badRows().path(), "802", "Falha: IBGrade: Field 'T21' not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Click result = click(c.database, QString::fromUtf8(c.batch));
        EXPECT_EQ(result.line, QString::fromUtf8(c.line));
        EXPECT_FALSE(result.logged);  // only connection failures are logged
    }
}

// The common database failures by a short Portuguese cause, the library's whole text in
// the tooltip. The handler logs only connections lost during a run, so none of these
// leaves an entry, as before.
TEST_F(OutcomeLine, DatabaseFailuresNameTheirCauseInPortuguese) {
    test::TestDatabase noProcedure(QStringLiteral("outcome-noproc"), {QStringLiteral("db/demo.sql")});
    noProcedure.exec(QStringLiteral("DROP PROCEDURE SPU_MODELO_COR_TAMANHO_FLUXO;"));
    QFile garbage(dir.filePath(QStringLiteral("garbage.fdb")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(64 * 1024, '\x5A'));
    garbage.close();
    struct Case {
        const char* what;
        QString database;
        const char* line;
        const char* tooltipStart;
    };
    const Case cases[] = {
        {"missing file", dir.filePath(QStringLiteral("missing.fdb")),
         "Banco de dados indisponível: arquivo não encontrado", "I/O error during \"open\" operation for file"},
        {"procedure dropped", noProcedure.path(), "Banco de dados indisponível: procedimento ausente no banco",
         "Dynamic SQL Error; SQL error code = -204; Procedure unknown; SPU_MODELO_COR_TAMANHO_FLUXO"},
        {"no database", garbage.fileName(), "Banco de dados indisponível: arquivo danificado ou não é um banco",
         "file "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Click result = click(c.database, QStringLiteral("128700"));
        EXPECT_EQ(result.line, QString::fromUtf8(c.line));
        EXPECT_TRUE(result.tooltip.startsWith(QString::fromUtf8(c.tooltipStart))) << result.tooltip.toStdString();
        EXPECT_FALSE(result.logged);
    }
}

// Tickets printed without what the run could not read are counted on the line and named
// in the tooltip.
TEST_F(OutcomeLine, CountsTheTicketsPrintedWithOmissions) {
    test::TestDatabase oneFlowFails(QStringLiteral("outcome-flow"),
                                    {QStringLiteral("tests/tickets/fixtures/setwise.sql")});
    const Click flow = click(oneFlowFails.path(), QStringLiteral("930"));
    EXPECT_EQ(flow.line, QStringLiteral("3 talões, 3 canhotos, 1 sem fluxo"));
    EXPECT_TRUE(flow.tooltip.startsWith(QStringLiteral("Talão 93002 sem fluxo: Integer overflow.")))
        << flow.tooltip.toStdString();

    const Click code = click(badRows().path(), QStringLiteral("800"));
    EXPECT_EQ(code.line, QStringLiteral("3 talões, 5 canhotos, 1 sem código de produto"));
    EXPECT_EQ(code.tooltip,
              QStringLiteral("Talão 10000001 sem código de produto: IBProduto_Sku: Field 'T00' not found"));
}

// A long text is cut to the strip under the click panels, which nothing else shares.
TEST_F(OutcomeLine, StaysInTheStripUnderTheClickPanels) {
    app::TForm1 form;
    const QLabel* line = form.pTaloes->lblResultado;
    EXPECT_GE(line->geometry().top(), form.pTaloes->ImprimeTaloes->geometry().bottom() + 1);
    EXPECT_LE(line->geometry().bottom(), form.pTaloes->height() - 2);
    form.pTaloes->showOutcome(QStringLiteral("Banco de dados indisponível: ") + QString(200, QLatin1Char('x')));
    EXPECT_LE(line->fontMetrics().horizontalAdvance(line->text()), line->width());
    EXPECT_EQ(line->toolTip().size(), 229);
}

}  // namespace
