/*
 * Turns passwords into self-describing text hashes and checks passwords against them. Hashing
 * derives a key from the password and a salt, then stores scheme, iteration count, salt and key as
 * four fields split by '$'. Verifying reads the salt and count back from that text, derives again
 * and compares, so hashes with different counts can coexist.
 */
#include "hostdb/password_hash.h"

#include "hostdb/sqlite_util.h"
#include "platform/text/secret_text.h"

#include <QScopeGuard>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace r14::hostdb {

namespace {

constexpr int kDigest = 32;  // SHA-256 digest size, the stored key's length
constexpr int kSaltBytes = 16;
const QLatin1String kScheme("pbkdf2-sha256");

const unsigned char* bytes(const QByteArray& data)
{
    return reinterpret_cast<const unsigned char*>(data.constData());
}

} // namespace

QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations,
                        int keyLength)
{
    QByteArray key(keyLength, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()), bytes(salt), int(salt.size()),
                          iterations, EVP_sha256(), keyLength,
                          reinterpret_cast<unsigned char*>(key.data())) != 1)
        throw HostDbError(QStringLiteral("Cannot derive the password hash"));
    return key;
}

QString hashPasswordWithSalt(const QString& password, const QByteArray& salt, int iterations)
{
    QByteArray utf8 = password.toUtf8();
    // Wipes the UTF-8 copy on every exit, including a throw from the derivation; the caller's
    // QString is left alone.
    const auto wipeUtf8 = qScopeGuard([&] { r14::text::wipe(utf8); });
    const QByteArray key = pbkdf2Sha256(utf8, salt, iterations, kDigest);
    // Base64 never contains '$', so verifyPassword's split gets exactly four parts back.
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kScheme)
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(key.toBase64()));
}

QString hashPassword(const QString& password, int iterations)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltBytes) != 1)
        throw HostDbError(QStringLiteral("Cannot draw a random salt for the password hash"));
    return hashPasswordWithSalt(password, salt, iterations);
}

// A malformed hash, even an empty one, gives false; only a failed derivation throws.
bool verifyPassword(const QString& password, const QString& storedHash)
{
    const QStringList parts = storedHash.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    // Counts passed to hashPassword must stay within this range too, or the resulting hash never
    // verifies.
    if (!ok || iterations < 1 || iterations > 10'000'000)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    // fromBase64 skips invalid characters by default, so damaged text shows up here as a wrong
    // length.
    if (salt.isEmpty() || expected.size() != kDigest)
        return false;
    QByteArray utf8 = password.toUtf8();
    const auto wipeUtf8 = qScopeGuard([&] { r14::text::wipe(utf8); });
    const QByteArray derived = pbkdf2Sha256(utf8, salt, iterations, kDigest);
    // Takes the same time wherever the bytes differ; both buffers hold kDigest bytes by now.
    return CRYPTO_memcmp(derived.constData(), expected.constData(), kDigest) == 0;
}

} // namespace r14::hostdb
