#pragma once

#include "reports/PageModel.h"
#include "reports/PdfSyntax.h"
#include "reports/ShapedTextCache.h"
#include "reports/SnappedBars.h"

#include <QImage>
#include <QString>
#include <optional>
#include <string>

namespace brovik::reports {

class PdfFonts;
class PdfImages;

// Writes pages as content streams in the coordinates the painter uses on a PDF device:
// pixels of `kPdfContentDpi` from the paper's top-left corner, y downwards. Texts are
// shaped as the painter shapes them, so every glyph lands where it does on paper.
class PdfContent {
public:
    static constexpr int kPdfContentDpi = 1200;

    PdfContent(const Document& document, PdfFonts& fonts, PdfImages& images, int barDotsPerInch);

    // The content stream of a page `pageHeight` points high; empty with `error` set when
    // a font or picture cannot be written.
    std::string page(const Page& page, double pageHeight, QString* error);

private:
    const Document& document_;
    PdfFonts& fonts_;
    PdfImages& images_;
    QImage device_;  // only for its resolution: texts are shaped for it
    ShapedTextCache shapes_;
    DotGrid grid_;
};

}  // namespace brovik::reports
