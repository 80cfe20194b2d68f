/*
 * Turns a page's primitives into a deflated byte stream and back. pack() writes, for each
 * primitive, its variant index as one byte and then its fields in a fixed order through Packer,
 * compresses the result with libdeflate and frees the page's item vector. Texts and images are not
 * written; they are stored once each in the Document's tables, and only their indexes go into the
 * stream. itemsOf() inflates to exactly the recorded size and rebuilds the primitives with
 * unpackOne, whose field order and kind numbers must match Packer's and the order of the Primitive
 * variant. Fields are copied as raw bytes in the machine's own layout and byte order.
 */
#include "reports/PackedPage.h"

#include <libdeflate.h>

#include <cstring>
#include <stdexcept>
#include <type_traits>

namespace brovik::reports {
namespace {

// Fast: a page is packed while the next one is generated, and unpacked whenever shown.
constexpr int kPackLevel = 1;

// Appends the raw object bytes of each value; a UnitRect goes as its four floats in x, y, w, h
// order, which Reader::rect reads back.
class Bytes {
public:
    template <typename T>
    void put(T value) {
        // Only types that memcpy can copy are accepted, which is what lets Reader::get rebuild
        // them from the bytes.
        static_assert(std::is_trivially_copyable_v<T>);
        const auto* raw = reinterpret_cast<const char*>(&value);
        bytes_.append(raw, sizeof(T));
    }
    void put(const UnitRect& r) {
        put(r.x);
        put(r.y);
        put(r.w);
        put(r.h);
    }
    std::string& bytes() { return bytes_; }

private:
    std::string bytes_;
};

// Reads from the start of a buffer it does not own, so the string must outlive the Reader.
class Reader {
public:
    explicit Reader(const std::string& bytes) : at_(bytes.data()), end_(bytes.data() + bytes.size()) {}
    bool atEnd() const { return at_ >= end_; }
    template <typename T>
    T get() {
        T value;
        // The length is checked before each copy, so a stream that ends inside a field throws
        // instead of reading past the buffer.
        if (end_ - at_ < std::ptrdiff_t(sizeof(T))) throw std::logic_error("PackedPage: truncated page");
        std::memcpy(&value, at_, sizeof(T));
        at_ += sizeof(T);
        return value;
    }
    UnitRect rect() {
        UnitRect r;
        r.x = get<float>();
        r.y = get<float>();
        r.w = get<float>();
        r.h = get<float>();
        return r;
    }

private:
    const char* at_;
    const char* end_;
};

// The fields of each kind of primitive in one order, both ways.
class Packer {
public:
    Packer(Bytes& out, PagePacker& tables) : out_(out), tables_(tables) {}

