#pragma once

#include <QByteArray>

namespace zevaro::jet {

// The key SQLCipher derives from a password and a file's salt (PBKDF2 with
// HMAC-SHA1, 64000 rounds, 32 bytes: its default file format). The engine
// derives it itself and keeps it per password and salt for the process, so
// that a file is opened with the raw key and a second file with the same salt
// (a copy) costs no second derivation.
QByteArray deriveSqlCipherKey(const QByteArray& password, const QByteArray& salt);

// PBKDF2 (RFC 8018) with HMAC-SHA1: `size` bytes of `rounds` rounds; empty for
// fewer than one round or byte.
QByteArray pbkdf2HmacSha1(const QByteArray& password, const QByteArray& salt, int rounds, int size);

// The key text for sqlite3_key: x'<64 hex digits of the key>' for an existing
// file, with the 32 hex digits of the salt appended for a new one.
QByteArray rawKeyText(const QByteArray& key, const QByteArray& salt = QByteArray());

// The derived key for a password and salt, from the process's cache or
// derived now.
QByteArray cachedSqlCipherKey(const QByteArray& password, const QByteArray& salt);

// Makes a derived key known without deriving it (tools and tests that make
// many files from one file of a known password and salt).
void rememberSqlCipherKey(const QByteArray& password, const QByteArray& salt, const QByteArray& key);

constexpr int kSqlCipherSaltSize = 16;

}  // namespace zevaro::jet
