#pragma once
// The measuring points of a crown: from the middle of the cylinder to its end, M apart.
// The protocol, the reading table and the plot all take their rows from here.

#include <cstddef>
#include <optional>
#include <vector>

namespace brimtal {

class ShapeProfile;

struct MeasuringPoint {
  double x = 0.0;      // distance from the middle, mm
  double depth = 0.0;  // target depth of the profile there, mm (at +x)
  // The target at -x where the shape is not symmetric; nothing: the same as depth.
  std::optional<double> leftDepth = std::nullopt;
  double LeftDepth() const { return leftDepth.value_or(depth); }
  bool operator==(const MeasuringPoint&) const = default;
};

inline constexpr std::size_t kMaxMeasuringPoints = 1000;

// Points at 0, M, 2M, ... A point 3 mm or less before the end (L/2) merges into the end
// point, which is always the last; at most 1000 points.
std::vector<MeasuringPoint> MeasuringPoints(double valL, double valR, double valM);

// The same points with the targets of any shape: for the circle, exactly the above.
std::vector<MeasuringPoint> MeasuringPoints(const ShapeProfile& profile, double valL, double valM);

}  // namespace brimtal