    // Each operator writes its kind's fields in the order the matching case of unpackOne reads
    // them; changing one means changing both.
    void operator()(const TextRun& r) {
        out_.put(tables_.textIndex(r.text));
        out_.put(r.x);
        out_.put(r.baseline);
        out_.put(r.box);
        out_.put(r.font);
        out_.put(quint8(r.clip));
        out_.put(r.color);
    }
    void operator()(const FillRun& r) {
        out_.put(r.box);
        out_.put(r.color);
    }
    void operator()(const ShapeRun& r) {
        out_.put(r.box);
        out_.put(r.pen);
        out_.put(r.brush);
    }
    void operator()(const LineRun& r) {
        out_.put(r.x1);
        out_.put(r.y1);
        out_.put(r.x2);
        out_.put(r.y2);
        out_.put(r.color);
        out_.put(r.style);
    }
    void operator()(const StripRun& r) {
        out_.put(r.box);
        out_.put(r.color);
        out_.put(quint8(r.vertical));
    }
    void operator()(const ImageRun& r) {
        out_.put(tables_.imageIndex(r.image));
        out_.put(r.x);
        out_.put(r.y);
        out_.put(r.clip);
    }
    void operator()(const BarcodeRun& r) {
        // The bar count goes first so the reader can size the vector before reading the bars
        // themselves.
        out_.put(quint32(r.bars.size()));
        for (const BarSpan& bar : r.bars) out_.put(bar);
        out_.put(r.x);
        out_.put(r.y);
        out_.put(r.clip);
        out_.put(r.bar);
        out_.put(r.space);
    }

private:
    Bytes& out_;
    PagePacker& tables_;
};

// The kind numbers are the variant indexes of Primitive, from 0 for TextRun to 6 for BarcodeRun;
// at() throws when a stored text or image index is past the document's table.
Primitive unpackOne(Reader& in, quint8 kind, const Document& document) {
    switch (kind) {
    case 0: {
        TextRun r;
        r.text = document.texts.at(in.get<quint32>());
        r.x = in.get<float>();
        r.baseline = in.get<float>();
        r.box = in.rect();
        r.font = in.get<quint16>();
        r.clip = in.get<quint8>() != 0;
        r.color = in.get<QRgb>();
        return r;
    }
    case 1: {
        FillRun r;
        r.box = in.rect();
        r.color = in.get<QRgb>();
        return r;
    }
    case 2: {
        ShapeRun r;
        r.box = in.rect();
        r.pen = in.get<QRgb>();
        r.brush = in.get<QRgb>();
        return r;
    }
    case 3: {
        LineRun r;
        r.x1 = in.get<float>();
        r.y1 = in.get<float>();
        r.x2 = in.get<float>();
        r.y2 = in.get<float>();
        r.color = in.get<QRgb>();
        r.style = in.get<LineStyle>();
        return r;
    }
    case 4: {
        StripRun r;
        r.box = in.rect();
        r.color = in.get<QRgb>();
        r.vertical = in.get<quint8>() != 0;
        return r;
    }
    case 5: {
        ImageRun r;
        r.image = document.images.at(in.get<quint32>());
        r.x = in.get<float>();
        r.y = in.get<float>();
        r.clip = in.rect();
        return r;
    }
    case 6: {
        BarcodeRun r;
        r.bars.resize(in.get<quint32>());
        for (BarSpan& bar : r.bars) bar = in.get<BarSpan>();
        r.x = in.get<float>();
        r.y = in.get<float>();
        r.clip = in.rect();
        r.bar = in.get<QRgb>();
        r.space = in.get<QRgb>();
        return r;
    }
    default: throw std::logic_error("PackedPage: unknown primitive");
    }
}

}  // namespace

// One compressor is allocated per packer and reused for every page it packs.
PagePacker::PagePacker(Document& document)
    : document_(document), compressor_(libdeflate_alloc_compressor(kPackLevel), &libdeflate_free_compressor) {
    if (!compressor_) throw std::bad_alloc();
}

PagePacker::~PagePacker() = default;

// The first time a text is seen it is appended to document.texts and its index remembered; every
// later identical text gets the same index. With three texts already stored, a new text gets 3,
// and so does each repeat of it.
quint32 PagePacker::textIndex(const QString& text) {
    auto it = texts_.constFind(text);
    if (it != texts_.cend()) return *it;
    const auto index = quint32(document_.texts.size());
    document_.texts.push_back(text);
    texts_.insert(text, index);
    return index;
}

quint32 PagePacker::imageIndex(const QImage& image) {
    // Images are matched by cacheKey, so copies sharing the same pixels are stored once, while
    // separately made images with equal pixels get separate entries.
    auto it = images_.constFind(image.cacheKey());
    if (it != images_.cend()) return *it;
    const auto index = quint32(document_.images.size());
    document_.images.push_back(image);
    images_.insert(image.cacheKey(), index);
    return index;
}

void PagePacker::pack(Page& page) {
    Bytes raw;
    Packer packer(raw, *this);
    for (const Primitive& item : page.items) {
        // The kind byte precedes the fields because unpackOne needs it to know which fields
        // follow.
        raw.put(quint8(item.index()));
        std::visit(packer, item);
    }
    const std::string& bytes = raw.bytes();
    // The buffer is first sized to the compressor's worst case, then cut down to the size it
    // actually returned.
    page.packed.resize(libdeflate_deflate_compress_bound(compressor_.get(), bytes.size()));
    page.packed.resize(libdeflate_deflate_compress(compressor_.get(), bytes.data(), bytes.size(), page.packed.data(),
                                                   page.packed.size()));
    page.packed.shrink_to_fit();
    // The uncompressed size is kept because itemsOf must allocate exactly that much before
    // inflating.
    page.packedSize = quint32(bytes.size());
    // Swapping with an empty vector releases the capacity, which is the memory a packed document
    // exists to save.
    std::vector<Primitive>().swap(page.items);  // its memory too, which assigning {} would keep
}

const std::vector<Primitive>& itemsOf(const Page& page, const Document& document, std::vector<Primitive>& scratch) {
    // A page that was never packed returns its own items; otherwise the result lives in scratch
    // and stays valid only until scratch is next changed.
    if (page.packed.empty()) return page.items;
    std::string raw(page.packedSize, '\0');
    const std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> decompressor(
        libdeflate_alloc_decompressor(), &libdeflate_free_decompressor);
    // A decompressor is made per call, so concurrent calls share no state; with a null size result
    // libdeflate fails unless the output fills raw exactly.
    if (!decompressor || libdeflate_deflate_decompress(decompressor.get(), page.packed.data(), page.packed.size(),
                                                       raw.data(), raw.size(), nullptr) != LIBDEFLATE_SUCCESS)
        throw std::logic_error("PackedPage: a page that does not unpack");
    scratch.clear();
    Reader in(raw);
    while (!in.atEnd()) scratch.push_back(unpackOne(in, in.get<quint8>(), document));
    return scratch;
}

}  // namespace brovik::reports
