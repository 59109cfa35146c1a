#include "platform/jet/key_derivation.h"

#include <openssl/evp.h>

#include <QCryptographicHash>
#include <QHash>

namespace zevaro::jet {
namespace {

constexpr int kRounds = 64000;
constexpr int kKeySize = 32;

}  // namespace

// The derivation SQLCipher itself does, through the crypto library it is built
// on: the same audited PBKDF2, and the fastest one on this machine.
QByteArray deriveSqlCipherKey(const QByteArray& password, const QByteArray& salt) {
  QByteArray key(kKeySize, Qt::Uninitialized);
  const int done = PKCS5_PBKDF2_HMAC_SHA1(password.constData(), static_cast<int>(password.size()),
                                          reinterpret_cast<const unsigned char*>(salt.constData()),
                                          static_cast<int>(salt.size()), kRounds, kKeySize,
                                          reinterpret_cast<unsigned char*>(key.data()));
  // Only an allocation failure inside the library makes it fail; an empty key
  // then opens nothing (the open reports the file as not decryptable).
  if (done != 1) return QByteArray();
  return key;
}

QByteArray rawKeyText(const QByteArray& key, const QByteArray& salt) {
  return "x'" + key.toHex().toUpper() + salt.toHex().toUpper() + "'";
}

namespace {

QHash<QByteArray, QByteArray>& derivedKeys() {
  static QHash<QByteArray, QByteArray> keys;
  return keys;
}

// The password itself is not kept: its digest and the salt name the key.
QByteArray keyId(const QByteArray& password, const QByteArray& salt) {
  return QCryptographicHash::hash(password, QCryptographicHash::Sha256) + salt;
}

}  // namespace

QByteArray cachedSqlCipherKey(const QByteArray& password, const QByteArray& salt) {
  const QByteArray id = keyId(password, salt);
  auto it = derivedKeys().constFind(id);
  if (it != derivedKeys().constEnd()) return it.value();
  const QByteArray key = deriveSqlCipherKey(password, salt);
  if (!key.isEmpty()) derivedKeys().insert(id, key);
  return key;
}

void rememberSqlCipherKey(const QByteArray& password, const QByteArray& salt, const QByteArray& key) {
  derivedKeys().insert(keyId(password, salt), key);
}

}  // namespace zevaro::jet
