#pragma once
// The form a failure takes when it leaves an exported function. Inside, messages are Qt text
// (UTF-8 in what()); a host reads the message as it writes its settings text, in the locale's
// 8-bit encoding, and shows it in a message box or a log line, where a message that repeats a
// megabyte of a database name helps no one. So the host gets the text in the locale's
// encoding (characters it cannot hold as "?"), cut in the middle past kMaxHostMessage
// characters: the start says what failed, the end usually why.
//
// Where the system has structured exceptions (Windows) the failure leaves as one, with the
// message in UTF-16 and in the 8-bit encoding (platform/os/structured_exception.h), unless
// the host asked for C++ exceptions; elsewhere, and then, as a HostError.

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace r14::host {

inline constexpr qsizetype kMaxHostMessage = 1000;

// `message` cut as the host receives it.
QString hostText(const QString& message);
// The same in the locale's encoding.
QByteArray hostMessage(const QString& message);

// What a C++ host catches: what() is a message already cut and in the locale's encoding.
class HostError : public std::runtime_error
{
public:
    explicit HostError(const char* hostBytes)
        : std::runtime_error(hostBytes)
    {
    }
};

// Keeps `message` as the host will receive it, for the calling thread, until its next failure
// (or the library's unloading): a host reads the structured exception's texts after the raise.
void keepFailure(const QString& message);

// Leaves with the kept message, as a structured exception or a HostError. A structured
// exception runs no destructors on its way out, so the caller's frame and those between it and
// the host must hold no object that has one.
[[noreturn]] void raiseKeptFailure();

} // namespace r14::host
