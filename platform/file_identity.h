#pragma once

#include <string>

namespace brimtal {

// Whether two file-system paths name the same file: the same file where both exist
// (links and other spellings included), otherwise the same place once resolved.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace brimtal
