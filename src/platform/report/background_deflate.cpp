#include "platform/report/background_deflate.h"

namespace r14::report {

QByteArray flateCompress(const QByteArray& data, int level)
{
    return qCompress(data, level).mid(4); // qCompress prefixes the uncompressed length
}

BackgroundDeflate::BackgroundDeflate()
    : m_worker([this] { run(); })
{
}

BackgroundDeflate::~BackgroundDeflate()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_worker.join();
}

std::future<QByteArray> BackgroundDeflate::submit(QByteArray data, int level)
{
    std::packaged_task<QByteArray()> job([data = std::move(data), level] { return flateCompress(data, level); });
    std::future<QByteArray> result = job.get_future();
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
    return result;
}

void BackgroundDeflate::run()
{
    for (;;) {
        std::packaged_task<QByteArray()> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_jobs.empty())
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        job();
    }
}

} // namespace r14::report
