#pragma once

#include <QImage>
#include <QString>
#include <map>

namespace brovik::reports {

class PdfFile;

// The image XObjects of a PDF: each picture written once, however many pages print it.
// Black-and-white pictures stay one bit per pixel, grey ones one byte; none is lossy.
class PdfImages {
public:
    explicit PdfImages(PdfFile& file) : file_(file) {}

    // The resource name of the picture ("I1", ...), written on first use; empty when the
    // file can no longer be written.
    QString nameOf(const QImage& image);
    const std::map<QString, int>& objects() const { return objects_; }

private:
    PdfFile& file_;
    std::map<qint64, QString> byKey_;
    std::map<QString, int> objects_;  // resource name -> object
};

}  // namespace brovik::reports
