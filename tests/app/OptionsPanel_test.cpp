/*
 * Drives the options panel of a shown, active TForm1, built with the argument brovik:128700,
 * through keys, clicks, the clipboard and input method events. panelValues gathers the controls
 * into the TicketOptions that the tests compare. The cases cover the initial values, the reading
 * rules and display of the whole-number boxes, how text reaching the remark is lowered, free text
 * in the barcode box, the radio groups, the tab order, Escape, Cancelar, the window geometry, and
 * the colours of a screenshot.
 */
#include "app/BarcodeStandardBox.h"
#include "app/ClickPanel.h"
#include "app/LowerCaseEdit.h"
#include "app/TForm1.h"
#include "app/TaloesPanel.h"
#include "app/WholeNumberEdit.h"
#include "QtTestApp.h"
#include "support/TestPaths.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace brovik::app;
using brovik::tickets::Layout;

namespace {

class OptionsPanel : public ::testing::Test {
protected:
    void SetUp() override {
        brovik::test::qtApp();
        form = std::make_unique<TForm1>(QStringLiteral("brovik:128700"));
        form->show();
        // Key clicks go to the focused widget and focus moves only in the active window, so the
        // window must be exposed and active first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        panel = form->pTaloes;
    }

    // Replaces the whole text, as a user selecting it and typing over it.
    static void typeOver(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        // keyClicks with an empty text sends no key, so Delete empties the selected text.
        if (text.isEmpty()) QTest::keyClick(box, Qt::Key_Delete);
        else QTest::keyClicks(box, text);
    }

    std::unique_ptr<TForm1> form;
    TaloesPanel* panel = nullptr;
};

}  // namespace

TEST_F(OptionsPanel, InitialValuesShownThroughTheirMasks) {
    // The masks pad Op1 and Op2 to two digits and the ticket boxes to at least seven, so 99999999
    // shows all eight digits.
    EXPECT_EQ(panel->EditRemessa->text(), "128700");
    EXPECT_EQ(panel->Op1->text(), "01");
    EXPECT_EQ(panel->Op2->text(), "99");
    EXPECT_EQ(panel->Tl1->text(), "0000001");
    EXPECT_EQ(panel->Tl2->text(), "99999999");
    EXPECT_EQ(panel->vRatio->text(), "3");
    EXPECT_EQ(panel->vModul->text(), "1");

    // panelValues reads the numbers, not the padded texts.
    const brovik::tickets::TicketOptions v = form->panelValues();
    EXPECT_EQ(v.batchText, "128700");
    EXPECT_EQ(v.op1, 1);
    EXPECT_EQ(v.op2, 99);
    EXPECT_EQ(v.tl1, 1);
    EXPECT_EQ(v.tl2, 99999999);
    EXPECT_FALSE(v.decrescente);
    EXPECT_EQ(v.layout, Layout::Flow);
    EXPECT_EQ(v.remark, "");
    EXPECT_EQ(v.barcodeEntry, 0);
    EXPECT_EQ(v.ratio, 3);
    EXPECT_EQ(v.modul, 1);
}

