#include "platform/os/stderr_capture.h"

#include <cstdio>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace r14::os {

namespace {

constexpr int kStderr = 2;
constexpr unsigned kPipeSize = 64 * 1024;

void writeAll(int fd, const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const int n = ::_write(fd, p, unsigned(left));
        if (n <= 0)
            return; // standard error is gone; nothing better to do with its text
        p += n;
        left -= n;
    }
}

} // namespace

StderrCapture::StderrCapture(Claims isOwn)
    : m_isOwn(std::move(isOwn))
{
    if (!allowed())
        return;
    int fds[2];
    if (::_pipe(fds, kPipeSize, _O_BINARY | _O_NOINHERIT) != 0)
        return; // without a pipe the diagnostics go where they would have gone
    // A full pipe must lose what is written past it, as on POSIX, not stop the writer.
    DWORD mode = PIPE_READMODE_BYTE | PIPE_NOWAIT;
    SetNamedPipeHandleState(reinterpret_cast<HANDLE>(::_get_osfhandle(fds[1])), &mode, nullptr, nullptr);
    std::fflush(stderr);
    m_saved = ::_dup(kStderr);
    if (m_saved < 0 || ::_dup2(fds[1], kStderr) < 0) {
        if (m_saved >= 0)
            ::_close(m_saved);
        m_saved = -1;
        ::_close(fds[0]);
        ::_close(fds[1]);
        return;
    }
    ::_close(fds[1]);
    m_pipe = fds[0];
}

QByteArrayList StderrCapture::finish()
{
    QByteArrayList claimed;
    if (m_saved < 0)
        return claimed;
    std::fflush(stderr);
    ::_dup2(m_saved, kStderr); // closes the pipe's last write end: the reads below end
    ::_close(m_saved);
    m_saved = -1;
    QByteArray text;
    char buffer[4096];
    for (;;) {
        const int n = ::_read(m_pipe, buffer, sizeof buffer);
        if (n <= 0)
            break;
        text.append(buffer, n);
    }
    ::_close(m_pipe);
    m_pipe = -1;
    QByteArray passed;
    claimed = sortOut(text, passed);
    writeAll(kStderr, passed);
    return claimed;
}

} // namespace r14::os
