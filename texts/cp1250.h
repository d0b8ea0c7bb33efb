#pragma once
// Windows-1250, the code page of every text the program shows or writes.

#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace brimtal {

// Unicode code point of each byte 0x80..0xFF; 0 where the code page leaves a byte undefined.
inline constexpr std::array<char32_t, 128> kCp1250High = {
    0x20AC, 0,      0x201A, 0,      0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0,      0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0,      0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};

// The code point a byte stands for. The bytes the code page leaves undefined stand for
// the C1 control of the same number (0x81 is U+0081), as Windows itself maps them, so
// that any byte string survives a round trip.
constexpr char32_t Cp1250CodePoint(unsigned char b) {
  if (b < 0x80) return b;
  const char32_t cp = kCp1250High[b - 0x80];
  return cp == 0 ? char32_t{b} : cp;
}

// The byte for a code point, or -1 when Windows-1250 has none.
constexpr int Cp1250ByteFor(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  for (std::size_t i = 0; i < kCp1250High.size(); ++i) {
    if (Cp1250CodePoint(static_cast<unsigned char>(0x80 + i)) == cp) {
      return static_cast<int>(0x80 + i);
    }
  }
  return -1;
}

// A text table entry: written as readable UTF-8 in the source, stored as Windows-1250 bytes.
// A character the code page lacks stops the build.
struct Cp1250Literal {
  static constexpr std::size_t kCapacity = 159;
  char bytes[kCapacity + 1]{};
  std::size_t size = 0;

  consteval Cp1250Literal(const char8_t* utf8) {  // NOLINT: implicit by design
    for (std::size_t i = 0; utf8[i] != 0;) {
      char32_t cp = 0;
      const auto lead = static_cast<unsigned char>(utf8[i]);
      std::size_t extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
      cp = extra == 0 ? lead : lead & (0x3F >> extra);
      for (std::size_t k = 1; k <= extra; ++k) {
        cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
      }
      i += extra + 1;
      const int b = Cp1250ByteFor(cp);
      if (b < 0) throw std::logic_error("character not in Windows-1250");
      if (size == kCapacity) throw std::logic_error("text too long");
      bytes[size++] = static_cast<char>(b);
    }
  }
  constexpr std::string_view view() const { return {bytes, size}; }
};

// For the window and the file system, which work in Unicode.
std::string Cp1250ToUtf8(std::string_view cp1250);

// For texts typed into the window. Characters the code page lacks become '?',
// invalid UTF-8 bytes too.
std::string Utf8ToCp1250(std::string_view utf8);

// For paths, which must never be mangled: nothing when a character has no byte in the
// code page or the UTF-8 is broken.
std::optional<std::string> Utf8ToCp1250Exact(std::string_view utf8);

}  // namespace brimtal
