/*
 * Holds the process-wide switch that leaves captures off until set, and the sorting of held-back
 * text into claimed and passed lines.
 */
#include "platform/os/stderr_capture.h"

#include <atomic>

namespace r14::os {

namespace {
std::atomic<bool> g_allowed{false};
} // namespace

void StderrCapture::allowInThisProcess()
{
    g_allowed = true;
}

bool StderrCapture::allowed()
{
    return g_allowed;
}

StderrCapture::~StderrCapture()
{
    finish();
}

QByteArrayList StderrCapture::sortOut(const QByteArray& text, QByteArray& passed) const
{
    QByteArrayList claimed;
    for (const QByteArray& line : text.split('\n')) {
        // Text ending in a newline splits into a last empty piece; blank lines are dropped too.
        if (line.isEmpty())
            continue;
        if (m_isOwn(line))
            claimed << line;
        else
            passed += line + '\n';
    }
    return claimed;
}

} // namespace r14::os