TEST_F(OptionsPanel, WholeNumberBoxesReadingRules) {
    struct Case {
        WholeNumberEdit* box;
        const char* typed;
        qint64 reads;
        const char* shownAfterwards;
    };
    // The value is read right after typing, and the text is checked after leaving the box. Op1 and
    // Tl1 read a value below 1 as 1, while Op2 and Tl2 keep it. A lone minus reads as that minimum
    // or 0, a negative keeps its sign before the padding, and a number too large for qint64 reads
    // 0.
    const Case cases[] = {
        {panel->Op1, "0", 1, "01"},  // below the minimum
        {panel->Tl1, "0", 1, "0000001"},
        {panel->Tl1, "", 1, "0000001"},  // empty reads 0, below the minimum
        {panel->Tl2, "", 0, "0000000"},  // no minimum: emptied reads 0
        {panel->Op2, "0", 0, "00"},
        {panel->Op2, "7", 7, "07"},
        {panel->Op2, "-", 0, "00"},  // still not a number: the minimum
        {panel->Op1, "-", 1, "01"},
        {panel->Op2, "-3", -3, "-03"},
        {panel->Tl2, "12345678901", 12345678901, "12345678901"},
        {panel->Tl2, "99999999999999999999", 0, "0000000"},  // too large to be a number
    };
    for (const Case& c : cases) {
        typeOver(c.box, QString::fromUtf8(c.typed));
        EXPECT_EQ(c.box->value(), c.reads) << c.box->objectName().toStdString() << " '" << c.typed << "'";
        // Leaving the box is what shows it again through its mask.
        panel->edtObservacao->setFocus();  // leaving the box shows it through its mask
        EXPECT_EQ(c.box->text(), QString::fromUtf8(c.shownAfterwards)) << c.box->objectName().toStdString();
    }
}

TEST_F(OptionsPanel, WholeNumberTextFromCodeIgnoresForeignCharacters) {
    struct Case {
        const char* text;
        qint64 op1;
        qint64 op2;
    };
    // Text set from code reads only its digits: 12a and a1b2 read 12. A minus that is not in front
    // gives no number, so 1-2 reads the minimum. As the cases show, a comma acts as a decimal
    // separator and the value is rounded: 1,6 reads 2, and 0,4 reads 0, which Op1 raises to 1.
    const Case cases[] = {
        {"12a", 12, 12}, {"a1b2", 12, 12}, {"abc", 1, 0}, {"1-2", 1, 0}, {"1,6", 2, 2}, {"0,4", 1, 0}, {" 05 ", 5, 5},
    };
    for (const Case& c : cases) {
        panel->Op1->setText(QString::fromUtf8(c.text));
        panel->Op2->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(panel->Op1->value(), c.op1) << c.text;
        EXPECT_EQ(panel->Op2->value(), c.op2) << c.text;
    }
}

TEST_F(OptionsPanel, WholeNumberKeyFilterAndEscape) {
    typeOver(panel->Op2, "4x.b5");  // letters and a full stop are refused
    EXPECT_EQ(panel->Op2->text(), "45");
    // The cursor stands after 45, so the minus is refused.
    QTest::keyClicks(panel->Op2, "-");  // a minus only in front
    EXPECT_EQ(panel->Op2->text(), "45");

    panel->edtObservacao->setFocus();
    EXPECT_EQ(panel->Op2->text(), "45");
    typeOver(panel->Op2, "3");
    // Escape restores and selects the text shown when this edit began, here 45, and the window
    // stays open.
    QTest::keyClick(panel->Op2, Qt::Key_Escape);
    EXPECT_EQ(panel->Op2->text(), "45");  // the value shown before editing
    EXPECT_EQ(panel->Op2->selectedText(), "45");
    EXPECT_TRUE(form->isVisible());
}

TEST_F(OptionsPanel, RemarkEntersLowerCase) {
    panel->edtObservacao->setFocus();
    QTest::keyClicks(panel->edtObservacao, "URGENTE Ja 12 ");
    // A shifted Ç sent as its own key event is lowered to ç like the ASCII letters.
    QTest::sendKeyEvent(QTest::Click, panel->edtObservacao, Qt::Key_Ccedilla, QString::fromUtf8("Ç"),
                        Qt::ShiftModifier);
    QTest::keyClicks(panel->edtObservacao, "A");
    EXPECT_EQ(panel->edtObservacao->text(), QString::fromUtf8("urgente ja 12 ça"));
    EXPECT_EQ(form->panelValues().remark, QString::fromUtf8("urgente ja 12 ça"));
}

