#pragma once
// Reading a number from what the operator typed into a row.

#include <cstddef>
#include <string>
#include <string_view>

namespace brimtal {

// WorkText holds 1010 characters: 1009 and the terminating NUL.
inline constexpr std::size_t kWorkTextMaxLength = 1009;

// What reaches WorkText: the text up to its first NUL, at most 1009 characters.
std::string SetWorkText(std::string_view text);

// The number in an edit's Windows-1250 text: commas in the first 20 characters become
// full stops, then "%lf" scanning in the classic locale; 0.0 when there is no number.
double ParseFieldNumber(std::string_view editText);

}  // namespace brimtal
