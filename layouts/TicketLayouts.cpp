/*
 * Shared drawing steps of the three ticket layouts. setUpTicketControl gives a control fixed
 * defaults. For each stub, drawStubBarcode takes symbology, ratio and module from the panel,
 * places the control 10 px inside the picture, draws through drawBars, and records the stub in
 * values.refused when the symbology throws or the carried check fails. quietZoneShift and
 * rowsAbove turn report item positions into bitmap pixels through kUnitsPerImagePixel.
 */
#include "layouts/TicketLayouts.h"

#include "barcode/Symbology.h"
#include "barcode/EBarcodeError.h"

#include <algorithm>
#include <cmath>

namespace brovik::layouts {

using namespace reports;

namespace {

// Keyed by the current RxTalao row's Controle and Setor1, so the dataset must sit on the stub's
// row when this runs.
void refuse(TicketWindowValues& values, dataset::Dataset& rxTalao, const QString& text, const QString& message) {
    values.refused.push_back(
        {rxTalao.fieldByName(u"Controle").asLargeInt(), rxTalao.fieldByName(u"Setor1").asString(), text, message});
}

}  // namespace

void setUpTicketControl(barcode::TBarcodeControl& control, int left, int top, int width, int height) {
    control.SetBounds(left, top, width, height);
    control.SetModul(1);
    control.SetRatio(3.0);
    control.SetTyp(barcode::TBarcodeType::bcCodeEAN13);
    control.SetCheckSumMethod(barcode::TCheckSumMethod::csmNone);
    control.SetShowTextFont(barcode::TBarcodeFont{});
}

void placeInside(barcode::TBarcodeControl& control, const TReportImage& picture) {
    const QSize size = picture.canvasSize();
    control.SetBounds(10, 10, size.width() - 20, size.height() - 20);
}

void drawStubBarcode(barcode::TBarcodeControl& control, TReportImage& picture, const BarcodePanel& panel,
                     TicketWindowValues& values, dataset::Dataset& rxTalao) {
    // A panel entry that maps to no type leaves vBarCode as the previous stub set it.
    if (auto type = barcode::barcodeTypeOfEntry(panel.barcodeEntry())) values.vBarCode = *type;
    const QString text = rxTalao.fieldByName(u"bar1").asString();
    // Bars of an earlier, wider barcode must not stay beside this one.
    picture.clearCanvas();
    try {
        control.SetTyp(values.vBarCode);
        control.SetRatio(panel.vRatio());
        control.SetModul(panel.vModul());
        control.SetText(text);
        placeInside(control, picture);
        drawBars(control, picture);
        // Whole text carried: the drawn bars stay. Otherwise the canvas is wiped again, so the
        // stub prints blank rather than with a partial code.
        if (values.carried.whole(control)) return;
        picture.clearCanvas();
        refuse(values, rxTalao, text, QStringLiteral("Barcode would carry only part of the text"));
    } catch (const barcode::EBarcodeError& e) {
        refuse(values, rxTalao, text, e.message());
    }
}

void drawBars(barcode::TBarcodeControl& control, TReportImage& picture) {
    control.DrawBarcode(picture.Canvas());
    // setBars is called only for an unrotated barcode.
    if (control.Angle() == 0) picture.setBars(control.encoder().Bars());
}

int quietZoneShift(const TReportItem& line, const TReportImage& picture, int modul) {
    // The line prints one device pixel wide: up to a bitmap pixel on a screen.
    const double lineRight = line.left + line.width / 2 + kUnitsPerImagePixel;
    const double needed = lineRight + kQuietZoneModules * modul * kUnitsPerImagePixel - picture.left;
    // Rounds the needed distance up to whole bitmap pixels: 2.5 pixels' worth gives 3. The 1e-9
    // keeps an exact 2, slightly inflated by floating error, from becoming 3. A line already far
    // enough left gives a negative need and so 0.
    return std::max(0, int(std::ceil(needed / kUnitsPerImagePixel - 1e-9)));
}

int rowsAbove(const TReportItem& below, const TReportImage& picture) {
    // At least one row, even when the item's top lies at or above the picture's top.
    return std::max(1, int(std::floor((below.top - picture.top) / kUnitsPerImagePixel)));
}

void showSetPiece(TReportItem& caption, TReportItem& number, dataset::Dataset& rxTalao) {
    caption.enabled = true;
    number.enabled = true;
    if (rxTalao.fieldByName(u"Peca_Conjunto").asInteger() == 0) {
        caption.enabled = false;
        number.enabled = false;
    }
}

}  // namespace brovik::layouts
