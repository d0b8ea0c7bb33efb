#pragma once
// What a gauge's reading measures: its figure in the gauge's own unit (millimetres, or
// inches where the gauge said so), as a length and as the operator would type it.

#include <optional>
#include <string>

#include "gauge/line_decoder.h"
#include "geometry/length_units.h"

namespace brimtal {

// The reading in millimetres; nothing where its text is no number.
std::optional<double> GaugeMillimetres(const GaugeLine& line);

// The reading as typed in these units: the gauge's own text where it reads in them, so
// that nothing is rounded on the way; else its length converted, to the last bit.
std::string GaugeTyped(const GaugeLine& line, LengthUnits units);

}  // namespace brimtal
