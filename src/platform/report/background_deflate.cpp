/*
 * Compresses and restores zlib streams, either at once in the calling thread or queued on a worker
 * thread. submit() puts a job in the deque and returns a future; run() takes jobs from the front
 * and fulfils their promises with the bytes or the exception. The mutex guards the deque and the
 * stop flag, while compression itself runs unlocked.
 */
#include "platform/report/background_deflate.h"

#include <libdeflate.h>

#include <map>
#include <memory>
#include <new>
#include <stdexcept>

namespace r14::report {

FlateCompressor::FlateCompressor(int level)
    : m_compressor(libdeflate_alloc_compressor(level))
{
    if (!m_compressor)
        throw std::bad_alloc();
}

FlateCompressor::~FlateCompressor()
{
    libdeflate_free_compressor(m_compressor);
}

QByteArray FlateCompressor::compress(const QByteArray& data)
{
    // The bound is the largest size the compressed data can take, so one call is enough; the
    // unused rest is cut off below.
    QByteArray out(qsizetype(libdeflate_zlib_compress_bound(m_compressor, size_t(data.size()))), Qt::Uninitialized);
    const size_t written = libdeflate_zlib_compress(m_compressor, data.constData(), size_t(data.size()), out.data(),
                                                    size_t(out.size()));
    if (written == 0) // cannot happen with the bound's room; never write a cut stream
        throw std::runtime_error("cannot compress a PDF stream");
    out.truncate(qsizetype(written));
    return out;
}

QByteArray flateCompress(const QByteArray& data, int level)
{
    return FlateCompressor(level).compress(data);
}

std::vector<char> flateDecompress(const QByteArray& compressed, size_t size)
{
    std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> decompressor(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    if (!decompressor)
        throw std::bad_alloc();
    std::vector<char> out(size);
    size_t written = 0;
    // A stream that unpacks to fewer bytes than expected still counts as a success when the
    // written size is asked for, hence the separate check of the size.
    if (libdeflate_zlib_decompress(decompressor.get(), compressed.constData(), size_t(compressed.size()), out.data(),
                                   size, &written)
            != LIBDEFLATE_SUCCESS
        || written != size)
        throw std::runtime_error("damaged compressed data");
    return out;
}

BackgroundDeflate::BackgroundDeflate()
    : m_worker([this] { run(); })
{
}

BackgroundDeflate::~BackgroundDeflate()
{
    {
        // Set under the lock, so the worker cannot check the flag, miss the change and then sleep
        // through the notification.
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_worker.join();
}

std::future<QByteArray> BackgroundDeflate::submit(QByteArray data, int level)
{
    Job job{std::move(data), level, {}};
    // The future is taken before the job moves into the queue, since the worker may finish the job
    // before submit() returns.
    std::future<QByteArray> result = job.result.get_future();
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
    return result;
}

void BackgroundDeflate::run()
{
    // One compressor per level, made at the first job that needs it and reused after that. Only
    // this thread touches them, so they need no lock.
    std::map<int, FlateCompressor> compressors; // owned by this thread, freed when it ends
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            // The wait ends with an empty queue only when stopping, so jobs still queued at that
            // point are done before the thread ends.
            if (m_jobs.empty())
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        try {
            // The level is both the key and the constructor's argument; the compressor is built
            // inside the map because it cannot be copied. If that throws, the exception reaches
            // the caller through the future.
            auto it = compressors.try_emplace(job.level, job.level).first;
            job.result.set_value(it->second.compress(job.data));
        } catch (...) {
            job.result.set_exception(std::current_exception());
        }
    }
}

} // namespace r14::report
