#include "platform/jet/key_derivation.h"

// The SHA-1 of the crypto library by its plain functions: their state is a
// value that can be copied, which the digest objects of its newer interface
// are not without an allocation.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <QCryptographicHash>
#include <QHash>
#include <algorithm>
#include <cstring>

namespace zevaro::jet {
namespace {

constexpr int kRounds = 64000;
constexpr int kKeySize = 32;
constexpr int kBlock = SHA_CBLOCK;
constexpr int kDigest = SHA_DIGEST_LENGTH;

// One HMAC-SHA1 of `message` and `tail` whose key's inner and outer states are
// given, hashed in `context`: the states are plain copies, so a round costs
// the two hashes and nothing more.
void hmac(const SHA_CTX& inner, const SHA_CTX& outer, SHA_CTX& context, const unsigned char* message,
          size_t size, const unsigned char* tail, size_t tailSize, unsigned char* out) {
  context = inner;
  SHA1_Update(&context, message, size);
  if (tailSize > 0) SHA1_Update(&context, tail, tailSize);
  SHA1_Final(out, &context);
  context = outer;
  SHA1_Update(&context, out, kDigest);
  SHA1_Final(out, &context);
}

}  // namespace

// PBKDF2 with HMAC-SHA1 over the crypto library's SHA-1. The library's own
// PBKDF2 copies its HMAC contexts through allocations in every round, four
// times the cost of the hashing itself; here the key's padded blocks are
// hashed once and their states copied by value in each round.
QByteArray pbkdf2HmacSha1(const QByteArray& password, const QByteArray& salt, int rounds, int size) {
  if (rounds < 1 || size < 1) return QByteArray();
  // Allocated before any secret is on the stack: a failed allocation leaves
  // none behind.
  QByteArray result(size, Qt::Uninitialized);
  unsigned char key[kBlock] = {};
  SHA_CTX inner, outer, context;
  if (password.size() > kBlock) {
    // By the plain functions too: the one-call SHA1() takes the digest from
    // the library's providers, and where none is at hand it fails and would
    // leave the key of an empty password.
    SHA1_Init(&context);
    SHA1_Update(&context, password.constData(), size_t(password.size()));
    SHA1_Final(key, &context);
  } else if (!password.isEmpty()) {
    std::memcpy(key, password.constData(), size_t(password.size()));
  }
  unsigned char pad[kBlock];
  for (int i = 0; i < kBlock; ++i) pad[i] = key[i] ^ 0x36;
  SHA1_Init(&inner);
  SHA1_Update(&inner, pad, kBlock);
  for (int i = 0; i < kBlock; ++i) pad[i] = key[i] ^ 0x5c;
  SHA1_Init(&outer);
  SHA1_Update(&outer, pad, kBlock);

  unsigned char u[kDigest], block[kDigest];
  for (quint32 index = 1, done = 0; done < quint32(size); ++index) {
    const unsigned char number[4] = {
        static_cast<unsigned char>(index >> 24), static_cast<unsigned char>(index >> 16),
        static_cast<unsigned char>(index >> 8), static_cast<unsigned char>(index)};
    hmac(inner, outer, context, reinterpret_cast<const unsigned char*>(salt.constData()), size_t(salt.size()),
         number, 4, u);
    std::memcpy(block, u, kDigest);
    for (int round = 1; round < rounds; ++round) {
      hmac(inner, outer, context, u, kDigest, nullptr, 0, u);
      for (int i = 0; i < kDigest; ++i) block[i] ^= u[i];
    }
    const quint32 take = std::min<quint32>(kDigest, quint32(size) - done);
    std::memcpy(result.data() + done, block, take);
    done += take;
  }
  OPENSSL_cleanse(key, sizeof key);
  OPENSSL_cleanse(pad, sizeof pad);
  OPENSSL_cleanse(&inner, sizeof inner);
  OPENSSL_cleanse(&outer, sizeof outer);
  OPENSSL_cleanse(&context, sizeof context);
  OPENSSL_cleanse(u, sizeof u);
  OPENSSL_cleanse(block, sizeof block);
  return result;
}

QByteArray deriveSqlCipherKey(const QByteArray& password, const QByteArray& salt) {
  return pbkdf2HmacSha1(password, salt, kRounds, kKeySize);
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
