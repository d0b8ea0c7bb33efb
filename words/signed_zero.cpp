/*
 * Formats first and inspects the text after, since the format's rounding decides what reads as
 * zero: -0.0004 under "%8.3lf" gives "-0.000" and is formatted again from 0.0.
 */
#include "signed_zero.h"

#include <string_view>

#include "platform/classic_locale.h"

namespace brimtal {
namespace {

bool NegativeZero(const std::string& text) {
  // A nonzero digit keeps the sign, so "-0.001" stays as it is.
  return text.find('-') != std::string::npos &&
         text.find_first_of("123456789") == std::string::npos;
}

}  // namespace

std::string FormatWithoutNegativeZero(const char* format, double value) {
  std::string text = FormatClassic(format, value);
  if (NegativeZero(text)) text = FormatClassic(format, 0.0);
  return text;
}

std::string LengthWithoutNegativeZero(double kept, Kept kind, LengthUnits units,
                                      LengthStyle style) {
  std::string text = FormatLength(kept, kind, units, style);
  if (NegativeZero(text)) text = FormatLength(0.0, kind, units, style);
  return text;
}

}  // namespace brimtal
