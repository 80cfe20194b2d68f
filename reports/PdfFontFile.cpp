/*
 * Wraps a HarfBuzz face and font for embedding a font file in a PDF. open reads one face of a file
 * and rejects a face that has no glyphs. The font's scale is set to its units per em, so values
 * read from it are in font units; toThousandths_ converts them to the 1000-unit glyph space a PDF
 * uses. Metrics come partly from HarfBuzz and partly from raw bytes of the head and post tables.
 * subset builds a smaller font file that keeps every glyph at its original id.
 */
#include "reports/PdfFontFile.h"

#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>

namespace brovik::reports {
namespace {

// Layout and naming tables: a PDF places glyphs itself and names the font in its own
// dictionaries.
constexpr hb_tag_t kDroppedTables[] = {
    HB_TAG('G', 'S', 'U', 'B'), HB_TAG('G', 'P', 'O', 'S'), HB_TAG('G', 'D', 'E', 'F'), HB_TAG('k', 'e', 'r', 'n'),
    HB_TAG('D', 'S', 'I', 'G'), HB_TAG('h', 'd', 'm', 'x'), HB_TAG('V', 'D', 'M', 'X'), HB_TAG('L', 'T', 'S', 'H'),
    HB_TAG('J', 'S', 'T', 'F'), HB_TAG('B', 'A', 'S', 'E'), HB_TAG('m', 'e', 't', 'a')};

int int16At(const std::string& table, std::size_t at) {
    // Reads a big-endian signed 16-bit value; returns 0 when the table is too short, including an
    // empty table.
    if (table.size() < at + 2) return 0;
    return std::int16_t(std::uint16_t((std::uint8_t(table[at]) << 8) | std::uint8_t(table[at + 1])));
}

struct BlobDeleter {
    void operator()(hb_blob_t* b) const { hb_blob_destroy(b); }
};
using Blob = std::unique_ptr<hb_blob_t, BlobDeleter>;

}  // namespace

std::unique_ptr<PdfFontFile> PdfFontFile::open(const QString& path, unsigned index) {
    Blob blob(hb_blob_create_from_file_or_fail(path.toLocal8Bit().constData()));
    if (!blob) return nullptr;
    hb_face_t* face = hb_face_create(blob.get(), index);
    // A face HarfBuzz could not parse reports no glyphs, so a glyph count of zero is treated as
    // unreadable.
    if (hb_face_get_glyph_count(face) == 0) {
        hb_face_destroy(face);
        return nullptr;
    }
    // The new object owns both face and font and destroys them in its destructor.
    return std::unique_ptr<PdfFontFile>(new PdfFontFile(face, hb_font_create(face)));
}

PdfFontFile::PdfFontFile(hb_face_t* face, hb_font_t* font)
    : face_(face), font_(font), toThousandths_(1000.0 / hb_face_get_upem(face)) {
    const int upem = int(hb_face_get_upem(face));
    hb_font_set_scale(font_, upem, upem);
}

PdfFontFile::~PdfFontFile() {
    hb_font_destroy(font_);
    hb_face_destroy(face_);
}

double PdfFontFile::advance(std::uint16_t glyph) const {
    return hb_font_get_glyph_h_advance(font_, glyph) * toThousandths_;
}

std::string PdfFontFile::table(const char tag[4]) const {
    Blob blob(hb_face_reference_table(face_, HB_TAG(tag[0], tag[1], tag[2], tag[3])));
    unsigned length = 0;
    const char* data = hb_blob_get_data(blob.get(), &length);
    return data ? std::string(data, length) : std::string();
}

std::string PdfFontFile::postScriptName() const {
    char name[128];
    unsigned size = sizeof name;
    // "Font" is used when the face has no PostScript name.
    if (hb_ot_name_get_utf8(face_, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &size, name) == 0) return "Font";
    std::string out;
    // A PDF name: no spaces or delimiters.
    for (char c : std::string_view(name, size))
        if (c > ' ' && c < 127 && std::string_view("()<>[]{}/%#").find(c) == std::string_view::npos) out.push_back(c);
    return out.empty() ? "Font" : out;
}

PdfFontFile::Metrics PdfFontFile::metrics() const {
    Metrics m;
    hb_font_extents_t extents{};
    hb_font_get_h_extents(font_, &extents);
    m.ascent = extents.ascender * toThousandths_;
    m.descent = extents.descender * toThousandths_;
    hb_position_t cap = 0;
    m.capHeight =
        hb_ot_metrics_get_position(font_, HB_OT_METRICS_TAG_CAP_HEIGHT, &cap) ? cap * toThousandths_ : m.ascent;
    m.italicAngle = hb_style_get_value(font_, HB_STYLE_TAG_SLANT_ANGLE);
    const std::string head = table("head");
    // The head table's xMin, yMin, xMax and yMax sit at bytes 36–43 as signed 16-bit font units.
    for (int i = 0; i < 4; ++i) m.bbox[i] = int16At(head, 36 + 2 * std::size_t(i)) * toThousandths_;
    const std::string post = table("post");
    // Bytes 12–15 of post hold isFixedPitch, and any non-zero byte means the font is monospaced.
    m.fixedPitch = post.size() >= 16 && (post[12] || post[13] || post[14] || post[15]);
    return m;
}

std::string PdfFontFile::subset(const std::set<std::uint16_t>& glyphs) const {
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    if (!input) return {};
    hb_set_t* glyphSet = hb_subset_input_glyph_set(input);
    for (std::uint16_t g : glyphs) hb_set_add(glyphSet, g);
    hb_set_t* dropped = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (hb_tag_t tag : kDroppedTables) hb_set_add(dropped, tag);
    // Retaining glyph ids keeps each glyph at its original id, so the ids written in content
    // streams still refer to the right glyphs.
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS);
    hb_face_t* subset = hb_subset_or_fail(face_, input);
    hb_subset_input_destroy(input);
    if (!subset) return {};
    Blob blob(hb_face_reference_blob(subset));
    // The blob keeps its own reference to the data, so the subset face can be destroyed before the
    // bytes are copied.
    hb_face_destroy(subset);
    unsigned length = 0;
    const char* data = hb_blob_get_data(blob.get(), &length);
    return data ? std::string(data, length) : std::string();
}

}  // namespace brovik::reports
