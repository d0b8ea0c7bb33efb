#include "signed_zero.h"

#include <string_view>

#include "platform/classic_locale.h"

namespace brimtal {

std::string FormatWithoutNegativeZero(const char* format, double value) {
  std::string text = FormatClassic(format, value);
  const std::string_view digits = "123456789";
  if (text.find('-') != std::string::npos && text.find_first_of(digits) == std::string::npos) {
    text = FormatClassic(format, 0.0);
  }
  return text;
}

}  // namespace brimtal
