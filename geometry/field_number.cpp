#include "field_number.h"

#include <algorithm>

#include "platform/classic_locale.h"

namespace brimtal {

std::string SetWorkText(std::string_view text) {
  const std::size_t nul = std::min(text.find('\0'), text.size());
  return std::string(text.substr(0, std::min(nul, kWorkTextMaxLength)));
}

double ParseFieldNumber(std::string_view editText) {
  std::string work = SetWorkText(editText);
  // Only the first 20 characters: operators type a decimal comma, nothing longer.
  std::replace(work.begin(),
               work.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(work.size(), 20)),
               ',', '.');
  return ScanDoubleClassic(work.c_str());
}

}  // namespace brimtal
