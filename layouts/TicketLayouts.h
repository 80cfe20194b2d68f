#pragma once

#include "barcode/BarcodeType.h"
#include "barcode/TBarcodeControl.h"
#include "dataset/Dataset.h"
#include "reports/CarriedText.h"
#include "reports/ReportItems.h"

#include <QString>
#include <vector>

namespace brovik::layouts {

// What the ticket layouts read from the options panel each time they draw a barcode.
// The window implements it from its panel; the headless export from its options.
class BarcodePanel {
public:
    virtual ~BarcodePanel() = default;
    // The selected entry of the barcode standard list (0 = "01.Code_2_5_interleaved");
    // -1 when text was typed instead of a selection.
    virtual int barcodeEntry() const = 0;
    virtual int vRatio() const = 0;
    virtual int vModul() const = 0;
};

// Panel values given once, as the command line or a test gives them.
class FixedBarcodePanel : public BarcodePanel {
public:
    FixedBarcodePanel(int entry = 0, int ratio = 3, int modul = 1) : entry_(entry), ratio_(ratio), modul_(modul) {}
    int barcodeEntry() const override { return entry_; }
    int vRatio() const override { return ratio_; }
    int vModul() const override { return modul_; }

private:
    int entry_, ratio_, modul_;
};

// A stub printed with a blank barcode because the symbology refused its text, or would
// carry only part of it.
struct RefusedStub {
    qint64 ticket = 0;
    QString sector;  // Setor1 of the row
    QString text;    // the refused barcode text
    QString message;
};

// The main window's values the three layouts share; they live as long as the window.
struct TicketWindowValues {
    barcode::TBarcodeType vBarCode = barcode::TBarcodeType::bcCode_2_5_interleaved;
    qint64 ID5 = 0;  // ticket whose page or column is open
    int Talao = 0;   // tickets begun in the current column of the flow layout
    // The stubs of the last generation that print without a barcode.
    std::vector<RefusedStub> refused;
    reports::CarriedText carried;
};

// The tables of a finished run that the layouts print from.
struct TicketLayoutData {
    dataset::Dataset& RxTalao;
    dataset::Dataset& CdsRemessa;
};

// The stub barcode step shared by the three layouts: the symbology from the panel (kept
// when no entry is selected), ratio and module from the panel, the row's bar1, drawn from
// the bitmap's top-left corner onto a bitmap first cleared to white. A text the symbology
// refuses, or would carry only in part, leaves the picture blank and is recorded in
// `values.refused`.
void drawStubBarcode(barcode::TBarcodeControl& control, reports::TReportImage& picture, const BarcodePanel& panel,
                     TicketWindowValues& values, dataset::Dataset& rxTalao);

// The ticket controls as stored with the layouts, at their stored place on the band.
void setUpTicketControl(barcode::TBarcodeControl& control, int left, int top, int width, int height);

// A scanner needs white before the first bar: at least this many modules.
inline constexpr int kQuietZoneModules = 10;

// The bitmap pixels a picture's bars must start right of its left edge so that `line`, a
// vertical line left of the picture, leaves them their quiet zone; 0 when it does already.
int quietZoneShift(const reports::TReportItem& line, const reports::TReportImage& picture, int modul);

// The bitmap rows of a picture above the top of an item that reaches into its box, so that
// a scanner sweeping the bars' lowest line meets no ink beside them.
int rowsAbove(const reports::TReportItem& below, const reports::TReportImage& picture);

// Draws the control's barcode on the picture's canvas and keeps its bars for printing.
void drawBars(barcode::TBarcodeControl& control, reports::TReportImage& picture);

// "Conj./Peça" and the piece number show only for a piece of a set.
void showSetPiece(reports::TReportItem& caption, reports::TReportItem& number, dataset::Dataset& rxTalao);

// The placement each drawing step gives the control: 10 px inside the bitmap.
void placeInside(barcode::TBarcodeControl& control, const reports::TReportImage& picture);

}  // namespace brovik::layouts
