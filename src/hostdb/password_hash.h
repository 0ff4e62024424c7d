#pragma once
// Salted password hashes for the embedded host database's logon and role tables.
//
// Format: "pbkdf2-sha256$<iterations>$<salt, base64>$<derived key, base64>" (PBKDF2 with
// HMAC-SHA-256, 32-byte key, 16-byte salt). The iteration count travels with the hash, so stored
// hashes stay valid when the default changes. Verification compares in constant time. The
// derivation, the salt and the comparison are OpenSSL's; a failure there throws HostDbError.

#include <QByteArray>
#include <QString>

namespace r14::hostdb {

inline constexpr int kDefaultPasswordIterations = 20000;

// Hash with a fresh random salt.
QString hashPassword(const QString& password, int iterations = kDefaultPasswordIterations);
// Hash with a given salt: the demo generator derives its salts from the seed so that the same
// seed gives the same file.
QString hashPasswordWithSalt(const QString& password, const QByteArray& salt,
                             int iterations = kDefaultPasswordIterations);
// False for a wrong password and for a malformed stored hash.
bool verifyPassword(const QString& password, const QString& storedHash);

// RFC 8018 PBKDF2 with HMAC-SHA-256; iterations and keyLength at least 1.
QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations,
                        int keyLength);

} // namespace r14::hostdb
