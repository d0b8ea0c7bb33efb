#pragma once
// A value that rounds to zero is printed without a sign: an inspector reads "-0.000" as a
// fault of the roll.

#include <string>

#include "geometry/length_units.h"

namespace brimtal {

// FormatClassic of one double, with a value that prints as zero printed as +0.
std::string FormatWithoutNegativeZero(const char* format, double value);
// A length in units, as FormatLength writes it, with the same rule.
std::string LengthWithoutNegativeZero(double kept, Kept kind, LengthUnits units, LengthStyle style);

}  // namespace brimtal
