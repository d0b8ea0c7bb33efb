#pragma once
// A shape's parameters as the unit system shows them: a point table's x and depth are
// lengths; a polynomial's coefficient a_k scales so that the profile stays the same curve,
// a_k(inch) = a_k(mm) * 25.4^(k-1), since depth = -sum a_k x^k and both are lengths. The
// cosine's angle is no length. What is kept is millimetres, whatever is shown.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "length_units.h"

namespace brimtal {

// How a figure scales from millimetres: shown = kept * 25.4^power in inches. A length's
// power is -1, a_k's is k-1.
struct ShapeFigure {
  int power = -1;
};
inline constexpr ShapeFigure kTableLength{-1};
constexpr ShapeFigure CoefficientFigure(std::size_t index) {
  return {static_cast<int>(index)};
}

double ShownShapeFigure(double kept, ShapeFigure figure, LengthUnits units);
double KeptShapeFigure(double shown, ShapeFigure figure, LengthUnits units);

// In millimetres ShortestNumber of the kept figure, as always. In inches the shortest text
// of the figure at 12 significant digits: the conversion's last bits are no digits of a
// drawing, and a figure written so reads back and converts to the same text again.
std::string ShapeFigureText(double kept, ShapeFigure figure, LengthUnits units);

// A figure as typed (Windows-1250, ParseReading's number), kept. A text that is what one of
// the figures kept before shows is that figure to the last bit, so that a figure shown in
// the other units and left as it is never drifts by their rounding.
std::optional<double> ReadShapeFigure(std::string_view text, ShapeFigure figure, LengthUnits units,
                                      std::span<const double> keptBefore = {});

}  // namespace brimtal
