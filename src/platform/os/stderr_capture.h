#pragma once
// Keeps a C library's own diagnostics off the process's standard error while it runs: from
// construction to finish() (or destruction) whatever is written to standard error is held
// back; finish() puts the standard error back and passes on every line that `isOwn` does not
// claim (another thread's output), and returns the claimed ones for the caller to word itself.
// Lines past what a pipe holds (64 KiB) are lost. Meant for short calls: the whole process's
// standard error is redirected meanwhile, so only a program that owns its process turns it on
// (allowInThisProcess); inside a host's process the capture does nothing and the host's standard
// error is left alone.
//
//     r14::os::StderrCapture capture([](const QByteArray& line) { return line.startsWith("[ERROR]"); });
//     const lxw_error error = workbook_close(book);
//     const QByteArrayList said = capture.finish();

#include <QByteArray>
#include <QByteArrayList>

#include <functional>

namespace r14::os {

class StderrCapture
{
public:
    using Claims = std::function<bool(const QByteArray& line)>;
    // Called once by a program's main(); until then every capture leaves standard error as it is.
    static void allowInThisProcess();

    explicit StderrCapture(Claims isOwn);
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    QByteArrayList finish();

private:
    static bool allowed();

    // Splits what was held back into the lines `isOwn` claims (returned) and the rest
    // (`passed`, one line each), on either system.
    QByteArrayList sortOut(const QByteArray& text, QByteArray& passed) const;

    Claims m_isOwn;
    int m_saved = -1; // the standard error being held back
    int m_pipe = -1;  // the read end of what was written meanwhile
};

} // namespace r14::os
