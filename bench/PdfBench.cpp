/*
 * Compares the program's own PDF writer with painting the same pages through QPdfWriter.
 * comparePdfWriters alternates the two in every pass and keeps the fastest of each through
 * keepFaster. It then records both file sizes from the last pass and removes the files.
 */
#include "PdfBench.h"

#include "reports/PagePainter.h"
#include "reports/PdfExport.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <stdexcept>

namespace brovik::bench {
namespace {

void writeWithQt(const reports::Document& document, const QString& fileName) {
    QPdfWriter writer(fileName);
    writer.setResolution(1200);
    // Zero margins so page coordinates map onto the whole sheet.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), document.orientation, QMarginsF(0, 0, 0, 0)));
    QPainter painter(&writer);
    reports::PagePainter pages(painter, document, reports::kPdfBarDotsPerInch);
    for (std::size_t i = 0; i < document.pages.size(); ++i) {
        // QPdfWriter starts with one page, so newPage is called only between pages.
        if (i > 0) writer.newPage();
        pages.paint(document.pages[i]);
    }
}

void keepFaster(Seconds& best, Seconds s, int pass) {
    // The first pass is always kept, whatever its time.
    if (pass == 0 || s.wall < best.wall) best = s;
}

}  // namespace

PdfWriterFigures comparePdfWriters(const reports::Document& document, const QString& folder, int passes) {
    PdfWriterFigures f;
    const QString own = folder + QStringLiteral("/own.pdf"), qt = folder + QStringLiteral("/qt.pdf");
    for (int pass = 0; pass < passes; ++pass) {
        Stopwatch clock;
        QString error;
        if (!reports::exportPdf(document, own, &error)) throw std::runtime_error(error.toStdString());
        keepFaster(f.own, clock.elapsed(), pass);
        clock.restart();
        writeWithQt(document, qt);
        keepFaster(f.qt, clock.elapsed(), pass);
    }
    // The sizes come from the files written by the last pass.
    f.ownBytes = QFileInfo(own).size();
    f.qtBytes = QFileInfo(qt).size();
    QFile::remove(own);
    QFile::remove(qt);
    return f;
}

}  // namespace brovik::bench
