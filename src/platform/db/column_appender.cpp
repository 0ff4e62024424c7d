/*
 * Stores rows in columns through two batches used in turn: nextRow() fills one while run() appends
 * the other on the worker thread. Work passes between them through flags guarded by m_mutex, with
 * m_wake signalling in both directions. Each handover first waits until the thread is idle, so
 * rows keep their order and one piece of work is pending at a time. An exception on the thread is
 * kept in m_error and rethrown at the caller's next wait.
 */
#include "platform/db/column_appender.h"

#include <stdexcept>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace r14::db {

namespace {

// Hands the free pages of the C library's heaps back to the system.
void releaseFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace

ColumnAppender::ColumnAppender(std::vector<MemColumn>& columns)
    : m_columns(columns)
    , m_width(columns.size())
{
}

ColumnAppender::~ColumnAppender()
{
    if (!m_thread.joinable())
        return;
    {
        // Set under the lock so that the thread cannot miss it between testing its condition and
        // going to sleep. Work already running is completed first.
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

QVariant* ColumnAppender::nextRow()
{
    Batch& batch = m_batches[m_filling];
    if (batch.rows == kBatchRows) {
        // Reached first by the 1,025th call. handOver() leaves the other batch with zero rows, so
        // the recursion goes one level deep.
        handOver();
        return nextRow();
    }
    if (batch.values.empty())
        batch.values.resize(size_t(kBatchRows) * m_width);
    QVariant* row = batch.values.data() + size_t(batch.rows++) * m_width;
    for (size_t i = 0; i < m_width; ++i)
        row[i] = QVariant();
    return row;
}

void ColumnAppender::handOver()
{
    if (!m_thread.joinable())
        m_thread = std::thread(&ColumnAppender::run, this);
    // Once this returns the thread has finished with the other batch, which is why it may be
    // emptied and refilled below.
    waitForThread();
    {
        const std::lock_guard lock(m_mutex);
        m_pending = &m_batches[m_filling];
    }
    m_wake.notify_all();
    m_filling = 1 - m_filling;
    m_batches[m_filling].rows = 0;
}

void ColumnAppender::appendLoaded(std::vector<MemColumn> loaded)
{
    if (loaded.size() != m_width)
        throw std::invalid_argument("ColumnAppender::appendLoaded: another number of columns");
    Batch& filling = m_batches[m_filling];
    if (!m_thread.joinable()) {
        appendRows(filling);
        filling.rows = 0;
        appendColumns(loaded);
        return;
    }
    // Rows read before the loaded ones go first, even as a partial batch, and the wait below lets
    // them be appended before the columns are queued.
    if (filling.rows > 0)
        handOver();
    waitForThread();
    {
        const std::lock_guard lock(m_mutex);
        m_pendingColumns = std::move(loaded);
        m_columnsPending = true;
    }
    m_wake.notify_all();
}

void ColumnAppender::waitForThread()
{
    std::unique_lock lock(m_mutex);
    m_wake.wait(lock, [this] { return m_pending == nullptr && !m_columnsPending; });
    // Taking the exception out leaves m_error null, so one failure is thrown once.
    if (m_error)
        std::rethrow_exception(std::exchange(m_error, nullptr));
}

void ColumnAppender::finish()
{
    Batch& last = m_batches[m_filling];
    if (!m_thread.joinable()) {
        appendRows(last);
        last.rows = 0;
        finishColumns();
        return;
    }
    if (last.rows > 0)
        handOver();
    waitForThread();
    {
        const std::lock_guard lock(m_mutex);
        m_finishing = true;
    }
    m_wake.notify_all();
    std::unique_lock lock(m_mutex);
    m_wake.wait(lock, [this] { return !m_finishing; });
    if (m_error)
        std::rethrow_exception(std::exchange(m_error, nullptr));
}

void ColumnAppender::finishColumns()
{
    for (MemColumn& column : m_columns)
        column.finishLoading();
}

void ColumnAppender::appendRows(Batch& batch)
{
    // Column by column: each column's table of values stays in the cache for the whole batch.
    for (size_t c = 0; c < m_width; ++c) {
        MemColumn& column = m_columns[c];
        // Values lie row after row: with three columns, row 2 of column 1 is at 2 * 3 + 1 = 7.
        for (int r = 0; r < batch.rows; ++r)
            column.append(batch.values[size_t(r) * m_width + c]);
    }
}

void ColumnAppender::appendColumns(std::vector<MemColumn>& loaded)
{
    const bool large = m_width > 0 && loaded[0].size() >= kBatchRows;
    for (size_t c = 0; c < m_width; ++c) {
        m_columns[c].append(loaded[c]);
        loaded[c] = MemColumn();
    }
    // Columns loaded on another thread came from a heap of its own, which keeps what they
    // freed while this one goes on growing: given back, a 300,000-quarter report peaks about
    // 14 MB lower. It takes a few tens of milliseconds, here on the appending thread while the
    // caller reads on.
    if (large)
        releaseFreedMemory();
}

void ColumnAppender::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] {
            return m_stop || m_pending != nullptr || m_columnsPending || m_finishing;
        });
        if (m_stop)
            return;
        Batch* batch = m_pending;
        const bool columns = m_columnsPending;
        std::vector<MemColumn> loaded = std::exchange(m_pendingColumns, {});
        // Appending runs unlocked, so the caller can fill the other batch meanwhile. The pending
        // marks stay set until the work is done, which holds waitForThread() back from reusing
        // this one.
        lock.unlock();
        std::exception_ptr error;
        try {
            if (batch)
                appendRows(*batch);
            else if (columns)
                appendColumns(loaded);
            else
                finishColumns();
        } catch (...) {
            // An exception leaving the thread's function would end the process, so it travels to
            // the caller through m_error.
            error = std::current_exception();
        }
        lock.lock();
        m_error = error;
        if (batch)
            m_pending = nullptr;
        else if (columns)
            m_columnsPending = false;
        else
            m_finishing = false;
        m_wake.notify_all();
    }
}

} // namespace r14::db
