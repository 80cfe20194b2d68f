/*
 * Estimates what a document's pages hold in memory and prints it by kind of primitive. For each
 * page it adds the primitive vector and any packed buffer. itemsOf yields the page's primitives,
 * unpacking into a scratch vector when needed, and ownedBytes adds the heap each text or barcode
 * owns. Packed pages add their document's text table once instead of per-item text.
 */
#include "PageMemory.h"

#include "BenchClock.h"

#include "reports/PackedPage.h"

#include <QSet>
#include <array>

namespace brovik::bench {
namespace {

// An estimated cost per heap allocation, added to every buffer counted.
constexpr std::size_t kMallocOverhead = 16;
// One name per alternative of reports::Primitive, indexed by index(), so the order must follow the
// variant's alternatives.
constexpr std::array<const char*, std::variant_size_v<reports::Primitive>> kKinds = {
    "texts", "fills", "shapes", "lines", "strips", "images", "barcodes"};

struct Tally {
    std::array<double, kKinds.size()> count{}, bytes{};
};

// A text buffer is counted only the first time its data pointer is seen, so shared QString copies
// count once. For example, capacity 10 gives 16 + 16 + 20 = 52 bytes, and empty text gives 0.
std::size_t ownedBytes(const reports::Primitive& item, QSet<const void*>& texts) {
    if (const auto* text = std::get_if<reports::TextRun>(&item)) {
        const void* buffer = text->text.constData();
        if (text->text.isEmpty() || texts.contains(buffer)) return 0;
        texts.insert(buffer);
        return kMallocOverhead + 16 + std::size_t(text->text.capacity()) * 2;
    }
    if (const auto* barcode = std::get_if<reports::BarcodeRun>(&item))
        return barcode->bars.empty() ? 0 : kMallocOverhead + barcode->bars.capacity() * sizeof(reports::BarSpan);
    return 0;
}

}  // namespace

void printPageMemory(const QString& layout, const reports::Document& document) {
    // Stops early so the per-page averages never divide by zero.
    if (document.pages.empty()) return;
    Tally t;
    QSet<const void*> texts;
    double held = 0;  // what the document holds for its pages
    std::vector<reports::Primitive> unpacked;
    for (const reports::Page& page : document.pages) {
        held += double(page.items.capacity() * sizeof(reports::Primitive) + kMallocOverhead);
        if (!page.packed.empty()) held += double(page.packed.capacity() + kMallocOverhead);
        // texts spans all pages, so a buffer reused on many pages is counted once in the tally.
        for (const reports::Primitive& item : reports::itemsOf(page, document, unpacked)) {
            const double owned = double(ownedBytes(item, texts));
            t.count[item.index()] += 1;
            t.bytes[item.index()] += double(sizeof(reports::Primitive)) + owned;
            // Only unpacked pages keep these buffers themselves. Packed pages are charged through
            // document.texts below.
            if (page.packed.empty()) held += owned;
        }
    }
    double packedBytes = 0, rawBytes = 0;
    for (const reports::Page& page : document.pages) {
        packedBytes += double(page.packed.capacity());
        // packedSize is the size before compression, which the packed line prints next to the
        // compressed capacity.
        rawBytes += page.packedSize;
    }
    double textBytes = 0;
    for (const QString& text : document.texts)
        textBytes += double(sizeof(QString) + kMallocOverhead + 16 + text.capacity() * 2);
    held += textBytes;
    if (document.packed)
        printLine(QStringLiteral("%1: packed %2 KB a page (%3 KB before compression), %4 distinct texts (%5 MB)")
                      .arg(layout)
                      .arg(packedBytes / double(document.pages.size()) / 1024, 0, 'f', 1)
                      .arg(rawBytes / double(document.pages.size()) / 1024, 0, 'f', 1)
                      .arg(document.texts.size())
                      .arg(textBytes / (1024 * 1024), 0, 'f', 1));
    const double pages = double(document.pages.size());
    QStringList parts;
    for (std::size_t k = 0; k < kKinds.size(); ++k)
        if (t.count[k] > 0)
            parts << QStringLiteral("%1 %2 (%3 KB)")
                         .arg(t.count[k] / pages, 0, 'f', 1)
                         .arg(QLatin1String(kKinds[k]))
                         .arg(t.bytes[k] / pages / 1024, 0, 'f', 1);
    printLine(QStringLiteral("%1: a page holds %2 unpacked").arg(layout, parts.join(QStringLiteral(", "))));
    printMegabytes(QStringLiteral("%1: what the %2 pages take held%3")
                       .arg(layout)
                       .arg(document.pages.size())
                       .arg(document.packed ? QStringLiteral(", packed") : QString()),
                   held / (1024 * 1024));
}

}  // namespace brovik::bench
