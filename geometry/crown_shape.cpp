/*
 * Turns a crown shape into a depth at any place along the roll and judges whether the result is
 * usable. For a table that passes CheckParameters, the ShapeProfile constructor builds the knots
 * and their curvature once, and DepthExtended then only reads them. CheckProfile tests the
 * parameters first, then a table's reach, then the bounds on LargestDepth, and returns the first
 * problem it meets, because the later steps rely on the earlier ones.
 */
#include "crown_shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "crown_formulas.h"

namespace brimtal {
namespace {

using Extended = long double;

// A table reaching within half a micron of the end covers it: the drawing's x are
// whole millimetres, H is L*500 rounded to a double.
constexpr double kReachSlack = 0.0005;

constexpr int kDepthSamples = 2000;

// Looks at every field whatever the kind, so a NaN angle also refuses a polynomial or a table.
bool AllFinite(const CrownShape& shape) {
  if (!std::isfinite(shape.angle)) return false;
  for (double a : shape.coefficients) {
    if (!std::isfinite(a)) return false;
  }
  for (const TablePoint& p : shape.table) {
    if (!std::isfinite(p.x) || !std::isfinite(p.depth)) return false;
  }
  return true;
}

// The knots of the spline: a half table gets its mirror image on the left.
std::vector<TablePoint> Knots(const std::vector<TablePoint>& table) {
  if (!IsHalfTable(table)) return table;
  std::vector<TablePoint> knots;
  knots.reserve(2 * table.size() - 1);
  // Stops at index 1 so that the middle is not doubled, which would make a step of zero: x of 0,
  // 500 becomes -500, 0, 500.
  for (std::size_t i = table.size(); i-- > 1;) knots.push_back({-table[i].x, table[i].depth});
  knots.insert(knots.end(), table.begin(), table.end());
  return knots;
}

// The natural cubic spline's second derivatives at the knots (zero at both ends), by
// the tridiagonal (Thomas) elimination.
std::vector<Extended> NaturalCurvature(const std::vector<TablePoint>& knots) {
  const std::size_t n = knots.size();
  std::vector<Extended> m(n, 0.0L);
  // Two knots have no inner one to solve for; zero curvature leaves a straight line.
  if (n < 3) return m;
  std::vector<Extended> diagonal(n, 0.0L), right(n, 0.0L);
  const auto step = [&knots](std::size_t i) { return Extended{knots[i + 1].x} - knots[i].x; };
  const auto slope = [&knots, &step](std::size_t i) {
    return (Extended{knots[i + 1].depth} - knots[i].depth) / step(i);
  };
  // One equation per inner knot, making the slopes of the neighbouring pieces meet there. Depths
  // 1, 0, 1 at x = -1, 0, 1 give diagonal 4 and right 12, so a curvature of 3 in the middle.
  for (std::size_t i = 1; i + 1 < n; ++i) {
    diagonal[i] = 2 * (step(i - 1) + step(i));
    right[i] = 6 * (slope(i) - slope(i - 1));
  }
  // Row 1 needs no elimination because the curvature at the first knot is zero. Strictly
  // increasing x keeps each diagonal positive, so the divisions hold.
  for (std::size_t i = 2; i + 1 < n; ++i) {
    const Extended f = step(i - 1) / diagonal[i - 1];
    diagonal[i] -= f * step(i - 1);
    right[i] -= f * right[i - 1];
  }
  for (std::size_t i = n - 1; i-- > 1;) {
    m[i] = (right[i] - step(i) * m[i + 1]) / diagonal[i];
  }
  return m;
}

}  // namespace

bool IsHalfTable(const std::vector<TablePoint>& table) {
  return !table.empty() && table.front().x == 0.0;
}

bool IsSymmetric(const CrownShape& shape) {
  switch (shape.kind) {
    case ShapeKind::kCircle:
    case ShapeKind::kCosine:
      return true;
    case ShapeKind::kPolynomial:
      // Indices 0, 2 and 4 hold the odd powers x, x^3 and x^5, which change sign across the
      // middle.
      return shape.coefficients[0] == 0 && shape.coefficients[2] == 0 && shape.coefficients[4] == 0;
    case ShapeKind::kPointTable:
      return IsHalfTable(shape.table);
  }
  return true;
}

ShapeCheck CheckParameters(const CrownShape& shape) {
  ShapeCheck check;
  switch (shape.kind) {
    case ShapeKind::kCircle:
      break;
    case ShapeKind::kCosine:
      if (!std::isfinite(shape.angle)) return {ShapeProblem::kNotFinite};
      if (!(shape.angle > 0)) return {ShapeProblem::kAngleTooSmall, 0.0};
      if (shape.angle > kLargestAngle) return {ShapeProblem::kAngleTooLarge, kLargestAngle};
      break;
    case ShapeKind::kPolynomial:
      if (!AllFinite(shape)) return {ShapeProblem::kNotFinite};
      break;
    case ShapeKind::kPointTable: {
      const std::vector<TablePoint>& t = shape.table;
      if (t.size() < kFewestTablePoints) {
        return {ShapeProblem::kTooFewPoints, static_cast<double>(kFewestTablePoints)};
      }
      if (t.size() > kMostTablePoints) {
        return {ShapeProblem::kTooManyPoints, static_cast<double>(kMostTablePoints)};
      }
      if (!AllFinite(shape)) return {ShapeProblem::kNotFinite};
      for (std::size_t i = 1; i < t.size(); ++i) {
        // Equal x are refused too, since the spline divides by the step: x of 0, 10, 10 reports
        // point 2.
        if (!(t[i].x > t[i - 1].x)) return {ShapeProblem::kNotIncreasing, 0.0, i};
      }
      break;
    }
  }
  return check;
}

ShapeProfile::ShapeProfile(CrownShape shape, double valL, double valV)
    : shape_(std::move(shape)), halfLength_(valL * 500), crownRise_(valV) {
  diameter_ = CrownDiameter(valL, valV);
  // A table that fails the check leaves the knots empty, and its depth then reads as 0.
  if (shape_.kind == ShapeKind::kPointTable && CheckParameters(shape_).ok()) {
    knots_ = Knots(shape_.table);
    curvature_ = NaturalCurvature(knots_);
  }
}

long double ShapeProfile::DepthExtended(double x) const {
  switch (shape_.kind) {
    case ShapeKind::kCircle:
      return ProfileDepth(std::fabs(x), diameter_);
    case ShapeKind::kCosine: {
      // 1 - cos(a) as 2 sin^2(a/2): no cancellation for small angles.
      const Extended theta = Extended{shape_.angle} * std::numbers::pi_v<long double> / 180;
      const Extended s = std::sin(theta * x / halfLength_ / 2);
      const Extended end = std::sin(theta / 2);
      // At either end s equals end in size, so the depth is the full crown rise; at 180 degrees,
      // half-way out gives sin^2(45°) = 0.5, half the rise.
      return crownRise_ * (s * s) / (end * end);
    }
    case ShapeKind::kPolynomial: {
      const auto& a = shape_.coefficients;
      const Extended t = x;
      // Horner's scheme without a constant term, so the middle has depth 0. The minus sign makes a
      // negative a2 deepen the ends: -1e-6 at x = 1000 gives 1 mm.
      return -(t * (a[0] + t * (a[1] + t * (a[2] + t * (a[3] + t * Extended{a[4]})))));
    }
    case ShapeKind::kPointTable: {
      if (knots_.size() < 2) return 0.0L;
      // Beyond the outer knots the depth stays at the end value; the cubic is not extrapolated.
      const double at = std::clamp(x, knots_.front().x, knots_.back().x);
      // The interval [x_j, x_j+1] holding the place.
      const auto after = std::upper_bound(knots_.begin() + 1, knots_.end() - 1, at,
                                          [](double v, const TablePoint& p) { return v < p.x; });
      // The search leaves out the first and last knot, so j + 1 is always a valid index: with
      // knots -500, 0, 500, a place at 500 gives j = 1.
      const std::size_t j = static_cast<std::size_t>(after - knots_.begin()) - 1;
      const Extended h = Extended{knots_[j + 1].x} - knots_[j].x;
      const Extended a = (knots_[j + 1].x - Extended{at}) / h;
      const Extended b = (Extended{at} - knots_[j].x) / h;
      // The weights a and b add up to 1, and at a knot the cubic terms vanish, so the curve passes
      // through the table's points.
      return a * knots_[j].depth + b * knots_[j + 1].depth +
             ((a * a * a - a) * curvature_[j] + (b * b * b - b) * curvature_[j + 1]) * h * h / 6;
    }
  }
  return 0.0L;
}

double ShapeProfile::Depth(double x) const {
  return static_cast<double>(DepthExtended(x));
}

double LargestDepth(const ShapeProfile& profile) {
  const double h = profile.halfLength();
  double largest = 0.0;
  // Once set, NaN stays: std::max would otherwise drop it at the next finite depth.
  const auto take = [&largest](double depth) {
    if (!std::isfinite(depth)) {
      largest = std::nan("");
    } else if (!std::isnan(largest)) {
      largest = std::max(largest, std::fabs(depth));
    }
  };
  for (int i = 0; i <= kDepthSamples; ++i) {
    take(profile.Depth(-h + 2 * h * i / kDepthSamples));
  }
  // Table points can fall between the even samples, so a narrow peak is taken at its own x.
  for (const TablePoint& p : profile.shape().table) {
    if (std::fabs(p.x) <= h) take(profile.Depth(p.x));
  }
  return largest;
}

ShapeCheck CheckProfile(const ShapeProfile& profile) {
  const CrownShape& shape = profile.shape();
  if (const ShapeCheck parameters = CheckParameters(shape); !parameters.ok()) return parameters;
  if (shape.kind == ShapeKind::kCircle || shape.kind == ShapeKind::kCosine) return {};
  const double h = profile.halfLength();
  if (shape.kind == ShapeKind::kPointTable) {
    // Reading front() is valid because CheckParameters has already required at least two points.
    // With h = 1000 a table ending at 999.9 is refused.
    const bool reachesLeft = IsHalfTable(shape.table) || shape.table.front().x <= -h + kReachSlack;
    if (!reachesLeft || shape.table.back().x < h - kReachSlack) {
      return {ShapeProblem::kNotCovering, h};
    }
  }
  const double largest = LargestDepth(profile);
  // Must come before the bounds: both comparisons are false for NaN, and the profile would pass.
  if (std::isnan(largest)) return {ShapeProblem::kNotFinite};
  if (largest > kDeepestProfile) return {ShapeProblem::kTooDeep, kDeepestProfile};
  if (largest < kShallowestProfile) return {ShapeProblem::kFlat, kShallowestProfile};
  return {};
}

}  // namespace brimtal
