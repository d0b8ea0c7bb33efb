/*
 * Tells whether any point has a reading on either side; an empty list gives false.
 */
#include "measurements.h"

#include <algorithm>

namespace brimtal {

bool Measurements::AnyReading() const {
  return std::any_of(readings.begin(), readings.end(),
                     [](const PointReadings& r) { return r.left || r.right; });
}

}  // namespace brimtal
