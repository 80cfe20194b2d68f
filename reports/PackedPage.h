#pragma once

#include "reports/PageModel.h"

#include <QHash>
#include <memory>
#include <vector>

struct libdeflate_compressor;

namespace brovik::reports {

// Packs complete pages of a document that keeps them packed (Document::packed): each
// page's primitives become a few compressed bytes, their texts and pictures entries of
// the document's own tables, each distinct one kept once.
class PagePacker {
public:
    explicit PagePacker(Document& document);
    ~PagePacker();
    PagePacker(const PagePacker&) = delete;
    PagePacker& operator=(const PagePacker&) = delete;

    // Moves the page's items into its packed form.
    void pack(Page& page);
    // Where a text or picture is in the document's tables, added on first use.
    quint32 textIndex(const QString& text);
    quint32 imageIndex(const QImage& image);

private:
    Document& document_;
    QHash<QString, quint32> texts_;
    QHash<qint64, quint32> images_;
    std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> compressor_;
};

// The primitives of a page as it was generated: its own items, or those unpacked into
// `scratch` when it is kept packed. Safe from any thread once the document is complete.
const std::vector<Primitive>& itemsOf(const Page& page, const Document& document, std::vector<Primitive>& scratch);

}  // namespace brovik::reports
