#pragma once
// SHA-1, only to make name-based UUIDs: the same name gives the same key everywhere.

#include <array>
#include <cstdint>
#include <string_view>

namespace brimtal {

std::array<std::uint8_t, 20> Sha1(std::string_view bytes);

}  // namespace brimtal
