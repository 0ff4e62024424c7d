#include "platform/sheet/sheet_writer_thread.h"

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>

namespace r14::sheet {

namespace {

// Calls per batch, and batches queued before the caller waits: a few hundred rows a batch,
// about three megabytes in all, and enough slack that neither thread waits on the other's
// every step.
constexpr std::size_t kBatchCalls = 4096;
constexpr std::size_t kQueuedBatches = 8;

} // namespace

// The worker starts before the constructor's body runs, so the members run() uses must be declared
// before m_worker.
SheetWriterThread::SheetWriterThread()
    : m_worker([this] { run(); })
{
    m_filling.reserve(kBatchCalls);
}

// Stops without finishing: queued and half-filled batches are dropped, and just the batch in
// progress is completed. Call drain() first if the calls must reach the sheet.
SheetWriterThread::~SheetWriterThread()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_queue.clear();
    }
    m_wake.notify_one();
    m_worker.join();
}

std::optional<SheetCallFailure> SheetWriterThread::push(SheetCall&& call)
{
    m_filling.push_back(std::move(call));
    if (m_filling.size() < kBatchCalls)
        return std::nullopt;
    return handOff();
}

std::optional<SheetCallFailure> SheetWriterThread::handOff()
{
    std::optional<SheetCallFailure> failure;
    if (m_filling.empty())
        return failure;
    {
        std::unique_lock lock(m_mutex);
        // Holds the caller back while 8 batches are waiting, which bounds the memory used.
        m_done.wait(lock, [this] { return m_queue.size() < kQueuedBatches; });
        m_queue.push_back(std::move(m_filling));
        failure = m_failure;
    }
    m_wake.notify_one();
    // A moved-from batch has no guaranteed content, so filling restarts with a new one.
    m_filling = Batch();
    m_filling.reserve(kBatchCalls);
    return failure;
}

std::optional<SheetCallFailure> SheetWriterThread::drain()
{
    handOff();
    std::unique_lock lock(m_mutex);
    // An empty queue is not enough: the worker takes a batch out before performing it, and m_busy
    // covers that time.
    m_done.wait(lock, [this] { return m_queue.empty() && !m_busy; });
    return m_failure;
}

void SheetWriterThread::run()
{
    std::optional<SheetCallFailure> failure;
    for (;;) {
        Batch batch;
        {
            std::unique_lock lock(m_mutex);
            // Published under the same lock that clears m_busy, so a drain() that finds the worker
            // idle also sees the failure. The first failure is kept.
            if (failure && !m_failure)
                m_failure = failure;
            m_busy = false;
            m_done.notify_all();
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_stopping)
                return;
            batch = std::move(m_queue.front());
            m_queue.pop_front();
            m_busy = true;
        }
        m_done.notify_all(); // room for the next batch
        // Batches are still taken out after a failure; otherwise the queue would stay full and
        // handOff() would wait forever.
        if (failure)
            continue; // the workbook is lost; the calls after a failure are dropped
        for (const SheetCall& call : batch) {
            try {
                perform(call, failure);
            } catch (...) {
                // Nothing may leave this thread: a text that could not be converted fails the
                // workbook like any failed call.
                failure = SheetCallFailure{int(LXW_ERROR_MEMORY_MALLOC_FAILED), call.what};
            }
            if (failure)
                break;
        }
    }
}

void SheetWriterThread::perform(const SheetCall& call, std::optional<SheetCallFailure>& failure)
{
    lxw_error error = LXW_NO_ERROR;
    errno = 0;
    switch (call.kind) {
    case SheetCall::Kind::OutlineLevel: {
        lxw_row_col_options options{};
        options.level = uint8_t(call.level);
        error = worksheet_set_row_opt(call.sheet, lxw_row_t(call.row), LXW_DEF_ROW_HEIGHT, nullptr, &options);
        break;
    }
    case SheetCall::Kind::Text:
        error = worksheet_write_string(call.sheet, lxw_row_t(call.row), lxw_col_t(call.column),
                                       call.text.toUtf8().constData(), call.format);
        break;
    case SheetCall::Kind::Number:
        error = worksheet_write_number(call.sheet, lxw_row_t(call.row), lxw_col_t(call.column), call.number,
                                       call.format);
        break;
    case SheetCall::Kind::Formula:
        error = worksheet_write_formula_num(call.sheet, lxw_row_t(call.row), lxw_col_t(call.column),
                                            call.text.toUtf8().constData(), call.format, call.number);
        break;
    case SheetCall::Kind::FreezeRows:
        worksheet_freeze_panes(call.sheet, lxw_row_t(call.row), 0);
        break;
    case SheetCall::Kind::Autofilter:
        error = worksheet_autofilter(call.sheet, lxw_row_t(call.row), lxw_col_t(call.column),
                                     lxw_row_t(call.lastRow), lxw_col_t(call.lastColumn));
        break;
    }
    if (error != LXW_NO_ERROR) {
        failure = SheetCallFailure{int(error), call.what};
        return;
    }
    // The library writes each finished row to its row file and never looks whether the write
    // took: a full disk would leave a sheet with rows missing. The stream keeps the failure.
    if (FILE* rows = call.sheet->optimize_tmpfile; rows && std::ferror(rows))
        failure = SheetCallFailure{int(LXW_ERROR_CREATING_TMPFILE), "row file", errno != 0 ? errno : EIO};
}

} // namespace r14::sheet
