/*
 * Builds the row positions from the middle to the half length and pairs each with its target
 * depth. Both overloads share one stepping loop and differ in the callable that turns x into a
 * point.
 */
#include "measuring_points.h"

#include "crown_formulas.h"
#include "crown_shape.h"

namespace brimtal {

namespace {

template <typename Target>
std::vector<MeasuringPoint> PointsWith(double valL, double valM, Target target) {
  std::vector<MeasuringPoint> points;
  const double halfLength = valL * 500;
  bool last = false;
  for (std::size_t i = 0; !last && i < kMaxMeasuringPoints; ++i) {
    double x = static_cast<double>(i) * valM;
    // The comparison is written so that a NaN end still stops the table.
    if (!(halfLength - 3 >= x)) {
      // With L = 1 and M = 249 the end is 500: 498 lies past 497 and becomes 500, so no row sits 2
      // mm before the end.
      x = halfLength;
      last = true;
    }
    points.push_back(target(x));
  }
  return points;
}

}  // namespace

std::vector<MeasuringPoint> MeasuringPoints(double valL, double valR, double valM) {
  return PointsWith(valL, valM, [valR](double x) {
    return MeasuringPoint{x, ProfileDepth(x, valR)};
  });
}

std::vector<MeasuringPoint> MeasuringPoints(const ShapeProfile& profile, double valL, double valM) {
  if (profile.kind() == ShapeKind::kCircle) {
    // Going through the diameter overload gives a circle profile the very same depths.
    return MeasuringPoints(valL, profile.circleDiameter(), valM);
  }
  const bool symmetric = profile.symmetric();
  return PointsWith(valL, valM, [&profile, symmetric](double x) {
    MeasuringPoint point{x, profile.Depth(x)};
    if (!symmetric) point.leftDepth = profile.Depth(-x);
    return point;
  });
}

}  // namespace brimtal
