#pragma once
// The measuring points of a crown: from the middle of the cylinder to its end, M apart.
// The protocol, the reading table and the plot all take their rows from here.

#include <cstddef>
#include <vector>

namespace brimtal {

struct MeasuringPoint {
  double x = 0.0;      // distance from the middle, mm
  double depth = 0.0;  // target depth of the profile there, mm
  bool operator==(const MeasuringPoint&) const = default;
};

inline constexpr std::size_t kMaxMeasuringPoints = 1000;

// Points at 0, M, 2M, ... A point 3 mm or less before the end (L/2) merges into the end
// point, which is always the last; at most 1000 points.
std::vector<MeasuringPoint> MeasuringPoints(double valL, double valR, double valM);

}  // namespace brimtal
