#pragma once
// A grind that left a tilt and a sag on a roll of half-length 1000 mm, read at both sides
// every 50 mm, and the correction made from it.

#include <vector>

#include "correction/correction_table.h"

namespace brimtal::testing {

inline constexpr double kSampleHalfLength = 1000.0;

inline Correction SampleCorrection() {
  constexpr double kHalf = kSampleHalfLength;
  std::vector<MeasuringPoint> points;
  std::vector<PointReadings> readings;
  const auto residual = [](double x) { return 0.004 + 0.006 * x / kHalf - 0.01 * x * x / 1e6; };
  for (double x = 0; x <= kHalf; x += 50) {
    points.push_back({x, 0.0});
    readings.push_back({-residual(-x), -residual(x)});
  }
  return MakeCorrection(points, readings, kHalf, 50, {1.0, 0.05});
}

}  // namespace brimtal::testing
