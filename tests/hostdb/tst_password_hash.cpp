// Password hashes of the embedded host database: the derivation against published PBKDF2 test
// vectors, and hashes already stored in existing database files, which must keep verifying.
#include "hostdb/password_hash.h"

#include <gtest/gtest.h>

using namespace r14::hostdb;

namespace {

// One row of the parameterised test. keyHex carries both the expected bytes and the length to ask
// for, so the two cannot disagree: 128 hex digits ask for 64 bytes, which is two SHA-256 blocks of
// 32.
struct Vector
{
    QByteArray password;
    QByteArray salt;
    int iterations;
    const char* keyHex;
};

class Pbkdf2Vectors : public ::testing::TestWithParam<Vector>
{};

TEST_P(Pbkdf2Vectors, DerivesThePublishedKey)
{
    const Vector& v = GetParam();
    const QByteArray expected = QByteArray::fromHex(v.keyHex);
    // The key length comes from the expected value: the 80-digit key asks for 40 bytes, one whole
    // block and 8 bytes of the second. Both sides are compared as hex so that a failure prints
    // readable text.
    EXPECT_EQ(pbkdf2Sha256(v.password, v.salt, v.iterations, int(expected.size())).toHex(),
              expected.toHex());
}

// RFC 7914 section 11, and the PBKDF2-HMAC-SHA-256 counterparts of RFC 6070's cases: several
// blocks, a key that ends inside a block, NUL bytes in password and salt.
INSTANTIATE_TEST_SUITE_P(
    Published, Pbkdf2Vectors,
    ::testing::Values(
        Vector{"passwd", "salt", 1,
               "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
               "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
        Vector{"Password", "NaCl", 80000,
               "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
               "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d"},
        Vector{"password", "salt", 2, "ae47278a53b4057655595c429dcdabb20d3bd8ece4dcaa1d80193424c1e15c69"},
        Vector{"password", "salt", 4096, "c5e99f135ad1f1ab1a7a8b1647f2e6c444cbc2788dc83cdd2b05aa5405d79f43"},
        Vector{"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
               "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9"},
        Vector{QByteArray("pass\0word", 9), QByteArray("sa\0lt", 5), 4096,
               "89b69d0516f829893c696226650a8687"}));

// Written by the library's earlier, hand-made derivation: files created by it stay valid.
const char* const kStoredPassword = "Açougue-São João 14";
// Four fields separated by $: scheme, iteration count, salt and key, the last two in Base64. The
// 20 salt characters decode to 15 bytes and the 44 key characters to 32.
const QLatin1String kStoredHash("pbkdf2-sha256$20000$AAF/gP8gcjE0IHNhbHQh$QFU18gpHzuoQV9Evi/oOqFZdyyw550IVnZKlqRQAnqE=");

TEST(PasswordHash, HashesAlreadyStoredKeepVerifying)
{
    const QString password = QString::fromUtf8(kStoredPassword);
    EXPECT_TRUE(verifyPassword(password, kStoredHash));
    EXPECT_FALSE(verifyPassword(password.toUpper(), kStoredHash));
    EXPECT_FALSE(verifyPassword(password.left(password.size() - 1), kStoredHash));
    // The salt is passed with its length because it starts with a NUL byte, which would end a
    // plain C string at once. No iteration count is passed, so the function's own count must give
    // the 20000 of the stored text.
    EXPECT_EQ(hashPasswordWithSalt(password, QByteArray("\x00\x01\x7f\x80\xff r14 salt!", 15)),
              QString(kStoredHash));
}

TEST(PasswordHash, FreshHashesHaveTheirOwnSaltAndVerify)
{
    const QString first = hashPassword(QStringLiteral("segredo"), 1000);
    const QString second = hashPassword(QStringLiteral("segredo"), 1000);
    // Password and count are equal in both calls, so only a different salt can make the two texts
    // differ.
    EXPECT_NE(first, second);
    for (const QString& hash : {first, second}) {
        EXPECT_TRUE(hash.startsWith(QLatin1String("pbkdf2-sha256$1000$")));
        // Section 2, counted from 0, is the salt field; it must decode to 16 bytes, one more than
        // the stored sample's salt has.
        EXPECT_EQ(QByteArray::fromBase64(hash.section(QLatin1Char('$'), 2, 2).toLatin1()).size(), 16);
        EXPECT_TRUE(verifyPassword(QStringLiteral("segredo"), hash));
        EXPECT_FALSE(verifyPassword(QStringLiteral("Segredo"), hash));
    }
}

TEST(PasswordHash, MalformedStoredHashesNeverVerify)
{
    const QString password = QString::fromUtf8(kStoredPassword);
    const QString good(kStoredHash);
    const QString salt = good.section(QLatin1Char('$'), 2, 2);
    const QString key = good.section(QLatin1Char('$'), 3, 3);
    // Each text departs from the good hash in its scheme, count, salt, key or number of fields and
    // takes the rest from it. The shortened key, 20 characters, still decodes, but to 15 bytes
    // instead of 32.
    const QString malformed[] = {
        QString(),
        QStringLiteral("pbkdf2-sha1$20000$") + salt + u'$' + key,
        QStringLiteral("pbkdf2-sha256$0$") + salt + u'$' + key,
        QStringLiteral("pbkdf2-sha256$-1$") + salt + u'$' + key,
        QStringLiteral("pbkdf2-sha256$x$") + salt + u'$' + key,
        QStringLiteral("pbkdf2-sha256$99999999$") + salt + u'$' + key,
        QStringLiteral("pbkdf2-sha256$20000$$") + key,
        QStringLiteral("pbkdf2-sha256$20000$") + salt + u'$' + key.left(20),
        QStringLiteral("pbkdf2-sha256$20000$") + salt,
        good + QStringLiteral("$extra"),
    };
    for (const QString& hash : malformed)
        EXPECT_FALSE(verifyPassword(password, hash)) << hash.toStdString();
}

} // namespace
