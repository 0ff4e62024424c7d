#pragma once
// The form a failure takes when it leaves an exported function. Inside, messages are Qt text
// (UTF-8 in what()); a host reads what() as it writes its settings text, in the locale's 8-bit
// encoding, and shows it in a message box or a log line, where a message that repeats a
// megabyte of a database name helps no one. So the host gets the text in the locale's
// encoding (characters it cannot hold as "?"), cut in the middle past kMaxHostMessage
// characters: the start says what failed, the end usually why.

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace r14::host {

inline constexpr qsizetype kMaxHostMessage = 1000;

// `message` as the host receives it.
QByteArray hostMessage(const QString& message);

class HostError : public std::runtime_error
{
public:
    explicit HostError(const QString& message)
        : std::runtime_error(hostMessage(message).toStdString())
    {
    }
};

} // namespace r14::host
