#pragma once
// Reading UTF-8 one character at a time, for the code pages texts are written in.

#include <cstddef>
#include <string_view>

namespace brimtal {

// Decodes one UTF-8 sequence at s[i]; returns its length, or 0 when it is malformed.
std::size_t DecodeUtf8(std::string_view s, std::size_t i, char32_t& cp);

}  // namespace brimtal
