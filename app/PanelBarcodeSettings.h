#pragma once

#include "app/TaloesPanel.h"
#include "layouts/TicketLayouts.h"

namespace brovik::app {

// The panel's barcode standard, ratio and module as they were at the last click: the
// layouts read them for every stub while pages are generated, and the clerk may already be
// changing the panel for the next preview meanwhile.
class PanelBarcodeSettings : public layouts::BarcodePanel {
public:
    explicit PanelBarcodeSettings(const TaloesPanel& panel) : panel_(panel) { takeChoice(); }
    void takeChoice() {
        const tickets::TicketOptions values = panel_.values();
        entry_ = values.barcodeEntry;
        ratio_ = values.ratio;
        modul_ = values.modul;
    }
    int barcodeEntry() const override { return entry_; }
    int vRatio() const override { return ratio_; }
    int vModul() const override { return modul_; }

private:
    const TaloesPanel& panel_;
    int entry_ = 0, ratio_ = 0, modul_ = 0;
};

}  // namespace brovik::app
