#include "platform/os/stderr_capture.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace r14::os {

namespace {

void writeAll(int fd, const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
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
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // without a pipe the diagnostics go where they would have gone
    std::fflush(stderr);
    m_saved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (m_saved < 0 || ::dup2(fds[1], STDERR_FILENO) < 0) {
        if (m_saved >= 0)
            ::close(m_saved);
        m_saved = -1;
        ::close(fds[0]);
        ::close(fds[1]);
        return;
    }
    ::close(fds[1]);
    m_pipe = fds[0];
}

QByteArrayList StderrCapture::finish()
{
    QByteArrayList claimed;
    if (m_saved < 0)
        return claimed;
    std::fflush(stderr);
    ::dup2(m_saved, STDERR_FILENO); // closes the pipe's write end: the reads below end
    ::close(m_saved);
    m_saved = -1;
    QByteArray text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_pipe, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(buffer, n);
    }
    ::close(m_pipe);
    m_pipe = -1;
    QByteArray passed;
    claimed = sortOut(text, passed);
    writeAll(STDERR_FILENO, passed);
    return claimed;
}

} // namespace r14::os
