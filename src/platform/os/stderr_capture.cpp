#include "platform/os/stderr_capture.h"

namespace r14::os {

StderrCapture::~StderrCapture()
{
    finish();
}

QByteArrayList StderrCapture::sortOut(const QByteArray& text, QByteArray& passed) const
{
    QByteArrayList claimed;
    for (const QByteArray& line : text.split('\n')) {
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
