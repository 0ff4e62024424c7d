#pragma once
// Flate compression of PDF streams on a thread of its own, in the order they are handed in,
// so that a page's content is compressed while the next page is laid out and written.
// The destructor finishes the jobs already handed in.

#include <QByteArray>

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

namespace r14::report {

// The stream body as PDF's FlateDecode reads it (zlib data, without Qt's length prefix).
QByteArray flateCompress(const QByteArray& data, int level);

class BackgroundDeflate
{
public:
    BackgroundDeflate();
    ~BackgroundDeflate();
    BackgroundDeflate(const BackgroundDeflate&) = delete;
    BackgroundDeflate& operator=(const BackgroundDeflate&) = delete;

    std::future<QByteArray> submit(QByteArray data, int level);

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::packaged_task<QByteArray()>> m_jobs;
    bool m_stopping = false;
    std::thread m_worker; // last: starts after the members it uses
};

} // namespace r14::report