// Every way text reaches the remark lowers it, with the cursor where the text went in.
TEST_F(OptionsPanel, RemarkLowersPasteInputMethodAndCode) {
    LowerCaseEdit* remark = panel->edtObservacao;
    remark->setFocus();
    QTest::keyClicks(remark, "lote ");
    QApplication::clipboard()->setText(QString::fromUtf8("URGENTE ÇÃO"));
    // A paste is lowered too, with the cursor left at the end of the pasted text.
    remark->paste();
    EXPECT_EQ(remark->text(), QString::fromUtf8("lote urgente ção"));
    EXPECT_EQ(remark->cursorPosition(), remark->text().size());

    // Text committed by an input method is lowered as well.
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral(" XY"));
    QApplication::sendEvent(remark, &composed);
    EXPECT_EQ(remark->text(), QString::fromUtf8("lote urgente ção xy"));

    // Position 4 is between lote and the space; the S goes in there and the cursor ends at 5.
    remark->setCursorPosition(4);
    QTest::keyClicks(remark, "S");  // typed in the middle: the cursor stays after it
    EXPECT_EQ(remark->text(), QString::fromUtf8("lotes urgente ção xy"));
    EXPECT_EQ(remark->cursorPosition(), 5);

    // Text set from code is lowered too.
    remark->setText(QStringLiteral("Caixa ALTA"));
    EXPECT_EQ(form->panelValues().remark, "caixa alta");
}

TEST_F(OptionsPanel, BarcodeFreeTextSelectsNoEntry) {
    BarcodeStandardBox* box = panel->cbbPadraoCodBar;
    // 23 entries, each numbered one above its index: index 9 is 10.Code93Extended.
    ASSERT_EQ(box->count(), 23);
    EXPECT_EQ(box->itemText(9), "10.Code93Extended");
    EXPECT_EQ(box->itemText(22), "23.CodeEAN128C");

    box->setCurrentIndex(19);
    EXPECT_EQ(form->panelValues().barcodeEntry, 19);

    box->lineEdit()->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), "xyz");
    EXPECT_EQ(box->currentText(), "xyz");
    // Text that matches no entry reads -1, also after Return, which adds no entry.
    EXPECT_EQ(form->panelValues().barcodeEntry, -1);
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(form->panelValues().barcodeEntry, -1);
    EXPECT_EQ(box->count(), 23);  // typed text never becomes an entry

    // Choosing from the list gives an index again.
    box->setCurrentIndex(3);
    EXPECT_EQ(form->panelValues().barcodeEntry, 3);
}

TEST_F(OptionsPanel, RadioGroupsGiveLayoutAndOrder) {
    // Decrescente is hidden but can still be set from code. The layout group and the order group
    // are separate, so a layout click leaves Crescente checked.
    EXPECT_FALSE(panel->Decrescente->isVisible());
    panel->Colunado->click();
    EXPECT_EQ(form->panelValues().layout, Layout::Columns);
    EXPECT_TRUE(panel->Crescente->isChecked());  // another group
    panel->Centralizado->click();
    EXPECT_EQ(form->panelValues().layout, Layout::Centred);
    EXPECT_FALSE(panel->TF->isChecked());
    panel->Decrescente->setChecked(true);
    EXPECT_TRUE(form->panelValues().decrescente);
    EXPECT_FALSE(panel->Crescente->isChecked());
}

TEST_F(OptionsPanel, TabOrderSkipsHiddenControlsAndClickPanels) {
    panel->Op1->setFocus();
    QStringList visited{QApplication::focusWidget()->objectName()};
    // Eight Tabs from Op1 visit nine controls; the hidden Decrescente and the click panels, which
    // take no focus, are never reached.
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* w = QApplication::focusWidget();
        // The editable barcode box takes the focus through its text line.
        visited << (w->parentWidget() == panel->cbbPadraoCodBar ? panel->cbbPadraoCodBar : w)->objectName();
    }
    EXPECT_EQ(visited, QStringList({"Op1", "Op2", "Tl1", "Tl2", "Crescente", "TF", "edtObservacao", "cbbPadraoCodBar",
                                    "EditRemessa"}));
}

