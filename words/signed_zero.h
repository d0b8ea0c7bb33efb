#pragma once
// A value that rounds to zero is printed without a sign: an inspector reads "-0.000" as a
// fault of the roll.

#include <string>

namespace brimtal {

// FormatClassic of one double, with a value that prints as zero printed as +0.
std::string FormatWithoutNegativeZero(const char* format, double value);

}  // namespace brimtal
