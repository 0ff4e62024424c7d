#pragma once
// The database user of a command and its password, and where the password comes from.
//
// `--password PW` is visible to every user of the machine (ps, /proc), so there are quieter
// ways; the first that applies wins:
//   1. --password PW;
//   2. --password-file FILE: the file's first line (without its line end);
//   3. the environment variable R14_PASSWORD;
//   4. asked on the terminal, without echo, when standard input is one and the user is not
//      the demo user;
//   5. the demo password, for the demo user only.
// A user other than the demo user with none of these is a usage error.
//
// The values end up as lines of the host's settings text, so a user, password or database
// name holding a line break (or NUL) is refused: it would add a line of its own.

#include <QString>
#include <QStringList>

#include <iosfwd>
#include <optional>
#include <stdexcept>

namespace r14::tool {

// A problem with what the user gave the command (exit code 2).
class UsageError : public std::runtime_error
{
public:
    explicit UsageError(const QString& message);
};

struct Credentials
{
    QString user;
    std::optional<QString> password; // --password
    QString passwordFile;            // --password-file

    Credentials();
};

// Takes the credential option at args[i] (--user, --password, --password-file) and its value,
// moving i onto the value. False when args[i] is none of them. Throws UsageError for a
// missing value or one with a line break.
bool takeCredentialOption(const QStringList& args, qsizetype& i, Credentials& credentials);

// The password, from the first source above that applies; a prompt goes to `prompt`.
// Throws UsageError.
QString resolvePassword(const Credentials& credentials, std::ostream& prompt);

// "OPTION must not contain a line break" when `value` holds CR, LF or NUL, else empty; the
// second throws it as a UsageError.
QString lineBreakRefusal(const QString& option, const QString& value);
void refuseLineBreaks(const QString& option, const QString& value);

// The option summary of the credential options.
const char* credentialOptionsUsage();

} // namespace r14::tool
