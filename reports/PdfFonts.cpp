/*
 * Turns the faces Qt shaped text with into embedded PDF fonts. fontOf maps each QRawFont to one
 * PdfFont per face, use records which glyph ids a run shows and what text each reads as, and
 * writeAll subsets each face's file to those glyphs and writes its objects. Every glyph must be
 * recorded through use before writeAll runs, because the subset, the width array and the ToUnicode
 * map are all built from the glyphs map at that point. Each font's five object numbers are
 * reserved together when the font is first seen, and they are addressed as object plus Part.
 */
#include "reports/PdfFonts.h"

#include "reports/PdfFile.h"
#include "reports/PdfFontLookup.h"
#include "reports/PdfSyntax.h"

#include <QRawFont>

namespace brovik::reports {
namespace {

// Objects of one font, in the order they are numbered.
enum Part { Type0, CidFont, Descriptor, FontFile, ToUnicode, PartCount };

// The six capital letters that mark a subset, the same for the same glyphs of a font.
std::string subsetTag(const std::string& name, const std::map<std::uint16_t, QString>& glyphs) {
    // A 64-bit multiply-xor hash over the PostScript name's bytes, then over each glyph id, low
    // byte first. The texts are left out, so the tag depends only on the name and the set of glyph
    // ids, taken in ascending map order.
    std::uint64_t hash = 1469598103934665603ull;
    const auto mix = [&hash](std::uint64_t byte) { hash = (hash ^ byte) * 1099511628211ull; };
    for (char c : name) mix(std::uint8_t(c));
    for (const auto& [glyph, text] : glyphs) {
        mix(glyph & 0xff);
        mix(glyph >> 8);
    }
    std::string tag;
    // Six base-26 digits of the hash, least significant first, each written as a letter from A to
    // Z.
    for (int i = 0; i < 6; ++i, hash /= 26) tag.push_back(char('A' + hash % 26));
    return tag;
}

// Runs of consecutive glyphs share one bracket: "first [w w w]".
std::string widthArray(const PdfFont& font) {
    PdfBytes w;
    w.raw('[');
    // Starts at -2 so that the first glyph, even glyph 0, never counts as following the one before
    // it and always opens a run.
    int previous = -2;
    for (const auto& [glyph, text] : font.glyphs) {
        // Example: glyphs {0, 3, 4, 5} give [0[w]3[w w w]]. A gap closes the open run and starts a
        // new one headed by the glyph's id.
        if (int(glyph) != previous + 1) {
            if (previous >= 0) w.raw(']');
            w.integer(glyph).raw('[');
        } else {
            w.raw(' ');
        }
        w.number(font.width(glyph), 3);
        previous = glyph;
    }
    // Closes the last run only if any glyph was written; no glyphs at all give [].
    if (previous >= 0) w.raw(']');
    w.raw(']');
    return w.take();
}

std::string toUnicodeCMap(const PdfFont& font) {
    PdfBytes cmap;
    cmap.raw(
        "/CIDInit/ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo<</Registry(Adobe)/Ordering(UCS)/Supplement 0>>def\n"
        "/CMapName/Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000><FFFF>\nendcodespacerange\n");
    // Glyphs with no known text, .notdef among them, are left out of the map.
    std::vector<std::pair<std::uint16_t, const QString*>> known;
    for (const auto& [glyph, text] : font.glyphs)
        if (!text.isEmpty()) known.emplace_back(glyph, &text);
    // A block holds at most 100 entries.
    for (std::size_t at = 0; at < known.size(); at += 100) {
        // Example: 250 known glyphs make blocks of 100, 100 and 50, each headed by its own count.
        const std::size_t end = std::min(known.size(), at + 100);
        cmap.integer(std::int64_t(end - at)).raw(" beginbfchar\n");
        for (std::size_t i = at; i < end; ++i) {
            cmap.raw('<').hex16(known[i].first).raw("> ");
            const QString& text = *known[i].second;
            // The glyph id, as four hex digits, maps to the text's UTF-16 units, so a character
            // outside the BMP gives eight digits.
            cmap.raw('<').utf16Hex({QStringView(text).utf16(), std::size_t(text.size())}).raw('>');
            cmap.raw('\n');
        }
        cmap.raw("endbfchar\n");
    }
    cmap.raw("endcmap\nCMapName currentdict/CMap defineresource pop\nend\nend\n");
    return cmap.take();
}

std::string descriptor(const PdfFont& font, const std::string& name) {
    const PdfFontFile::Metrics m = font.file->metrics();
    // Non-symbolic, plus fixed pitch and italic when they apply.
    const int flags = 32 | (m.fixedPitch ? 1 : 0) | (m.italicAngle != 0 ? 64 : 0);
    PdfBytes d;
    d.raw("<</Type/FontDescriptor/FontName/").raw(name).raw("/Flags ").integer(flags).raw("/FontBBox[");
    for (int i = 0; i < 4; ++i) d.number(m.bbox[i], 0).raw(i < 3 ? " " : "]");
    d.raw("/ItalicAngle ")
        .number(m.italicAngle, 2)
        .raw("/Ascent ")
        .number(m.ascent, 0)
        .raw("/Descent ")
        .number(m.descent, 0);
    // FontFile2 points at this font's embedded TrueType subset, the fourth of its reserved
    // objects.
    d.raw("/CapHeight ").number(m.capHeight, 0).raw("/StemV 80/FontFile2 ").reference(font.object + FontFile).raw(">>");
    return d.take();
}

// A plain dictionary object with no stream body.
PdfObject dictionary(int number, std::string text) { return PdfObject{number, std::move(text), {}, false, false}; }

}  // namespace

double PdfFont::width(std::uint16_t glyph) const {
    // Grows the cache on demand, filling new slots with kUnknownWidth, so a glyph's advance is
    // asked of the font file only on its first request.
    if (glyph >= widths.size()) widths.resize(std::size_t(glyph) + 1, kUnknownWidth);
    double& width = widths[glyph];
    if (width == kUnknownWidth) width = file->advance(glyph);
    return width;
}

PdfFont* PdfFonts::fontOf(const QRawFont& raw, QString* error) {
    // Every glyph run asks; a raw font is one font engine, cheap to look up.
    if (PdfFont* seen = byRawFont_.value(raw)) return seen;
    PdfFont* font = fontOfFace(raw, error);
    if (font) byRawFont_.insert(raw, font);
    return font;
}

PdfFont* PdfFonts::fontOfFace(const QRawFont& raw, QString* error) {
    // Family, style name, weight and style, joined by newlines. Raw fonts of one face at different
    // sizes therefore share a PdfFont and so one subset.
    const QString face = raw.familyName() + u'\n' + raw.styleName() + u'\n' + QString::number(raw.weight()) + u'\n' +
                         QString::number(int(raw.style()));
    if (PdfFont* known = byFace_.value(face)) return known;
    const FontFileRef ref = fontFileOf(raw);
    // An empty path from the lookup and a file that cannot be opened both end in the error below.
    std::unique_ptr<PdfFontFile> file = ref.path.isEmpty() ? nullptr : PdfFontFile::open(ref.path, ref.index);
    if (!file) {
        if (error) *error = QStringLiteral("no font file for %1 %2").arg(raw.familyName(), raw.styleName());
        return nullptr;
    }
    auto font = std::make_unique<PdfFont>();
    // Resource names count up from F1 in creation order.
    font->resource = QStringLiteral("F%1").arg(fonts_.size() + 1);
    font->object = file_.reserve();
    // Reserves five object numbers in a row, one for each Part. writeAll addresses them as object
    // plus the Part, so nothing may reserve in between.
    for (int part = 1; part < PartCount; ++part) file_.reserve();
    font->file = std::move(file);
    font->glyphs.emplace(0, QString());  // .notdef: every subset keeps it
    fonts_.push_back(std::move(font));
    byFace_.insert(face, fonts_.back().get());
    return fonts_.back().get();
}

void PdfFonts::use(PdfFont& font, const QRawFont& raw, const QList<quint32>& glyphs, const QString& text) {
    QList<quint32> ofText;  // the glyph of each of the text's characters, found when first needed
    for (quint32 g : glyphs) {
        const auto glyph = std::uint16_t(g);
        // A glyph keeps the text first recorded for it, even an empty one.
        if (font.glyphs.count(glyph)) continue;
        // The text's glyph indexes are looked up at most once per call, and only when some glyph
        // is new.
        if (ofText.isEmpty()) ofText = raw.glyphIndexesForString(text);
        QString shows;
        // c counts characters and i counts code units; a surrogate pair is one character, so c
        // steps through ofText one entry per character. The first character whose glyph equals g
        // gives the glyph's text; if none matches, the text stays empty.
        for (qsizetype i = 0, c = 0; i < text.size(); ++c) {
            const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            if (c < ofText.size() && ofText[c] == g) {
                shows = text.mid(i, length);
                break;
            }
            i += length;
        }
        font.glyphs.emplace(glyph, shows);
    }
}

bool PdfFonts::writeAll(QString* error) {
    for (const auto& font : fonts_) {
        // The subset is asked for exactly the recorded glyph ids, .notdef included.
        const std::string subset = font->file->subset([&] {
            std::set<std::uint16_t> ids;
            for (const auto& entry : font->glyphs) ids.insert(entry.first);
            return ids;
        }());
        // An empty subset is how the font file signals failure.
        if (subset.empty()) {
            if (error)
                *error =
                    QStringLiteral("cannot subset font %1").arg(QString::fromStdString(font->file->postScriptName()));
            return false;
        }
        const std::string name =
            subsetTag(font->file->postScriptName(), font->glyphs) + '+' + font->file->postScriptName();
        const int n = font->object;
        PdfBytes type0;
        // Identity-H makes each two-byte code a glyph id, and the Identity CIDToGIDMap below uses
        // that id as the glyph index. The subset must therefore keep glyphs at their original ids.
        type0.raw("<</Type/Font/Subtype/Type0/BaseFont/")
            .raw(name)
            .raw("/Encoding/Identity-H/DescendantFonts[")
            .reference(n + CidFont);
        type0.raw("]/ToUnicode ").reference(n + ToUnicode).raw(">>");
        PdfBytes cid;
        cid.raw("<</Type/Font/Subtype/CIDFontType2/BaseFont/").raw(name);
        cid.raw("/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>/FontDescriptor ")
            .reference(n + Descriptor);
        cid.raw("/W").raw(widthArray(*font)).raw("/CIDToGIDMap/Identity>>");
        PdfBytes fileDictionary;
        // Length1 carries the subset's byte count.
        fileDictionary.raw("/Length1 ").integer(std::int64_t(subset.size()));
        // The five objects go out in Part order; the first failed add stops the rest and fails the
        // whole write.
        const bool written = file_.add(dictionary(n + Type0, type0.take())) &&
                             file_.add(dictionary(n + CidFont, cid.take())) &&
                             file_.add(dictionary(n + Descriptor, descriptor(*font, name))) &&
                             file_.add(PdfObject{n + FontFile, fileDictionary.take(), subset, true, true}) &&
                             file_.add(PdfObject{n + ToUnicode, {}, toUnicodeCMap(*font), true, true});
        if (!written) return false;
    }
    return true;
}

}  // namespace brovik::reports
