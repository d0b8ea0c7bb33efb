/*
 * Computes a SHA-1 digest in one call: the whole message is copied and padded in memory, then each
 * 64-byte block is mixed into five running words, which are written out as 20 bytes. No state is
 * kept between calls.
 */
#include "sha1.h"

#include <string>

namespace brimtal {
namespace {

// bits must be 1 to 31: at 0 or 32 one of the shifts would be as wide as the value, which is
// undefined.
std::uint32_t Rotate(std::uint32_t value, int bits) {
  return (value << bits) | (value >> (32 - bits));
}

}  // namespace

std::array<std::uint8_t, 20> Sha1(std::string_view bytes) {
  std::uint32_t h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
  std::string message(bytes);
  // Taken from the input, before padding makes the message longer.
  const std::uint64_t bits = static_cast<std::uint64_t>(bytes.size()) * 8;
  // A 3-byte message gets this byte, 52 zeros and 8 length bytes, 64 in all; one of 56 bytes no
  // longer fits and grows to 128.
  message += '\x80';
  while (message.size() % 64 != 56) message += '\0';
  for (int i = 7; i >= 0; --i) message += static_cast<char>(bits >> (8 * i));
  for (std::size_t block = 0; block < message.size(); block += 64) {
    std::uint32_t w[80];
    for (int i = 0; i < 16; ++i) {
      w[i] = 0;
      for (int j = 0; j < 4; ++j) {
        // The cast keeps a char above 0x7F from being sign-extended over the bytes already shifted
        // in.
        w[i] = (w[i] << 8) | static_cast<std::uint8_t>(message[block + 4 * i + j]);
      }
    }
    for (int i = 16; i < 80; ++i) w[i] = Rotate(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
    for (int i = 0; i < 80; ++i) {
      std::uint32_t f, k;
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
      const std::uint32_t t = Rotate(a, 5) + f + e + k + w[i];
      e = d;
      d = c;
      c = Rotate(b, 30);
      b = a;
      a = t;
    }
    // The block's result is added to the words it started from, so the blocks must run in order.
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
    h[4] += e;
  }
  std::array<std::uint8_t, 20> digest{};
  for (int i = 0; i < 20; ++i)
    digest[i] = static_cast<std::uint8_t>(h[i / 4] >> (24 - 8 * (i % 4)));
  return digest;
}

}  // namespace brimtal
