#pragma once
// The shape as stable text, for the preferences and the history: a name and its
// parameters, numbers in the shortest form that reads back to the same double, classic
// locale, so that a shape stored is the shape read back on any machine.
//
//   circle       ""
//   cosine       "theta=60"
//   polynomial   "a1=0 a2=-1.25e-10 a3=0 a4=0 a5=0"
//   table        "-1000:0.1 0:0 1000:0.1"   (x:depth pairs)

#include <optional>
#include <string>
#include <string_view>

#include "crown_shape.h"

namespace brimtal {

std::string_view ShapeName(ShapeKind kind);
std::optional<ShapeKind> ShapeKindNamed(std::string_view name);

// The shortest "%.Ng" text that scans back to exactly this value.
std::string ShortestNumber(double value);
// A whole text that is one decimal number ("-1.25e-10", "0.5", "3"): no blanks, no hex,
// no inf or nan; nothing otherwise.
std::optional<double> StrictNumber(std::string_view text);

std::string ShapeParametersText(const CrownShape& shape);

// Nothing unless the name is known and the parameters are exactly what
// ShapeParametersText writes for some shape of that kind that passes CheckParameters.
std::optional<CrownShape> ParseShape(std::string_view name, std::string_view parameters);

}  // namespace brimtal
