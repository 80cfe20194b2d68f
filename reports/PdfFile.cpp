/*
 * Assembles a PDF file in order: the header at construction, then objects queued by add and
 * written by a worker thread, then the cross-reference table and trailer in finish. add blocks
 * while kQueueDepth objects are waiting. The worker deflates each stream outside the lock, writes
 * it, and records its byte offset by object number. Every byte the sink accepts is fed into an MD5
 * digest that becomes the file ID. A failing sink sets failed_, after which add and finish return
 * false; the destructor discards whatever is still queued, so finish must come first.
 */
#include "reports/PdfFile.h"

#include "reports/PdfSyntax.h"

#include <libdeflate.h>
#include <memory>

namespace brovik::reports {
namespace {

// Pages waiting for the writer: enough to keep both threads busy, few enough that a
// long document is never held in memory.
constexpr std::size_t kQueueDepth = 4;

struct CompressorDeleter {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

std::string deflated(libdeflate_compressor* compressor, const std::string& in) {
    // Sized to libdeflate's bound so compression cannot run out of room, then cut down to the
    // compressed length.
    std::string out(libdeflate_zlib_compress_bound(compressor, in.size()), '\0');
    out.resize(libdeflate_zlib_compress(compressor, in.data(), in.size(), out.data(), out.size()));
    return out;
}

// A cross-reference entry: exactly 20 bytes.
std::string xrefEntry(long long offset, int generation, char kind) {
    std::string digits = std::to_string(offset);
    std::string gen = std::to_string(generation);
    // Offsets are padded to 10 digits and generations to 5: offset 1234 gives "0000001234 00000 n
    // \n", 20 bytes including the two-character line end.
    return std::string(10 - digits.size(), '0') + digits + ' ' + std::string(5 - gen.size(), '0') + gen + ' ' + kind +
           " \n";
}

}  // namespace

PdfFile::PdfFile(Sink sink, int deflateLevel) : sink_(std::move(sink)), level_(deflateLevel) {
    // The comment's high bytes mark the file as binary for transfer programs.
    put("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n");
    // Started after the header is put, so the worker's first object follows the header.
    worker_ = std::thread([this] { work(); });
}

PdfFile::~PdfFile() {
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
        // Queued objects are discarded; an object already being written finishes before the worker
        // sees closing_.
        queue_.clear();
    }
    changed_.notify_all();
    worker_.join();
}

bool PdfFile::add(PdfObject object) {
    std::unique_lock lock(mutex_);
    // Waits for room in the queue, or gives up once writing has failed.
    changed_.wait(lock, [this] { return queue_.size() < kQueueDepth || failed_; });
    if (failed_) return false;
    queue_.push_back(std::move(object));
    changed_.notify_all();
    return true;
}

void PdfFile::work() {
    std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(libdeflate_alloc_compressor(level_));
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return closing_ || !queue_.empty(); });
        // Checked before the queue, so closing takes precedence over objects still waiting.
        if (closing_) return;
        PdfObject object = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        // Unlocked while compressing and writing, so add can keep queuing. busy_ tells finish that
        // an object is still being handled.
        lock.unlock();
        if (object.isStream && object.compress) object.stream = deflated(compressor.get(), object.stream);
        write(object);
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

void PdfFile::write(PdfObject& object) {
    if (failed_) return;
    // Objects can arrive out of number order, so the table grows to the highest number seen, with
    // gaps set to -1.
    if (offsets_.size() < std::size_t(object.number)) offsets_.resize(std::size_t(object.number), -1);
    offsets_[std::size_t(object.number - 1)] = written_;
    PdfBytes head;
    head.integer(object.number).raw(" 0 obj\n");
    if (!object.isStream) {
        head.raw(object.dictionary).raw("\nendobj\n");
        put(head.str());
        return;
    }
    // The length is the stream's size after compression.
    head.raw("<<").raw(object.dictionary).raw("/Length ").integer(std::int64_t(object.stream.size()));
    if (object.compress) head.raw("/Filter/FlateDecode");
    head.raw(">>\nstream\n");
    put(head.str());
    put(object.stream);
    put("\nendstream\nendobj\n");
}

bool PdfFile::put(const std::string& bytes) {
    if (failed_) return false;
    if (!sink_(bytes.data(), bytes.size())) {
        failed_ = true;
        return false;
    }
    // Only bytes the sink accepted are digested and counted, so written_ is always the offset of
    // the next byte.
    digest_.addData(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    written_ += (long long)bytes.size();
    return true;
}

bool PdfFile::finish(int root, int info) {
    std::unique_lock lock(mutex_);
    // Waits until everything queued has been written and the worker is idle, so its fields can be
    // read here.
    changed_.wait(lock, [this] { return (queue_.empty() && !busy_) || failed_; });
    // Every reserved number must have an offset; a -1 means an object was reserved but never
    // added.
    if (failed_ || offsets_.size() != std::size_t(count_)) return false;
    for (long long offset : offsets_)
        if (offset < 0) return false;
    const long long xref = written_;
    // The file's identity is a digest of its body, so equal documents get equal files.
    const std::string id = digest_.result().toHex().toUpper().toStdString();
    // Entry 0 is the head of the free list, with generation 65535. Size counts that entry, hence
    // count_ + 1.
    std::string table = "xref\n0 " + std::to_string(count_ + 1) + "\n" + xrefEntry(0, 65535, 'f');
    for (long long offset : offsets_) table += xrefEntry(offset, 0, 'n');
    PdfBytes trailer;
    trailer.raw("trailer\n<</Size ").integer(count_ + 1).raw("/Root ").reference(root).raw("/Info ").reference(info);
    trailer.raw("/ID[<").raw(id).raw("><").raw(id).raw(">]>>\nstartxref\n").integer(xref).raw("\n%%EOF\n");
    return put(table) && put(trailer.str());
}

}  // namespace brovik::reports