TEST_F(OptionsPanel, EscapeNeverEndsTheProgram) {
    // Escape and Alt+V go to the window, the panel, boxes of each kind and a radio button; none of
    // them may hide the window.
    QWidget* const targets[] = {
        form.get(), panel, panel->EditRemessa, panel->Op1, panel->edtObservacao, panel->cbbPadraoCodBar, panel->TF};
    for (QWidget* w : targets) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Escape);
        QTest::keyClick(w, Qt::Key_V, Qt::AltModifier);  // the underlined letter has no key behind it
        EXPECT_TRUE(form->isVisible()) << w->objectName().toStdString();
    }
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->ImprimeTaloes->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(panel->Cancelar->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(OptionsPanel, CancelarHidesThePanelAndClosesTheWindow) {
    QTest::mouseClick(panel->ImprimeTaloes, Qt::LeftButton);
    EXPECT_TRUE(form->isVisible());  // the run is not there yet: the click does nothing
    QTest::mouseClick(panel->Cancelar, Qt::LeftButton);
    EXPECT_FALSE(panel->isVisibleTo(form.get()));
    EXPECT_FALSE(form->isVisible());
}

TEST_F(OptionsPanel, WindowOuterSizeCentredInTheWorkArea) {
    // kOuterSize is the size with the frame, centred in the screen's available area.
    EXPECT_EQ(form->frameGeometry().size(), TForm1::kOuterSize);
    EXPECT_EQ(form->frameGeometry().center(), form->screen()->availableGeometry().center());
    EXPECT_EQ(form->windowTitle(), "Mervato Brovik 1.6");
    EXPECT_EQ(form->objectName(), "Form1");
    const Qt::WindowFlags flags = form->windowFlags();
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    // Equal minimum and maximum sizes fix the window's size.
    EXPECT_EQ(form->minimumSize(), form->maximumSize());  // not resizable
    EXPECT_EQ(panel->geometry(), QRect(8, 8, 339, 348));
    EXPECT_TRUE(QRect(QPoint(), form->size()).contains(panel->geometry()));  // the whole panel in view
}

TEST_F(OptionsPanel, LooksAsDesigned) {
    const QImage shot = form->grab().toImage();
    const QString png = QDir(QString::fromUtf8(brovik::test::kBinaryDir)).filePath("options-panel.png");
    // Written into the build folder; the checks below use the image in memory.
    shot.save(png);
    // The alpha byte is masked off, so only RGB is compared.
    const auto at = [&](int x, int y) { return shot.pixelColor(x, y).rgb() & 0xFFFFFF; };
    // Positions in the window: the panel sits at 8,8.
    EXPECT_EQ(at(8 + 5, 8 + 340), 0xC0C0C0u) << "silver panel";
    EXPECT_EQ(at(8 + 11 + 3, 8 + 81 + 30), 0xC0C0C0u) << "silver radio group";
    EXPECT_EQ(at(8 + 30 + 2, 8 + 304 + 2), 0x000080u) << "navy ImprimeTaloes";
    EXPECT_EQ(at(8 + 169 + 133, 8 + 304 + 23), 0x000080u) << "navy Cancelar";
    bool whiteCaption = false;
    // Any white pixel along the row counts, so the check does not depend on exactly where the font
    // puts the caption.
    for (int x = 8 + 30; x < 8 + 165 && !whiteCaption; ++x) whiteCaption = at(x, 8 + 304 + 12) == 0xFFFFFFu;
    EXPECT_TRUE(whiteCaption) << "white caption on ImprimeTaloes";
    const QFont font = panel->findChild<QLabel*>("Label7")->font();
    EXPECT_TRUE(font.bold());
    EXPECT_EQ(font.pixelSize(), 11);
}
