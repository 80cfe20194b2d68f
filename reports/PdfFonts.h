#pragma once

#include "reports/PdfFontFile.h"

#include <QGlyphRun>
#include <QHash>
#include <QString>
#include <map>
#include <memory>
#include <vector>

namespace brovik::reports {

class PdfFile;

// One font of a PDF: a Type 0 font over a TrueType subset, glyph ids as character codes.
struct PdfFont {
    QString resource;  // "F1", ...
    int object = 0;    // the Type 0 font; its parts follow it
    std::unique_ptr<PdfFontFile> file;
    std::map<std::uint16_t, QString> glyphs;  // used glyph -> the text it shows (empty: unknown)
    static constexpr double kUnknownWidth = -1;
    mutable std::vector<double> widths = {};  // by glyph, kUnknownWidth until first asked

    // The advance of a glyph in thousandths of the em, as the W array gives it.
    double width(std::uint16_t glyph) const;
};

// The fonts a document's pages use, found as the files Qt shaped their texts with.
class PdfFonts {
public:
    explicit PdfFonts(PdfFile& file) : file_(file) {}

    // The font of a glyph run; null when its file cannot be found or read.
    PdfFont* fontOf(const QRawFont& raw, QString* error);
    // Records the glyphs a run shows, with what `text` says each of them reads.
    static void use(PdfFont& font, const QRawFont& raw, const QList<quint32>& glyphs, const QString& text);
    // Writes every font's objects; false when a subset cannot be made.
    bool writeAll(QString* error);
    const std::vector<std::unique_ptr<PdfFont>>& fonts() const { return fonts_; }

private:
    PdfFont* fontOfFace(const QRawFont& raw, QString* error);

    PdfFile& file_;
    QHash<QRawFont, PdfFont*> byRawFont_;
    QHash<QString, PdfFont*> byFace_;
    std::vector<std::unique_ptr<PdfFont>> fonts_;
};

}  // namespace brovik::reports
