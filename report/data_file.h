#pragma once
// The protocol path as the operator sets it, typed or chosen.

#include <string>
#include <string_view>

namespace brimtal {

// The path a text stands for: up to its first NUL, at most 999 bytes, never cut inside a
// character.
std::string ProtocolPathOf(std::string_view text);

}  // namespace brimtal
