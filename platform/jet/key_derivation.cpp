#include "platform/jet/key_derivation.h"

#include <QCryptographicHash>
#include <QHash>
#include <array>
#include <cstdint>
#include <cstring>

namespace zevaro::jet {
namespace {

constexpr int kRounds = 64000;
constexpr int kKeySize = 32;

using State = std::array<uint32_t, 5>;

uint32_t rotl(uint32_t x, int n) {
  return (x << n) | (x >> (32 - n));
}

void compress(State& h, const uint8_t* block) {
  uint32_t w[80];
  for (int i = 0; i < 16; ++i) {
    w[i] = (uint32_t(block[4 * i]) << 24) | (uint32_t(block[4 * i + 1]) << 16) |
           (uint32_t(block[4 * i + 2]) << 8) | uint32_t(block[4 * i + 3]);
  }
  for (int i = 16; i < 80; ++i) w[i] = rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
  uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
  for (int i = 0; i < 80; ++i) {
    uint32_t f, k;
    if (i < 20) {
      f = (b & c) | (~b & d);
      k = 0x5A827999;
    } else if (i < 40) {
      f = b ^ c ^ d;
      k = 0x6ED9EBA1;
    } else if (i < 60) {
      f = (b & c) | (b & d) | (c & d);
      k = 0x8F1BBCDC;
    } else {
      f = b ^ c ^ d;
      k = 0xCA62C1D6;
    }
    const uint32_t t = rotl(a, 5) + f + e + k + w[i];
    e = d;
    d = c;
    c = rotl(b, 30);
    b = a;
    a = t;
  }
  h[0] += a;
  h[1] += b;
  h[2] += c;
  h[3] += d;
  h[4] += e;
}

constexpr State kInitial = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};

// SHA-1 of a 20-byte message that follows one already compressed 64-byte
// block (the HMAC pad): one more block with the padding.
void finishTwentyBytes(State& h, const uint8_t* message, uint8_t* digest) {
  uint8_t block[64] = {};
  std::memcpy(block, message, 20);
  block[20] = 0x80;
  const uint64_t bits = (64 + 20) * 8;
  for (int i = 0; i < 8; ++i) block[63 - i] = static_cast<uint8_t>(bits >> (8 * i));
  compress(h, block);
  for (int i = 0; i < 5; ++i) {
    digest[4 * i] = static_cast<uint8_t>(h[i] >> 24);
    digest[4 * i + 1] = static_cast<uint8_t>(h[i] >> 16);
    digest[4 * i + 2] = static_cast<uint8_t>(h[i] >> 8);
    digest[4 * i + 3] = static_cast<uint8_t>(h[i]);
  }
}

}  // namespace

QByteArray deriveSqlCipherKey(const QByteArray& password, const QByteArray& salt) {
  QByteArray key = password;
  if (key.size() > 64) key = QCryptographicHash::hash(key, QCryptographicHash::Sha1);
  uint8_t inner[64], outer[64];
  for (int i = 0; i < 64; ++i) {
    const uint8_t k = i < key.size() ? static_cast<uint8_t>(key[i]) : 0;
    inner[i] = k ^ 0x36;
    outer[i] = k ^ 0x5c;
  }
  State innerState = kInitial, outerState = kInitial;
  compress(innerState, inner);
  compress(outerState, outer);
  // The first round's message is salt || block number, which is 20 bytes for
  // SQLCipher's 16-byte salt; any other length goes through QCryptographicHash.
  auto hmac = [&](const QByteArray& message) {
    QByteArray in = QByteArray(reinterpret_cast<const char*>(inner), 64) + message;
    QByteArray innerDigest = QCryptographicHash::hash(in, QCryptographicHash::Sha1);
    return QCryptographicHash::hash(QByteArray(reinterpret_cast<const char*>(outer), 64) + innerDigest,
                                    QCryptographicHash::Sha1);
  };
  QByteArray result;
  for (uint32_t blockNumber = 1; result.size() < kKeySize; ++blockNumber) {
    QByteArray first = salt;
    first.append(static_cast<char>(blockNumber >> 24)).append(static_cast<char>(blockNumber >> 16));
    first.append(static_cast<char>(blockNumber >> 8)).append(static_cast<char>(blockNumber));
    const QByteArray u1 = hmac(first);
    uint8_t u[20], t[20], innerDigest[20];
    std::memcpy(u, u1.constData(), 20);
    std::memcpy(t, u, 20);
    for (int round = 1; round < kRounds; ++round) {
      State s = innerState;
      finishTwentyBytes(s, u, innerDigest);
      s = outerState;
      finishTwentyBytes(s, innerDigest, u);
      for (int i = 0; i < 20; ++i) t[i] ^= u[i];
    }
    result.append(reinterpret_cast<const char*>(t), 20);
  }
  return result.left(kKeySize);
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
  derivedKeys().insert(id, key);
  return key;
}

void rememberSqlCipherKey(const QByteArray& password, const QByteArray& salt, const QByteArray& key) {
  derivedKeys().insert(keyId(password, salt), key);
}

}  // namespace zevaro::jet
