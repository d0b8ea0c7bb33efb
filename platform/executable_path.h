#pragma once

#include <string>

namespace brimtal {

// The running executable's full path, in file-system bytes; empty when the system
// cannot say.
std::string ExecutablePath();

}  // namespace brimtal
