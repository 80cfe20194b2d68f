#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

struct hb_face_t;
struct hb_font_t;

namespace brovik::reports {

// A TrueType font file as a PDF embeds it: its metrics in glyph space (thousandths of
// the em) and subsets of its glyphs.
class PdfFontFile {
public:
    // The face `index` of the file; null when HarfBuzz cannot read it.
    static std::unique_ptr<PdfFontFile> open(const QString& path, unsigned index);
    ~PdfFontFile();
    PdfFontFile(const PdfFontFile&) = delete;
    PdfFontFile& operator=(const PdfFontFile&) = delete;

    // The advance of a glyph, in thousandths of the em.
    double advance(std::uint16_t glyph) const;
    // The bytes of one of the font's tables, empty when it has none.
    std::string table(const char tag[4]) const;
    std::string postScriptName() const;

    struct Metrics {
        double ascent = 0, descent = 0, capHeight = 0, italicAngle = 0;
        double bbox[4] = {0, 0, 0, 0};
        bool fixedPitch = false;
    };
    Metrics metrics() const;

    // A TrueType file holding `glyphs` at their own ids (other ids empty), without the
    // tables a PDF reader does not use; empty on failure.
    std::string subset(const std::set<std::uint16_t>& glyphs) const;

private:
    PdfFontFile(hb_face_t* face, hb_font_t* font);
    hb_face_t* face_;
    hb_font_t* font_;
    double toThousandths_;
};

}  // namespace brovik::reports
