/*
 * Builds the two stub-stack layouts, centred and in columns, from one shared stub table and a
 * design for each layout, and drives their printing. Each stub row holds a place for each layout
 * and one content; the design picks the place through a member pointer and sets page orientation,
 * margins, columns, band width, ticket break and barcode control. The constructor adds the stub
 * items to the sub-detail band, binds the picture and set-piece items by role, and wires the
 * report, the group on Oc and the stub band to the handlers. While printing, a new Oc or a new
 * Controle starts a new page or column, and each stub draws its barcode.
 */
#include "layouts/StubStackLayout.h"

#include "layouts/LayoutItems.h"

#include <iterator>
#include <vector>

namespace brovik::layouts {

using namespace reports;

namespace {

// Each layout draws its rows in table order, but for those it draws last.
enum class Drawn { InTurn, Last };
// The rows the handlers steer.
enum class Role { Plain, Picture, SetCaption, SetPiece, BarcodeText };

// The name and box one layout gives a row; Last moves the row behind every InTurn row.
struct Place {
    const char* name;
    ItemBox box;
    Drawn drawn = Drawn::InTurn;
};

// centred is read by the Centred design and columns by the Columns design, through
// StubStackDesign::place.
struct StubRow {
    Place centred;
    Place columns;
    ItemSpec item;
    // Only rows with a non-Plain role are looked up by itemOf.
    Role role = Role::Plain;
};

// The stub as both layouts print it. The centred stub's picture covers the texts drawn
// before it; the columns stub draws its picture early, and its last Dt.Prev caption.
constexpr StubRow kStubRows[] = {
    {{"RpShape10", {49.17, 0.00, 91.28, 31.31}}, {"RpShape18", {1.54, 0.00, 91.28, 31.31}}, rectangle(kWhite)},
    {{"RpDBText68", {103.19, 8.76, 15.05, 3.47}},
     {"RpDBText79", {55.56, 8.10, 15.05, 3.47}},
     field(font("Arial Narrow", 6, kBold), kLeft, kAutoWidth, kCds, "DATA_PREVISAO", "")},
    {{"RpShape8", {49.61, 21.83, 54.46, 4.85}}, {"RpShape25", {1.98, 21.83, 54.46, 4.85}}, rectangle(kButtonFace)},
    {{"RpShape11", {115.76, 5.51, 23.81, 9.70}}, {"RpShape26", {68.13, 5.51, 23.81, 9.70}}, rectangle(kButtonFace)},
    {{"RpLabel51", {50.44, 0.33, 10.58, 4.30}},
     {"RpLabel30", {1.49, 0.33, 10.58, 4.30}},
     label(font("Arial Narrow", 9, kBold), kLeft, kAutoWidth, u"REM/OP")},
    {{"RpLabel52", {70.28, 0.33, 2.65, 4.30}},
     {"RpLabel31", {21.33, 0.33, 2.65, 4.30}},
     label(font("Arial Narrow", 9, kBold), kLeft, kAutoWidth, u" / ")},
    {{"RpDBText44", {54.57, 22.16, 8.27, 4.30}},
     {"RpDBText54", {6.78, 22.16, 8.27, 4.30}},
     field(font("Arial Narrow", 9, kBold), kLeft, kAutoWidth, kTalao, "Setor1", "")},
    {{"CodBar4", {50.27, 11.91, 64.16, 6.61}, Drawn::Last},
     {"RpImage3", {2.15, 12.57, 64.99, 6.61}},
     image(),
     Role::Picture},
    {{"RpDBText46", {122.37, 5.95, 15.88, 9.04}},
     {"RpDBText57", {74.74, 5.95, 15.88, 9.04}},
     field(font("Arial Narrow", 20, kBold), kLeft, kWrap, kTalao, "Tamanho", "")},
    {{"RpDBText47", {62.18, 0.44, 8.82, 4.41}},
     {"RpDBText58", {13.23, 0.50, 8.76, 4.46}},
     field(font("Arial Narrow", 9, kBold), kRight, kWrap, kTalao, "Remessa", "000000")},
    {{"RpDBText49", {72.76, 0.44, 5.07, 4.41}},
     {"RpDBText59", {23.81, 0.50, 5.13, 4.46}},
     field(font("Arial Narrow", 9, kBold), kLeft, kWrap, kTalao, "OC", "00")},
    {{"RpLabel53", {92.11, 0.33, 9.59, 4.30}},
     {"RpLabel33", {44.48, 0.33, 9.59, 4.30}},
     label(font("Arial Narrow", 9, kBold), kLeft, kAutoWidth, u"TALÃO")},
    {{"RpDBText51", {102.09, 0.44, 13.01, 4.41}},
     {"RpDBText70", {54.46, 0.44, 13.01, 4.41}},
     field(font("Arial Narrow", 9, kBold), kLeft, kWrap, kTalao, "Controle", "0000000")},
    {{"RpDBText53", {131.41, 1.10, 5.29, 4.41}},
     {"RpDBText71", {83.78, 1.10, 5.29, 4.41}},
     field(font("Arial Narrow", 9, kBold), kRight, kWrap, kTalao, "Ordem1", "(0)")},
    {{"RpLabel54", {50.27, 26.79, 12.90, 4.13}},
     {"RpLabel34", {2.65, 26.79, 12.90, 4.13}},
     label(font("Arial Narrow", 8, kRegular), kLeft, kAutoWidth, u"Modelo/Cor")},
    {{"RpExpr3", {63.67, 26.79, 49.94, 4.13}},
     {"RpExpr14", {16.04, 26.79, 49.94, 4.13}},
     expression(kReportFont, kLeft, kAutoWidth, u"RxTalao.Modelo+' / '+RxTalao.Cor")},
    {{"RpLabel55", {116.58, 6.12, 6.12, 4.13}},
     {"RpLabel61", {68.96, 6.12, 6.12, 4.13}},
     label(font("Arial Narrow", 8, kRegular), kLeft, kAutoWidth, u"Tam.")},
    {{"RpLabel57", {50.27, 22.32, 3.64, 4.13}},
     {"RpLabel62", {2.65, 22.32, 3.64, 4.13}},
     label(font("Arial Narrow", 8, kRegular), kLeft, kAutoWidth, u"UP")},
    {{"RpDBText69", {49.94, 18.52, 5.62, 3.64}},
     {"RpDBText73", {1.82, 18.52, 5.62, 3.64}},
     field(font("Courier New", 7, kRegular), kLeft, kAutoWidth, kTalao, "bar1", ""),
     Role::BarcodeText},
    {{"RpShape9", {115.76, 14.99, 23.81, 9.70}}, {"RpShape27", {68.13, 14.99, 23.81, 9.70}}, rectangle(kWhite)},
    {{"RpDBText45", {122.37, 15.21, 15.43, 8.38}},
     {"RpDBText74", {74.74, 15.21, 15.43, 8.38}},
     field(font("Arial Narrow", 20, kBold), kLeft, kWrap, kTalao, "quantidade", "")},
    {{"RpLabel72", {117.74, 23.48, 4.30, 3.64}},
     {"RpLabel64", {70.11, 23.48, 4.30, 3.64}},
     label(font("Arial Narrow", 7, kRegular), kLeft, kAutoWidth, u"SKU")},
    {{"RpShape13", {105.39, 21.83, 10.36, 4.85}}, {"RpShape28", {57.77, 21.83, 10.36, 4.85}}, rectangle(kButtonFace)},
    {{"cCnj", {106.49, 22.05, 8.16, 4.41}},
     {"cCnj1", {58.87, 22.05, 8.16, 4.41}},
     field(font("Arial Narrow", 9, kBold, kMaroon), kCentre, kOneLine, kTalao, "Peca_Conjunto", ""),
     Role::SetPiece},
    {{"RpDBText72", {122.54, 22.65, 4.80, 4.13}},
     {"RpDBText76", {74.91, 22.65, 4.80, 4.13}},
     field(font("Arial Narrow", 8, kBold), kLeft, kAutoWidth, kTalao, "Sku", "")},
    {{"RpDBText75", {131.13, 26.79, 8.76, 4.13}},
     {"RpDBText77", {83.67, 26.79, 8.76, 4.13}},
     field(font("Arial Narrow", 8, kBold), kRight, kAutoWidth, kTalao, "Cliente", "")},
    {{"Obs1", {50.44, 4.96, 13.73, 4.13}},
     {"Obs2", {1.49, 4.30, 13.73, 4.13}},
     label(font("Arial Narrow", 8, kRegular), kLeft, kAutoWidth, u"Observação")},
    {{"RpLabel58", {95.75, 8.76, 7.11, 3.47}},
     {"RpLabel59", {48.12, 8.10, 7.11, 3.47}, Drawn::Last},
     label(font("Arial Narrow", 6, kBold), kLeft, kAutoWidth, u"Dt.Prev:")},
    {{"lCnj", {105.83, 18.19, 9.76, 3.64}},
     {"lCnj1", {57.88, 18.52, 9.76, 3.64}},
     label(font("Arial Narrow", 7, kRegular, kMaroon), kLeft, kAutoWidth, u"Conj./Peça"),
     Role::SetCaption},
    {{"RpLabel56", {116.58, 15.88, 4.80, 4.13}},
     {"RpLabel63", {68.96, 15.88, 4.80, 4.13}},
     label(font("Arial Narrow", 8, kRegular), kLeft, kAutoWidth, u"Qtd.")},
    {{"RpDBText67", {50.44, 8.76, 23.48, 3.47}},
     {"RpDBText78", {1.49, 8.10, 23.48, 3.47}},
     field(font("Arial Narrow", 6, kBold), kLeft, kAutoWidth, kCds, "EMPRESA_NOMEFANTASIA", "")},
};

// Counts the rows with a role at compile time; the assertion below keeps exactly one row for each
// steered role, which itemOf needs to bind the right item.
constexpr int rowsWith(Role role) {
    int n = 0;
    for (const StubRow& row : kStubRows) n += row.role == role;
    return n;
}
static_assert(rowsWith(Role::Picture) == 1 && rowsWith(Role::SetCaption) == 1 && rowsWith(Role::SetPiece) == 1 &&
              rowsWith(Role::BarcodeText) == 1);

// NewPage for the centred layout, NewColumn for the columns one.
enum class TicketBreak { NewPage, NewColumn };
// Whether the bars stop above the barcode's text where that reaches into the picture.
enum class BarRows { Whole, AboveText };

// Where the two layouts differ beyond their stubs' places.
struct StubStackDesign {
    StubStack kind;
    const char* report;
    const char* group;
    const char* stubBand;
    // Picks StubRow::centred or StubRow::columns for every row.
    Place StubRow::*place;
    QPageLayout::Orientation orientation;
    Margins margins;
    int columns;
    double bandWidth;
    TicketBreak ticketBreak;
    // Left, top, width and height handed to setUpTicketControl.
    QRect barcodeBounds;
    BarRows barRows;
};

constexpr double kStubHeight = 317.5, kGroupHeight = 1.7;

// Looked up by the enum's value as index, so the entries must keep the enum's order, as the
// assertion below checks.
constexpr StubStackDesign kDesigns[] = {
    {.kind = StubStack::Centred,
     .report = "Qr3",
     .group = "RpGroup2",
     .stubBand = "Talao2",
     .place = &StubRow::centred,
     .orientation = QPageLayout::Portrait,
     .margins = {.top = 50, .bottom = 0, .left = 100, .right = 100},
     .columns = 1,
     .bandWidth = 1900,
     .ticketBreak = TicketBreak::NewPage,
     .barcodeBounds = {209, 44, 200, 40},
     .barRows = BarRows::Whole},
    {.kind = StubStack::Columns,
     .report = "Qr6",
     .group = "RpGroup1",
     .stubBand = "RpSubDetail1",
     .place = &StubRow::columns,
     .orientation = QPageLayout::Landscape,
     .margins = {.top = 50, .bottom = 0, .left = 80, .right = 80},
     .columns = 3,
     .bandWidth = 936,
     .ticketBreak = TicketBreak::NewColumn,
     .barcodeBounds = {-7, 43, 200, 43},
     .barRows = BarRows::AboveText},
};

static_assert(std::size(kDesigns) == 2 && kDesigns[0].kind == StubStack::Centred &&
              kDesigns[1].kind == StubStack::Columns);

const StubStackDesign& designOf(StubStack kind) { return kDesigns[int(kind)]; }

// The rows placed as one layout draws them.
std::vector<ItemSpec> placedRows(const StubStackDesign& design) {
    // Keeps table order within each group: the centred layout draws CodBar4 after every other row,
    // while the columns layout draws RpImage3 in turn and only RpLabel59 last.
    std::vector<ItemSpec> inTurn, last;
    for (const StubRow& row : kStubRows) {
        const Place& place = row.*design.place;
        (place.drawn == Drawn::Last ? last : inTurn).push_back(placed(place.name, place.box, row.item));
    }
    // The Last rows follow all InTurn rows, in their own table order.
    inTurn.insert(inTurn.end(), last.begin(), last.end());
    return inTurn;
}

// Finds the item of the single row with a role under the layout's own name for it; the rowsWith
// assertion guarantees that row exists for each role passed here, so Q_UNREACHABLE is not reached.
template <class Item>
Item& itemOf(TReportBand& band, const StubStackDesign& design, Role role) {
    for (const StubRow& row : kStubRows)
        if (row.role == role) return band.item<Item>(QString::fromLatin1((row.*design.place).name));
    Q_UNREACHABLE();
}

}  // namespace

// Adds the layout's rows to the band, then binds the picture and set-piece items the stub handler
// redraws for each stub.
StubStackLayout::StubItems StubStackLayout::addStubItems(StubStack kind, TReportBand& band, const ItemTables& tables) {
    const StubStackDesign& design = designOf(kind);
    addItems(band, placedRows(design), tables);
    auto& picture = itemOf<TReportImage>(band, design, Role::Picture);
    // The barcode's text reaches into the picture's box: the bars stop above it.
    if (design.barRows == BarRows::AboveText)
        picture.barRows = rowsAbove(itemOf<TReportItem>(band, design, Role::BarcodeText), picture);
    return {picture, itemOf<TReportItem>(band, design, Role::SetCaption),
            itemOf<TReportItem>(band, design, Role::SetPiece)};
}

// group and stubs are created by report itself, and stub_ fills stubs at once, so the items exist
// before the body sets heights and handlers.
StubStackLayout::StubStackLayout(StubStack kind, const TicketLayoutData& data, const BarcodePanel& panel,
                                 TicketWindowValues& values)
    : report(QString::fromLatin1(designOf(kind).report)),
      group(report.addGroup(QString::fromLatin1(designOf(kind).group))),
      stubs(report.addSubDetail(QString::fromLatin1(designOf(kind).stubBand))),
      kind_(kind),
      rxTalao_(data.RxTalao),
      panel_(panel),
      values_(values),
      stub_(addStubItems(kind, stubs, {&data.RxTalao, &data.CdsRemessa})) {
    const StubStackDesign& design = designOf(kind);
    report.dataSet = &data.RxTalao;
    report.setTables({&data.RxTalao, &data.CdsRemessa});
    report.orientation = design.orientation;
    report.margins = design.margins;
    report.columns = design.columns;
    report.title = QStringLiteral("10160 - TALÕES DE PRODUÇÃO");
    report.options = TReportOption::FirstPageHeader | TReportOption::LastPageFooter;
    report.frame.edges = FrameEdge::Bottom;
    report.printIfEmpty = true;
    // Each print run starts with an empty refused list.
    report.BeforePrint = [this](TReport&, bool&) { values_.refused.clear(); };

    group.height = kGroupHeight;
    group.width = design.bandWidth;
    // A new Oc starts a new group, and groupBeforePrint breaks before it.
    group.expression = QStringLiteral("RxTalao.Oc");
    group.master = &stubs;
    group.BeforePrint = [this](TReportBand& b, bool& p) { groupBeforePrint(b, p); };
    group.AfterPrint = [this](TReportBand& b, bool p) { groupAfterPrint(b, p); };

    stubs.height = kStubHeight;
    stubs.width = design.bandWidth;
    stubs.dataSet = &data.RxTalao;
    stubs.BeforePrint = [this](TReportBand& b, bool& p) { stubBeforePrint(b, p); };

    const QRect& bounds = design.barcodeBounds;
    setUpTicketControl(control, bounds.left(), bounds.top(), bounds.width(), bounds.height());
}

// The break depends only on the design: each centred ticket gets its own page, each column ticket
// its own column.
void StubStackLayout::breakTicket() {
    if (designOf(kind_).ticketBreak == TicketBreak::NewPage) report.NewPage();
    else report.NewColumn();
}

void StubStackLayout::groupBeforePrint(TReportBand&, bool&) { breakTicket(); }

// Records the Controle the group starts on, so the stub that follows finds the same value and does
// not break a second time.
void StubStackLayout::groupAfterPrint(TReportBand&, bool) {
    values_.ID5 = rxTalao_.fieldByName(u"Controle").asLargeInt();
}

// Within one Oc a change of Controle breaks too: with ID5 at 120, a stub of ticket 121 breaks and
// sets ID5 to 121, and that ticket's later stubs print on without a break.
void StubStackLayout::stubBeforePrint(TReportBand&, bool&) {
    // The barcode and set-piece items are redrawn for every stub, before its band prints.
    drawStubBarcode(control, stub_.picture, panel_, values_, rxTalao_);
    showSetPiece(stub_.setCaption, stub_.setPiece, rxTalao_);
    const qint64 controle = rxTalao_.fieldByName(u"Controle").asLargeInt();
    if (controle != values_.ID5) {
        breakTicket();
        values_.ID5 = controle;
    }
}

}  // namespace brovik::layouts
