/*
 * Sizes a sequence from its lead byte, folds in six bits per continuation byte, then rejects
 * values Unicode forbids.
 */
#include "utf8.h"

namespace brimtal {

std::size_t DecodeUtf8(std::string_view s, std::size_t i, char32_t& cp) {
  // Read before any bounds check, so i must be below s.size().
  const auto lead = static_cast<unsigned char>(s[i]);
  std::size_t len = lead < 0x80           ? 1
                    : (lead >> 5) == 0x6  ? 2
                    : (lead >> 4) == 0xE  ? 3
                    : (lead >> 3) == 0x1E ? 4
                                          : 0;
  if (len == 0 || i + len > s.size()) return 0;
  // For length 3 the mask is 0x0F, so lead 0xE2 leaves 0x02.
  cp = len == 1 ? lead : lead & (0x7F >> len);
  for (std::size_t k = 1; k < len; ++k) {
    const auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (c & 0x3F);
  }
  // An overlong form would let a control character or '/' pass as something else.
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  // A rejected sequence has already overwritten cp.
  if (cp < kLeast[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

}  // namespace brimtal
