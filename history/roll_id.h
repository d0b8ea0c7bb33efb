#pragma once
// Roll IDs as the shop stamps them: short, and safe in a file name and on a label printer.

#include <cstddef>
#include <string_view>

namespace brimtal {

inline constexpr std::size_t kRollIdMaxLength = 32;

// 1 to 32 characters: ASCII letters, digits and "-_./".
bool IsValidRollId(std::string_view rollId);

}  // namespace brimtal
