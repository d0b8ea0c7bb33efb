#pragma once
// The escapes the shop's data files (gauge profiles, correction formats) write bytes with:
// \r, \n, \t, \\ and \xHH.

#include <optional>
#include <string>
#include <string_view>

namespace brimtal {

// The bytes text stands for; nothing where a backslash starts anything else: a mistake,
// not a byte.
std::optional<std::string> Unescaped(std::string_view text);

}  // namespace brimtal
