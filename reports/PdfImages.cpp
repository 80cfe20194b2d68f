/*
 * Writes each distinct QImage once as an image XObject and returns its resource name, keyed by the
 * image's cache key. A pure black-and-white Mono image is copied at one bit per pixel. Any other
 * image is converted to ARGB32 and written as 8-bit grey when every pixel has equal red, green and
 * blue, or as RGB otherwise. A separate 8-bit grey soft mask is added when any pixel is not fully
 * opaque.
 */
#include "reports/PdfImages.h"

#include "reports/PdfFile.h"
#include "reports/PdfSyntax.h"

namespace brovik::reports {
namespace {

struct Samples {
    std::string colourSpace;
    int bits = 8;
    std::string decode;  // a /Decode array when the samples are inverted
    std::string data;
    std::string alpha;  // 8-bit soft mask, empty when opaque
};

// A two-colour picture of black and white, as its own bits.
bool isBlackAndWhite(const QImage& image) {
    // Only a table of exactly one opaque black and one opaque white entry, in either order,
    // qualifies; other Mono tables go the pixel route.
    if (image.format() != QImage::Format_Mono) return false;
    const QList<QRgb> table = image.colorTable();
    return table.size() == 2 &&
           ((table[0] == 0xff000000 && table[1] == 0xffffffff) || (table[0] == 0xffffffff && table[1] == 0xff000000));
}

Samples monoSamples(const QImage& image) {
    // PDF's one-bit grey reads 0 as black, so when index 0 is white, Decode [1 0] flips that.
    Samples s{"/DeviceGray", 1, image.colorTable()[0] == 0xffffffff ? "/Decode[1 0]" : "", {}, {}};
    // QImage rows are padded, so only ceil(width/8) bytes of each row are taken; for example,
    // width 10 gives 2 bytes.
    const std::size_t rowBytes = std::size_t(image.width() + 7) / 8;
    for (int y = 0; y < image.height(); ++y)
        s.data.append(reinterpret_cast<const char*>(image.constScanLine(y)), rowBytes);
    return s;
}

Samples pixelSamples(const QImage& source) {
    // Non-premultiplied ARGB32, so the colour channels are written without alpha folded into them.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    // A first pass settles grey and opaque for the whole picture, because the colour space and the
    // mask must be chosen before any sample is written.
    bool grey = true, opaque = true;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            grey = grey && qRed(row[x]) == qGreen(row[x]) && qGreen(row[x]) == qBlue(row[x]);
            opaque = opaque && qAlpha(row[x]) == 255;
        }
    }
    Samples s{grey ? "/DeviceGray" : "/DeviceRGB", 8, {}, {}, {}};
    s.data.reserve(std::size_t(image.width() * image.height() * (grey ? 1 : 3)));
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            s.data.push_back(char(qRed(row[x])));
            if (!grey) {
                s.data.push_back(char(qGreen(row[x])));
                s.data.push_back(char(qBlue(row[x])));
            }
            if (!opaque) s.alpha.push_back(char(qAlpha(row[x])));
        }
    }
    return s;
}

std::string imageDictionary(const QImage& image, const std::string& colourSpace, int bits, const std::string& extra) {
    PdfBytes d;
    d.raw("/Type/XObject/Subtype/Image/Width ").integer(image.width()).raw("/Height ").integer(image.height());
    d.raw("/ColorSpace").raw(colourSpace).raw("/BitsPerComponent ").integer(bits).raw(extra);
    return d.take();
}

}  // namespace

QString PdfImages::nameOf(const QImage& image) {
    if (auto it = byKey_.find(image.cacheKey()); it != byKey_.end()) return it->second;
    Samples s = isBlackAndWhite(image) ? monoSamples(image) : pixelSamples(image);
    const int object = file_.reserve();
    std::string extra = s.decode;
    // The mask is reserved after the image object but written before it, so the image dictionary
    // can name it.
    if (!s.alpha.empty()) {
        const int mask = file_.reserve();
        PdfBytes ref;
        extra += "/SMask " + ref.reference(mask).take();
        // A failed add returns an empty name and leaves the image uncached.
        if (!file_.add(PdfObject{mask, imageDictionary(image, "/DeviceGray", 8, {}), std::move(s.alpha), true, true}))
            return {};
    }
    if (!file_.add(
            PdfObject{object, imageDictionary(image, s.colourSpace, s.bits, extra), std::move(s.data), true, true}))
        return {};
    // Names count up from I1 in the order images are first written.
    const QString name = QStringLiteral("I%1").arg(objects_.size() + 1);
    byKey_.emplace(image.cacheKey(), name);
    objects_.emplace(name, object);
    return name;
}

}  // namespace brovik::reports
