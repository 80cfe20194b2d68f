#pragma once

#include <QCryptographicHash>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace brovik::reports {

// One indirect object: its dictionary and, for a stream, the stream's bytes before
// compression. A stream's dictionary gets its /Length (and /Filter) when written.
struct PdfObject {
    int number = 0;
    std::string dictionary;
    std::string stream;
    bool isStream = false;
    bool compress = true;
};

// The body, cross-reference table and trailer of a PDF 1.7 file, handed to `sink` in
// order. Objects are compressed and written on a thread of their own, in the order they
// were added, while the caller builds the next ones; at most a few wait in between.
class PdfFile {
public:
    using Sink = std::function<bool(const char* data, std::size_t size)>;

    PdfFile(Sink sink, int deflateLevel);
    ~PdfFile();
    PdfFile(const PdfFile&) = delete;
    PdfFile& operator=(const PdfFile&) = delete;

    // A number for an object written later; numbers follow the order they are asked for.
    int reserve() { return ++count_; }
    // Queues an object; false once writing has failed.
    bool add(PdfObject object);
    // Writes the cross-reference table and trailer after every queued object; false when
    // any write failed or an object was reserved but never added.
    bool finish(int root, int info);

private:
    void work();
    void write(PdfObject& object);
    bool put(const std::string& bytes);

    Sink sink_;
    int level_;
    int count_ = 0;
    std::vector<long long> offsets_ = {};  // by object number - 1; -1 until written (worker's own)
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<PdfObject> queue_;
    bool closing_ = false;
    bool busy_ = false;
    std::atomic<bool> failed_ = false;
    long long written_ = 0;
    QCryptographicHash digest_{QCryptographicHash::Md5};
    std::thread worker_;
};

}  // namespace brovik::reports
