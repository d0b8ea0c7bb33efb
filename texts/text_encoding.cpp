/*
 * Turns UTF-8 into the encoding a file's reader expects, one character at a time. EncodeText
 * decodes each character and then copies its bytes or looks up its single byte, in the table here
 * for Windows-1252 or through Cp1250ByteFor for Windows-1250. Bad input never stops it: each
 * failure costs one '?' and the loop goes on.
 */
#include "text_encoding.h"

#include <array>

#include "cp1250.h"
#include "utf8.h"

namespace brimtal {
namespace {

// Windows-1252 from 0x80 to 0x9F; 0 where it has no character. From 0xA0 on it is
// Latin-1, the code point itself.
constexpr std::array<char32_t, 32> kCp1252Low = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Returns -1 when Windows-1252 has no byte. The code points 0x80 to 0x9F themselves also end
// there, whereas Cp1250ByteFor gives a byte for those its code page leaves undefined.
int Cp1252ByteFor(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  // The position gives the byte: 0x017D stands at index 14, so it becomes 0x8E. The 0 placeholders
  // cannot match, because code point 0 has already returned above.
  for (std::size_t i = 0; i < kCp1252Low.size(); ++i)
    if (kCp1252Low[i] == cp) return static_cast<int>(0x80 + i);
  return -1;
}

}  // namespace

std::string EncodeText(std::string_view utf8, TextEncoding encoding) {
  std::string out;
  // The output is never longer than the input, since each input byte adds at most one output byte,
  // so this one reservation is enough.
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp = 0;
    const std::size_t len = DecodeUtf8(utf8, i, cp);
    // Skipping just one byte lets decoding pick up again at the next valid character; a run of
    // three undecodable bytes gives three '?'. Without the step forward the loop would never end.
    if (len == 0) {
      out += '?';
      ++i;
      continue;
    }
    // Valid characters are copied as they are, so in this mode only broken bytes change.
    if (encoding == TextEncoding::kUtf8) {
      out.append(utf8.substr(i, len));
    } else {
      // Everything that is neither UTF-8 nor Windows-1252 is treated as Windows-1250, so a new
      // TextEncoding value needs its own branch here.
      const int b = encoding == TextEncoding::kWindows1252 ? Cp1252ByteFor(cp) : Cp1250ByteFor(cp);
      // The same character can survive in one encoding and not the other: 0x0159 is byte 0xF8 in
      // Windows-1250 but becomes '?' in Windows-1252.
      out += b < 0 ? '?' : static_cast<char>(b);
    }
    i += len;
  }
  return out;
}

}  // namespace brimtal
