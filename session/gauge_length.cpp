/*
 * Takes a gauge line's figure to millimetres, and from there to the units chosen for typing.
 */
#include "gauge_length.h"

#include "geometry/readings.h"
#include "platform/classic_locale.h"

namespace brimtal {

std::optional<double> GaugeMillimetres(const GaugeLine& line) {
  const std::optional<double> figure = ParseReading(line.valueText);
  if (!figure || !line.inches) return figure;
  return KeptLength(*figure, Kept::kMillimetre, LengthUnits::kInch);
}

std::string GaugeTyped(const GaugeLine& line, LengthUnits units) {
  const LengthUnits own = line.inches ? LengthUnits::kInch : LengthUnits::kMetric;
  // With matching units the gauge's own text passes through, digits untouched.
  if (units == own) return line.valueText;
  const std::optional<double> mm = GaugeMillimetres(line);
  if (!mm) return line.valueText;
  // Seventeen significant digits are enough for a double to survive being written and parsed
  // again.
  return FormatClassic("%.17g", ShownLength(*mm, Kept::kMillimetre, units));
}

}  // namespace brimtal
