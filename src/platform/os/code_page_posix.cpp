#include "platform/os/code_page.h"

#include "platform/text/secret_text.h"

#include <QList>
#include <QtEndian>

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <cstring>

namespace r14::os {

namespace {

constexpr const char* kUtf32 = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? "UTF-32LE" : "UTF-32BE";

// An iconv descriptor freed on every way out.
class Iconv
{
public:
    Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Iconv()
    {
        if (isValid())
            iconv_close(m_cd);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool isValid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts all of `in`; at a unit iconv cannot convert, appends `replacement`, skips
    // `skip` input bytes and goes on. The text may hold a password (the host's settings): the
    // room for it is made once (four bytes a byte is enough to decode any code page), and the
    // copies on the way are overwritten (secret_text.h).
    QByteArray convert(QByteArrayView in, QByteArrayView replacement, qsizetype skip) const
    {
        QByteArray out;
        out.reserve(in.size() * 4);
        QByteArray buffer(1024, Qt::Uninitialized);
        char* input = const_cast<char*>(in.data());
        size_t inputLeft = size_t(in.size());
        while (inputLeft > 0) {
            char* output = buffer.data();
            size_t outputLeft = size_t(buffer.size());
            const size_t result = iconv(m_cd, &input, &inputLeft, &output, &outputLeft);
            const int error = errno;
            out.append(buffer.constData(), output - buffer.constData());
            if (result != size_t(-1) || error == E2BIG)
                continue;
            out.append(replacement);
            const size_t n = qMin(size_t(skip), inputLeft);
            input += n;
            inputLeft -= n;
        }
        r14::text::wipe(buffer);
        return out;
    }

private:
    iconv_t m_cd;
};

} // namespace

QByteArray systemCodePage()
{
    const char* name = nl_langinfo(CODESET);
    if (!name || !*name || std::strcmp(name, "ANSI_X3.4-1968") == 0 || std::strcmp(name, "ASCII") == 0)
        return QByteArrayLiteral("UTF-8");
    return QByteArray(name);
}

std::optional<QString> decodeCodePage(QByteArrayView bytes, const char* codeset)
{
    const Iconv toUtf32(kUtf32, codeset);
    if (!toUtf32.isValid())
        return std::nullopt;
    const char32_t replacement = 0xFFFD;
    QByteArray ucs4 = toUtf32.convert(
        bytes, QByteArrayView(reinterpret_cast<const char*>(&replacement), sizeof replacement), 1);
    QString text = QString::fromUcs4(reinterpret_cast<const char32_t*>(ucs4.constData()), ucs4.size() / 4);
    r14::text::wipe(ucs4);
    return text;
}

std::optional<QByteArray> encodeCodePage(const QString& text, const char* codeset)
{
    const Iconv fromUtf32(codeset, kUtf32);
    if (!fromUtf32.isValid())
        return std::nullopt;
    const QList<uint> ucs4 = text.toUcs4();
    return fromUtf32.convert(
        QByteArrayView(reinterpret_cast<const char*>(ucs4.constData()), ucs4.size() * 4), "?", 4);
}

} // namespace r14::os
