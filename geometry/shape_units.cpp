#include "shape_units.h"

#include <cstdlib>

#include "platform/classic_locale.h"
#include "readings.h"
#include "shape_text.h"

namespace brimtal {
namespace {

// value * f^power, f the millimetres in one shown unit. For inches as 254^n and 10^n, both
// exact in the extended format (n <= 4 here), so that the figure is rounded but twice
// before it is a double again; for any other system of the list from its factors.
long double Convert(double value, int power, LengthUnits system) {
  long double tens = 1.0L, units = 1.0L;
  const UnitSystemEntry& entry = UnitSystemOf(system);
  for (int i = 0; i < std::abs(power); ++i) {
    tens *= system == LengthUnits::kInch ? 10.0L : static_cast<long double>(entry.shownPer[0]);
    units *= system == LengthUnits::kInch ? 254.0L : static_cast<long double>(entry.keptPer[0]);
  }
  const long double v = value;
  return power >= 0 ? v * units / tens : v * tens / units;
}

}  // namespace

double ShownShapeFigure(double kept, ShapeFigure figure, LengthUnits units) {
  if (units == LengthUnits::kMetric) return kept;
  return static_cast<double>(Convert(kept, figure.power, units));
}

double KeptShapeFigure(double shown, ShapeFigure figure, LengthUnits units) {
  if (units == LengthUnits::kMetric) return shown;
  return static_cast<double>(Convert(shown, -figure.power, units));
}

std::string ShapeFigureText(double kept, ShapeFigure figure, LengthUnits units) {
  if (units == LengthUnits::kMetric) return ShortestNumber(kept);
  const double shown = ShownShapeFigure(kept, figure, units);
  return ShortestNumber(ScanDoubleClassic(FormatClassic("%.12g", shown).c_str()));
}

std::optional<double> ReadShapeFigure(std::string_view text, ShapeFigure figure, LengthUnits units,
                                      std::span<const double> keptBefore) {
  for (const double kept : keptBefore) {
    if (text == ShapeFigureText(kept, figure, units)) return kept;
  }
  const std::optional<double> shown = ParseReading(text);
  if (!shown) return std::nullopt;
  return KeptShapeFigure(*shown, figure, units);
}

}  // namespace brimtal
