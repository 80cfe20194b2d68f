/*
 * Finds the file on disk behind a Qt raw font so it can be embedded. fontconfig lists the files of
 * the font's family, first with its exact style and then with any style. Each file is opened and
 * its head table compared with the raw font's, and the first match wins. An empty result means the
 * raw font has no head table or no file matched.
 */
#include "reports/PdfFontLookup.h"

#include "reports/PdfFontFile.h"

#include <QRawFont>
#include <fontconfig/fontconfig.h>
#include <memory>
#include <vector>

namespace brovik::reports {
namespace {

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};

// Files of the family, those of the face's style first.
std::vector<FontFileRef> candidates(const QRawFont& font) {
    std::vector<FontFileRef> out;
    const QByteArray family = font.familyName().toUtf8(), style = font.styleName().toUtf8();
    // The unstyled pass lists all files of the family, so styled matches come first in the result
    // and can appear again later.
    for (bool styled : {true, false}) {
        std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
        FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
        if (styled) FcPatternAddString(pattern.get(), FC_STYLE, reinterpret_cast<const FcChar8*>(style.constData()));
        std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr));
        std::unique_ptr<FcFontSet, FontSetDeleter> set(FcFontList(nullptr, pattern.get(), objects.get()));
        for (int i = 0; set && i < set->nfont; ++i) {
            FcChar8* file = nullptr;
            int index = 0;
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
            // A missing index leaves 0, the file's first face.
            FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
            out.push_back({QString::fromUtf8(reinterpret_cast<const char*>(file)), unsigned(index)});
        }
    }
    return out;
}

}  // namespace

FontFileRef fontFileOf(const QRawFont& font) {
    const QByteArray head = font.fontTable("head");
    if (head.isEmpty()) return {};
    for (const FontFileRef& candidate : candidates(font)) {
        const auto file = PdfFontFile::open(candidate.path, candidate.index);
        // Comparing whole head tables, which hold a checksum and timestamps, tells apart files of
        // the same family and style.
        if (file && file->table("head") == head.toStdString()) return candidate;
    }
    return {};
}

}  // namespace brovik::reports
