/*
 * Converts between the Windows-1250 bytes of the program's texts and UTF-8. Towards UTF-8 every
 * byte has a code point, so that direction cannot fail. The way back comes in two forms: one
 * replaces what does not fit, the other gives up on the whole string.
 */
#include "cp1250.h"

#include "text_encoding.h"
#include "utf8.h"

namespace brimtal {
namespace {

// Writes one code point as one to three bytes. Three are enough because the highest value
// Cp1250CodePoint returns is 0x2122; a code point from 0x10000 on would need a fourth byte and
// must not be passed in.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // Two bytes carry 5 and 6 bits: 0x0160 becomes C5 A0.
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    // Three bytes carry 4, 6 and 6 bits: 0x20AC becomes E2 82 AC.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::string Cp1250ToUtf8(std::string_view cp1250) {
  std::string out;
  // Two bytes a character is an estimate, not a limit: a text with many three-byte characters,
  // such as 0x20AC, still grows the string.
  out.reserve(cp1250.size() * 2);
  for (char c : cp1250) {
    AppendUtf8(out, Cp1250CodePoint(static_cast<unsigned char>(c)));
  }
  return out;
}

std::string Utf8ToCp1250(std::string_view utf8) {
  return EncodeText(utf8, TextEncoding::kWindows1250);
}

// An empty input gives an empty string, not nullopt, so callers can tell "nothing to convert" from
// "cannot be converted".
std::optional<std::string> Utf8ToCp1250Exact(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp = 0;
    const std::size_t len = DecodeUtf8(utf8, i, cp);
    // A length of 0 means broken UTF-8. Folding it into -1 lets the next line refuse both
    // failures, and it returns before a zero length could leave the loop standing still.
    const int b = len == 0 ? -1 : Cp1250ByteFor(cp);
    if (b < 0) return std::nullopt;
    out += static_cast<char>(b);
    i += len;
  }
  return out;
}

}  // namespace brimtal
