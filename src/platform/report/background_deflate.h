#pragma once
// Flate compression of PDF streams, through libdeflate: for the whole buffers a PDF writer
// holds it compresses about twice as fast as zlib at the same ratio, and page contents are
// most of a report's compression. BackgroundDeflate compresses on a thread of its own, in the
// order streams are handed in, so that a page's content is compressed while the next page is
// laid out and written. Its destructor finishes the jobs already handed in.

#include <QByteArray>

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

struct libdeflate_compressor;

namespace r14::report {

// A compressor at one level (libdeflate's 1-12; 6 is its default), kept for many streams:
// setting one up costs more than compressing a page.
class FlateCompressor
{
public:
    explicit FlateCompressor(int level);
    ~FlateCompressor();
    FlateCompressor(const FlateCompressor&) = delete;
    FlateCompressor& operator=(const FlateCompressor&) = delete;

    // The stream body as PDF's FlateDecode reads it (zlib data).
    QByteArray compress(const QByteArray& data);

private:
    libdeflate_compressor* m_compressor;
};

// One stream, without keeping a compressor.
QByteArray flateCompress(const QByteArray& data, int level);
// The data of a stream that flateCompress made of `size` bytes; throws std::runtime_error
// for anything else.
std::vector<char> flateDecompress(const QByteArray& compressed, size_t size);

class BackgroundDeflate
{
public:
    BackgroundDeflate();
    ~BackgroundDeflate();
    BackgroundDeflate(const BackgroundDeflate&) = delete;
    BackgroundDeflate& operator=(const BackgroundDeflate&) = delete;

    std::future<QByteArray> submit(QByteArray data, int level);

private:
    struct Job
    {
        QByteArray data;
        int level;
        std::promise<QByteArray> result;
    };
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    bool m_stopping = false;
    std::thread m_worker; // last: starts after the members it uses
};

} // namespace r14::report
