#include "roll_id.h"

#include <algorithm>

namespace brimtal {

bool IsValidRollId(std::string_view rollId) {
  if (rollId.empty() || rollId.size() > kRollIdMaxLength) return false;
  // Character classes by hand: <cctype> follows the locale, a roll ID must not.
  return std::all_of(rollId.begin(), rollId.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '/';
  });
}

}  // namespace brimtal
