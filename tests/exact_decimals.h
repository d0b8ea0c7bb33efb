#pragma once
// Expected figures worked out in integers, independent of the program's floating point:
// a count of 10^-decimals as its decimal text, and a quotient rounded to the nearest.

#include <cstddef>
#include <cstdint>
#include <string>

namespace brimtal::exact {

using Int = std::int64_t;

// (1234, 3) is "1.234", (-5, 4) is "-0.0005", (7, 0) is "7".
inline std::string Decimal(Int count, int decimals) {
  const bool negative = count < 0;
  std::string digits = std::to_string(negative ? -count : count);
  if (decimals > 0) {
    const auto places = static_cast<std::size_t>(decimals);
    if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
    digits.insert(digits.size() - places, ".");
  }
  return (negative ? "-" : "") + digits;
}

// As a drawing writes it: no trailing zeros, no bare point.
inline std::string TrimmedDecimal(Int count, int decimals) {
  std::string text = Decimal(count, decimals);
  if (text.find('.') == std::string::npos) return text;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text == "-0" ? "0" : text;
}

struct Rounded {
  Int value;
  bool tie;  // exactly half way: the cases leave these out, where printf's rule decides
};

// numerator / denominator to the nearest integer, half away from zero, either sign.
inline Rounded RoundedQuotient(Int numerator, Int denominator) {
  const bool negative = (numerator < 0) != (denominator < 0);
  const Int n = numerator < 0 ? -numerator : numerator;
  const Int d = denominator < 0 ? -denominator : denominator;
  const Int quotient = n / d;
  const Int twiceRest = 2 * (n - quotient * d);
  const Int magnitude = quotient + (twiceRest >= d ? 1 : 0);
  return {negative ? -magnitude : magnitude, twiceRest == d};
}

inline Int Divide(Int numerator, Int denominator) {
  return RoundedQuotient(numerator, denominator).value;
}

// Right-aligned in width, as %*s pads.
inline std::string Padded(const std::string& text, std::size_t width) {
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

}  // namespace brimtal::exact
