#pragma once
// The words that name a length's unit in a sentence or a heading ("# mm", "[mm]",
// "L = # m"), said in the unit system chosen. The texts name metric units; in inches each
// unit word standing on its own is the system's own from UnitTable.

#include <string>
#include <string_view>

#include "geometry/length_units.h"

namespace brimtal {

// cp1250Text with every "mm", "m" and "km" that stands as a word of its own named in
// units. In metric units it is the text as it stands, byte for byte.
std::string InUnits(std::string_view cp1250Text, LengthUnits units);

}  // namespace brimtal
