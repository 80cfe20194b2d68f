/*
 * Builds the centred layout's page header: the constructor sizes PageHeaderBand2 and fills it from
 * kPageHeaderBand2Items, a constant table of one rectangle, labels and data fields bound to
 * RxTalao and CdsRemessa.
 */
#include "layouts/CentredLayout.h"

#include "layouts/LayoutItems.h"

namespace brovik::layouts {
namespace {

// The right-aligned Remessa field ends where the " / " label begins, and OC starts just after it,
// so the two read as one pair; Modelo follows the "MOD." label.
constexpr ItemSpec kPageHeaderBand2Items[] = {
    rectangle("RpShape12", {48.73, 0.22, 91.72, 5.95}, kButtonFace),
    label("RpLabel46", {98.89, 0.17, 3.47, 5.46}, font("Arial Narrow", 12, kBold), kLeft, kAutoWidth, u" / "),
    field("RpDBText39", {101.86, 0.22, 7.72, 5.51}, font("Arial Narrow", 12, kBold), kLeft, kWrap, kTalao, "OC", "00"),
    field("RpDBText40", {83.34, 0.22, 15.65, 5.51}, font("Arial Narrow", 12, kBold), kRight, kWrap, kTalao, "Remessa",
          "000000"),
    field("RpDBText41", {127.33, 0.17, 12.40, 5.46}, font("Arial Narrow", 12, kBold), kLeft, kAutoWidth, kTalao,
          "Modelo", ""),
    label("RpLabel48", {49.44, 0.99, 4.30, 4.30}, font("Arial Narrow", 10, kBold), kLeft, kAutoWidth, u"OP"),
    label("RpLabel49", {119.06, 0.99, 7.61, 4.30}, font("Arial Narrow", 10, kBold), kLeft, kAutoWidth, u"MOD."),
};

}  // namespace

CentredLayout::CentredLayout(const TicketLayoutData& data, const BarcodePanel& panel, TicketWindowValues& values)
    : StubStackLayout(StubStack::Centred, data, panel, values) {
    PageHeaderBand2.height = 61.2;
    PageHeaderBand2.width = 1900;
    addItems(PageHeaderBand2, kPageHeaderBand2Items, {&data.RxTalao, &data.CdsRemessa});
}

}  // namespace brovik::layouts
