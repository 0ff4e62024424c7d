/*
 * Command words are collected into a Credentials value by takeCredentialOption, one option per
 * call, and resolvePassword later turns that value into the password to use. Text from the command
 * line, file, environment or terminal passes refuseLineBreaks before it is returned or stored as a
 * user or password. Bytes read from a file, the environment or the terminal are decoded from the
 * locale's encoding first, so the check sees characters. Problems with the input are reported as
 * UsageError.
 */
#include "credentials.h"

#include "command_line.h"

#include "hostdb/demo_database.h"
#include "platform/files/bounded_read.h"
#include "platform/files/file_error.h"
#include "platform/os/terminal.h"
#include "session/locale_encoding.h"

#include <cerrno>
#include <ostream>

namespace r14::tool {

namespace {

using r14::session::fromLocaleEncoding;

// One line typed on the terminal, unechoed; nullopt at the end of input.
std::optional<QByteArray> readHiddenLine(const QString& user, std::ostream& prompt)
{
    QByteArray line;
    // Tells an empty line ended by Enter from input that closed before anything was typed.
    bool ended = false;
    {
        // Echo goes off before the prompt shows: what is typed after it is never echoed.
        r14::os::HiddenTerminalInput quiet;
        prompt << "Password for " << qPrintable(user) << ": " << std::flush;
        for (int c = quiet.readByte(); c >= 0; c = quiet.readByte()) {
            if (c == '\n') {
                ended = true;
                break;
            }
            line += char(c);
        }
    }
    // Written after the inner block, when the object that turned echo off has been destroyed.
    prompt << "\n" << std::flush; // the Enter that was not echoed
    // Enter alone gives an empty password, and "abc" followed by the end of input gives "abc".
    // Only an end with nothing typed counts as no answer.
    if (!ended && line.isEmpty())
        return std::nullopt;
    return line;
}

// Counted in bytes of the file, before decoding and without the line end.
constexpr qint64 kMaxPasswordLine = 4096;

QString firstLineOf(const QString& path)
{
    // A password is a short line: a file that does not end one soon (a wrong file) is refused
    // rather than read into memory whole, and a FIFO or a device such as /dev/zero is no
    // password file at all.
    r14::files::FileStart start;
    try {
        // The two extra bytes leave room for CR LF: a password of exactly 4096 bytes with its line
        // end takes 4098, so the LF is still within what is read.
        start = r14::files::readFileStart(path, kMaxPasswordLine + 2,
                                          QStringLiteral("the password file ") + path);
    } catch (const r14::files::FileError& e) {
        throw UsageError(e.message());
    }
    QByteArray line = start.bytes;
    const qsizetype end = line.indexOf('\n');
    // A line is complete at its LF, or at the end of a file that was read whole, so a file without
    // a final line end is accepted.
    const bool ended = end >= 0 || start.whole;
    if (end >= 0)
        line.truncate(end);
    // Done after the cut at LF, so that a CR LF file does not leave a CR in the password.
    if (line.endsWith('\r'))
        line.chop(1);
    // The size test is still needed when an LF was found: 4097 bytes and then LF fit in the 4098
    // read, but are one byte over the limit.
    if (!ended || line.size() > kMaxPasswordLine)
        throw UsageError(QStringLiteral("the password file %1 does not start with a line of at most %2 bytes")
                             .arg(path)
                             .arg(kMaxPasswordLine));
    return fromLocaleEncoding(line);
}

bool isDemoUser(const QString& user)
{
    // The comparison is case-sensitive, so another spelling of the demo user's name does not get
    // the demo password.
    return user == QLatin1String(r14::hostdb::kDemoUser);
}

} // namespace

UsageError::UsageError(const QString& message)
    : std::runtime_error(message.toStdString())
{
}

Credentials::Credentials()
    : user(QString::fromLatin1(r14::hostdb::kDemoUser))
{
}

QString lineBreakRefusal(const QString& option, const QString& value)
{
    // NUL is refused as well because the settings text is handed on as a bare char pointer,
    // without its length.
    for (const QChar c : value)
        if (c == u'\r' || c == u'\n' || c == u'\0')
            return QStringLiteral("%1 must not contain a line break").arg(option);
    return {};
}

void refuseLineBreaks(const QString& option, const QString& value)
{
    if (const QString refusal = lineBreakRefusal(option, value); !refusal.isEmpty())
        throw UsageError(refusal);
}

bool takeCredentialOption(const QStringList& args, qsizetype& i, Credentials& credentials)
{
    // The caller must pass an i that is inside args. When the word is not a credential option, i
    // and credentials are left unchanged, so the caller can try the word as something else.
    const QString& option = args.at(i);
    const bool user = option == QLatin1String("--user");
    const bool password = option == QLatin1String("--password");
    const bool file = option == QLatin1String("--password-file");
    if (!user && !password && !file)
        return false;
    if (i + 1 >= args.size())
        throw UsageError(user       ? QStringLiteral("--user needs a user name")
                         : password ? QStringLiteral("--password needs a password")
                                    : QStringLiteral("--password-file needs a file name"));
    // Moves i onto the value, so a caller's loop that then adds one lands on the next unread word.
    // A value is taken even if it looks like an option.
    const QString& value = args.at(++i);
    if (user) {
        refuseLineBreaks(option, value);
        credentials.user = value;
    } else if (password) {
        refuseLineBreaks(option, value);
        credentials.password = value;
    } else {
        credentials.passwordFile = fileNameArgument(option, value);
    }
    // Checked after every option taken, so the conflict is found whichever of the two comes first.
    // Repeating the same option just replaces its earlier value.
    if (credentials.password && !credentials.passwordFile.isEmpty())
        throw UsageError(QStringLiteral("give --password or --password-file, not both"));
    return true;
}

QString resolvePassword(const Credentials& credentials, std::ostream& prompt)
{
    // The optional keeps an explicitly empty --password apart from one not given; the empty one is
    // used as it is.
    if (credentials.password)
        return *credentials.password;
    QString password;
    if (!credentials.passwordFile.isEmpty()) {
        password = firstLineOf(credentials.passwordFile);
        // The line end is already gone, but a CR or NUL in the middle of the line can remain.
        refuseLineBreaks(QStringLiteral("the password file's first line"), password);
    } else if (qEnvironmentVariableIsSet("R14_PASSWORD")) {
        // A variable that is set but empty still ends the search here, with an empty password.
        password = fromLocaleEncoding(qgetenv("R14_PASSWORD"));
        refuseLineBreaks(QStringLiteral("R14_PASSWORD"), password);
    } else if (!isDemoUser(credentials.user) && r14::os::standardInputIsTerminal()) {
        const std::optional<QByteArray> typed = readHiddenLine(credentials.user, prompt);
        if (!typed)
            throw UsageError(QStringLiteral("no password was typed"));
        password = fromLocaleEncoding(*typed);
        refuseLineBreaks(QStringLiteral("the password"), password);
    } else if (isDemoUser(credentials.user)) {
        password = QString::fromLatin1(r14::hostdb::kDemoPassword);
    } else {
        throw UsageError(QStringLiteral("no password for user %1: give --password-file FILE or R14_PASSWORD, "
                                        "or run on a terminal to be asked")
                             .arg(credentials.user));
    }
    return password;
}

const char* credentialOptionsUsage()
{
    return "  --user NAME                database user (default: the demo user)\n"
           "  --password-file FILE       the password is the file's first line\n"
           "  --password PW              the password (visible to other users in ps;\n"
           "                             prefer --password-file or R14_PASSWORD)\n";
}

} // namespace r14::tool
