#pragma once
// What was measured on a roll: the readings at its measuring points and the tolerance they
// are judged by. The protocol, the sheet and the history all read it.

#include <optional>
#include <vector>

#include "readings.h"

namespace brimtal {

// One entry per measuring point (missing entries: not measured).
struct Measurements {
  std::vector<PointReadings> readings;
  std::optional<double> tolerance;  // mm; nothing: no verdict

  bool AnyReading() const;
};

}  // namespace brimtal
