#pragma once
// The libxlsxwriter calls that fill a workbook's sheets, run in order on a thread of their
// own: formatting each row's XML and writing it out goes on while the caller reads and
// shapes the next rows.
//
// Calls travel in batches; at most a few are in flight, so memory stays flat and a caller
// far ahead waits. A call that fails drops the ones after it; its error is kept for the
// caller to raise (push() reports it when it sends a batch off, drain() before anything that
// touches the workbook itself). The destructor drops the calls not yet run and joins the
// thread.

#include <QString>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

struct lxw_format;
struct lxw_worksheet;

namespace r14::sheet {

struct SheetCall
{
    enum class Kind : std::uint8_t { OutlineLevel, Text, Number, Formula, FreezeRows, Autofilter };
    SheetCall(Kind kind, lxw_worksheet* sheet, lxw_format* format = nullptr)
        : kind(kind)
        , sheet(sheet)
        , format(format)
    {
    }
    Kind kind;
    lxw_worksheet* sheet;
    lxw_format* format = nullptr;
    std::uint32_t row = 0;
    std::uint16_t column = 0;
    std::uint32_t lastRow = 0;     // Autofilter
    std::uint16_t lastColumn = 0;  // Autofilter
    int level = 0;                 // OutlineLevel
    double number = 0;             // Number; a Formula's value as computed
    QString text;                  // Text; Formula
    const char* what = "";         // what a failure says was being written
};

// The first call that failed: libxlsxwriter's error and what was being written; or, when the
// library's write to a sheet's row file failed (a full disk, a file-size limit), the system's
// error (errno) of that write.
struct SheetCallFailure
{
    int error;
    const char* what;
    int systemError = 0;
};

class SheetWriterThread
{
public:
    SheetWriterThread();
    ~SheetWriterThread();
    SheetWriterThread(const SheetWriterThread&) = delete;
    SheetWriterThread& operator=(const SheetWriterThread&) = delete;

    // The first failure so far when this call sent a batch off (the only time it looks).
    std::optional<SheetCallFailure> push(SheetCall&& call);
    // Waits until every call pushed has run; the first failure, if any.
    std::optional<SheetCallFailure> drain();

private:
    using Batch = std::vector<SheetCall>;
    std::optional<SheetCallFailure> handOff();
    void run();
    static void perform(const SheetCall& call, std::optional<SheetCallFailure>& failure);

    Batch m_filling;
    std::mutex m_mutex;
    std::condition_variable m_wake;  // the thread: a batch came, or stop
    std::condition_variable m_done;  // the caller: room in the queue, or all done
    std::deque<Batch> m_queue;
    bool m_busy = false;
    bool m_stopping = false;
    std::optional<SheetCallFailure> m_failure;
    std::thread m_worker; // last: starts after the members it uses
};

} // namespace r14::sheet
