#pragma once
// Windows' own words for an error code, in the language Windows speaks, as UTF-8 without
// its line end.

#include <string>

namespace brimtal {

std::string SystemText(unsigned long code);

}  // namespace brimtal
