#include "measuring_points.h"

#include "crown_formulas.h"

namespace brimtal {

std::vector<MeasuringPoint> MeasuringPoints(double valL, double valR, double valM) {
  std::vector<MeasuringPoint> points;
  const double halfLength = valL * 500;
  bool last = false;
  for (std::size_t i = 0; !last && i < kMaxMeasuringPoints; ++i) {
    double x = static_cast<double>(i) * valM;
    // The comparison is written so that a NaN end still stops the table.
    if (!(halfLength - 3 >= x)) {
      x = halfLength;
      last = true;
    }
    points.push_back({x, ProfileDepth(x, valR)});
  }
  return points;
}

}  // namespace brimtal
