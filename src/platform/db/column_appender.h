#pragma once
// Appends rows to a dataset's columns on a thread of its own, a batch of rows at a time, while
// the caller reads the next rows from the database: storing a value (finding an equal one in
// the column's table) took about two fifths of loading a large result, and the machine's
// second core sat idle meanwhile.
//
// The caller fills each row in place (nextRow() gives room for one), then calls finish(): when
// it returns, every row is in the columns, in order, and their loading is finished
// (MemColumn::finishLoading) on the thread that appended them, whose memory their tables came
// from: done on the caller's thread, the columns' final copies came from another heap while
// the first still held the growth room, and a 300,000-quarter report peaked 14 MB (CSV) and
// 57 MB (PDF) higher.
// A result of less than one batch is appended on the caller's thread and starts no thread. The columns must not be touched
// between the first nextRow() and finish(); after an exception from either the columns hold
// an unknown part of the rows, and the caller drops them.
//
// Rows another thread loaded into columns of their own join the same way (appendLoaded), in
// their place among the rows, their values found among those appended before.
//
//   ColumnAppender appender(columns);
//   while (more) read(appender.nextRow());
//   appender.appendLoaded(std::move(loadedElsewhere));
//   while (more) read(appender.nextRow());
//   appender.finish();

#include "platform/db/mem_column.h"

#include <QVariant>

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace r14::db {

class ColumnAppender
{
public:
    explicit ColumnAppender(std::vector<MemColumn>& columns);
    // Stops the thread; rows not yet appended are dropped.
    ~ColumnAppender();
    ColumnAppender(const ColumnAppender&) = delete;
    ColumnAppender& operator=(const ColumnAppender&) = delete;

    // Room for the next row's values, one a column, all null; valid until the next call.
    QVariant* nextRow();
    // Appends the rows of loaded columns, one for each of these columns, after the rows before;
    // the columns are freed once appended. Returns at once when the thread runs.
    void appendLoaded(std::vector<MemColumn> loaded);
    void finish();

    static constexpr int kBatchRows = 1024;

private:
    struct Batch
    {
        std::vector<QVariant> values;
        int rows = 0;
    };

    void handOver(); // the filling batch goes to the thread; the caller fills the other one
    void waitForThread();
    void appendRows(Batch& batch);
    void appendColumns(std::vector<MemColumn>& loaded);
    void finishColumns();
    void run();

    std::vector<MemColumn>& m_columns;
    const size_t m_width;
    Batch m_batches[2];
    int m_filling = 0;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    Batch* m_pending = nullptr; // handed over, not yet appended
    std::vector<MemColumn> m_pendingColumns; // handed over (m_columnsPending), not yet appended
    bool m_columnsPending = false;
    bool m_finishing = false;   // finishColumns() asked of the thread, not yet done
    bool m_stop = false;
    std::exception_ptr m_error;
    std::thread m_thread;
};

} // namespace r14::db
