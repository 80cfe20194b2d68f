/*
 * Drives one PDF export: a Writer owns the PdfFile that writes to the device, plus the font, image
 * and content builders that feed it. Object numbers 1 to 4 are reserved first for the catalog,
 * page tree, info and shared resources. Each page then reserves its contents stream and page
 * object and writes both at once. Only after all pages are the fonts, the one resource dictionary
 * every page points to, the page tree, the catalog and the info added, because they list what the
 * pages used.
 */
#include "reports/PdfWriter.h"

#include "reports/PdfContent.h"
#include "reports/PdfFile.h"
#include "reports/PdfFonts.h"
#include "reports/PdfImages.h"
#include "reports/PdfSyntax.h"

#include <QDateTime>
#include <QIODevice>
#include <QPageLayout>
#include <QPageSize>
#include <QTimeZone>

namespace brovik::reports {
namespace {

// Fast: content streams are mostly numbers and shrink well at any level.
constexpr int kDeflateLevel = 1;

// Objects every file has, numbered first.
enum Fixed { Catalog = 1, PageTree, Info, Resources };

QDateTime creationTime() {
    bool ok = false;
    // An unset or non-numeric variable leaves ok false, and the time falls back to the current UTC
    // time.
    const qint64 epoch = qEnvironmentVariable("SOURCE_DATE_EPOCH").toLongLong(&ok);
    return ok ? QDateTime::fromSecsSinceEpoch(epoch, QTimeZone::utc()) : QDateTime::currentDateTimeUtc();
}

std::string infoDictionary(const QString& title) {
    PdfBytes info;
    info.raw("<</Title");
    // A text string in UTF-16 with its byte-order mark.
    info.raw("<FEFF").utf16Hex({QStringView(title).utf16(), std::size_t(title.size())}).raw('>');
    // Both branches give UTC, so the date ends in Z.
    const std::string date = creationTime().toString(QStringLiteral("yyyyMMddHHmmss")).toStdString();
    info.raw("/Creator(Brovik)/Producer(Brovik)/CreationDate(D:").raw(date).raw("Z)>>");
    return info.take();
}

std::string resourceDictionary(const PdfFonts& fonts, const PdfImages& images) {
    PdfBytes r;
    // One dictionary shared by every page, listing every font and image the whole document used.
    // The Font or XObject entry is left out when there are none.
    r.raw("<</ProcSet[/PDF/Text/ImageB/ImageC]");
    if (!fonts.fonts().empty()) {
        r.raw("/Font<<");
        for (const auto& font : fonts.fonts())
            r.raw('/').raw(font->resource.toStdString()).raw(' ').reference(font->object);
        r.raw(">>");
    }
    if (!images.objects().empty()) {
        r.raw("/XObject<<");
        for (const auto& [name, object] : images.objects())
            r.raw('/').raw(name.toStdString()).raw(' ').reference(object);
        r.raw(">>");
    }
    r.raw(">>");
    return r.take();
}

PdfObject dictionary(int number, std::string text) { return PdfObject{number, std::move(text), {}, false, false}; }

class Writer {
public:
    Writer(QIODevice& out, const Document& document, const PdfPages& job)
        : out_(out),
          document_(document),
          job_(job),
          file_([&out](const char* data, std::size_t size) { return out.write(data, qint64(size)) == qint64(size); },
                kDeflateLevel),
          fonts_(file_),
          images_(file_),
          content_(document, fonts_, images_, job.barDotsPerInch) {
        // These must be the file's first reservations, so that the Fixed numbers 1 to 4 match the
        // numbers the file hands out.
        for (int fixed = Catalog; fixed <= Resources; ++fixed) file_.reserve();
        // Paper size in points, from A4 and the document's orientation; margins do not affect the
        // media box.
        const QRectF paper = QPageLayout(QPageSize(QPageSize::A4), document.orientation, QMarginsF()).fullRectPoints();
        width_ = paper.width();
        height_ = paper.height();
    }

    PdfOutcome write(QString* error) {
        const int total = int(job_.pages.size());
        const Page blank;
        // With no pages selected, the loop still runs once, on a default blank Page.
        for (int i = 0; i < std::max(total, 1); ++i) {
            const Page& page = total == 0 ? blank : document_.pages.at(std::size_t(job_.pages[std::size_t(i)]));
            if (!addPage(page, error)) return failed(error);
            // Progress is reported only for real pages. Cancelling stops before the file is
            // finished.
            if (total > 0 && job_.progress && !job_.progress->pageWritten(i + 1, total)) return PdfOutcome::Cancelled;
        }
        // Fonts go after every page, because the pages record the glyphs their subsets need. The
        // chain stops at the first failure.
        if (!fonts_.writeAll(error) || !file_.add(dictionary(Resources, resourceDictionary(fonts_, images_))) ||
            !file_.add(dictionary(PageTree, pageTree())) ||
            !file_.add(dictionary(Catalog, "<</Type/Catalog/Pages " + PdfBytes().reference(PageTree).take() + ">>")) ||
            !file_.add(dictionary(Info, infoDictionary(document_.title))) || !file_.finish(Catalog, Info))
            return failed(error);
        return PdfOutcome::Written;
    }

private:
    // Without a cause of its own the failure is the device's.
    PdfOutcome failed(QString* error) const {
        // Keeps a cause already set by an earlier step and only falls back to the device's error
        // string.
        if (error && error->isEmpty()) *error = out_.errorString();
        return PdfOutcome::Failed;
    }

    bool addPage(const Page& page, QString* error) {
        QString why;
        std::string content = content_.page(page, height_, &why);
        // An empty content stream is the builder's failure signal; its reason is passed up.
        if (content.empty()) {
            if (error) *error = why;
            return false;
        }
        // Contents gets the lower number, and the page's number joins the kids in page order.
        const int contents = file_.reserve(), object = file_.reserve();
        kids_.push_back(object);
        PdfBytes dict;
        dict.raw("<</Type/Page/Parent ")
            .reference(PageTree)
            .raw("/MediaBox[0 0 ")
            .number(width_, 3)
            .raw(' ')
            .number(height_, 3);
        dict.raw("]/Resources ").reference(Resources).raw("/Contents ").reference(contents).raw(">>");
        return file_.add(PdfObject{contents, {}, std::move(content), true, true}) &&
               file_.add(dictionary(object, dict.take()));
    }

    std::string pageTree() const {
        PdfBytes tree;
        // Kids appear in the order pages were added, separated by single spaces.
        tree.raw("<</Type/Pages/Count ").integer(std::int64_t(kids_.size())).raw("/Kids[");
        for (std::size_t i = 0; i < kids_.size(); ++i) tree.raw(i ? " " : "").reference(kids_[i]);
        tree.raw("]>>");
        return tree.take();
    }

    QIODevice& out_;
    const Document& document_;
    const PdfPages& job_;
    PdfFile file_;
    PdfFonts fonts_;
    PdfImages images_;
    PdfContent content_;
    double width_ = 0, height_ = 0;
    std::vector<int> kids_;
};

}  // namespace

PdfOutcome writePdfTo(QIODevice& out, const Document& document, const PdfPages& pages, QString* error) {
    return Writer(out, document, pages).write(error);
}

}  // namespace brovik::reports
