#pragma once
// The crown's shape: the circle of the crowning device, a cosine crown set by its angle, a
// polynomial profile (the CVC rolls of strip mills, which need not be symmetric) or a
// profile from a table of points. A ShapeProfile resolves a shape for one cylinder length
// and crown rise into the target depth at any place along the roll.

#include <array>
#include <cstddef>
#include <vector>

namespace brimtal {

enum class ShapeKind { kCircle = 0, kCosine = 1, kPolynomial = 2, kPointTable = 3 };
inline constexpr int kShapeKindCount = 4;

// One pair of a point table: x mm from the middle (signed), the depth there in mm.
struct TablePoint {
  double x = 0.0;
  double depth = 0.0;
  bool operator==(const TablePoint&) const = default;
};

inline constexpr std::size_t kFewestTablePoints = 2;
inline constexpr std::size_t kMostTablePoints = 500;
inline constexpr double kLargestAngle = 180.0;       // degrees; the least is above 0
inline constexpr double kDeepestProfile = 10.0;      // mm either side of the middle
inline constexpr double kShallowestProfile = 0.001;  // mm: the least largest |depth|

struct CrownShape {
  ShapeKind kind = ShapeKind::kCircle;
  double angle = 90.0;                   // cosine: theta in degrees
  std::array<double, 5> coefficients{};  // polynomial: a1 ... a5, x in mm
  std::vector<TablePoint> table;         // point table, x strictly increasing
  bool operator==(const CrownShape&) const = default;
};

// Whether the target is the same on both sides of the middle: one target column, one
// target in the protocol's row. A table from 0 to H is mirrored, so it is.
bool IsSymmetric(const CrownShape& shape);

// Whether a point table runs from the middle only (its first x is 0): mirrored.
bool IsHalfTable(const std::vector<TablePoint>& table);

enum class ShapeProblem {
  kNone,
  kAngleTooSmall,  // bound: 0
  kAngleTooLarge,  // bound: 180
  kTooFewPoints,   // bound: 2
  kTooManyPoints,  // bound: 500
  kNotIncreasing,  // point: the first pair whose x is not above the one before
  kNotCovering,    // bound: H, the half length the table must reach
  kNotFinite,      // a coefficient or table value is no finite number, or the profile is not
  kTooDeep,        // bound: 10 mm
  kFlat,           // bound: 0.001 mm
};

struct ShapeCheck {
  ShapeProblem problem = ShapeProblem::kNone;
  double bound = 0.0;     // the bound that was broken, in its unit
  std::size_t point = 0;  // kNotIncreasing: the index of the offending pair
  bool ok() const { return problem == ShapeProblem::kNone; }
};

// The parameters on their own, as each is left: the angle's range, the table's count and
// order, the finiteness of numbers.
ShapeCheck CheckParameters(const CrownShape& shape);

class ShapeProfile;

// The largest |depth| from -H to +H, sampled finely enough for a quintic or a spline
// (2000 steps and every table point); NaN where the profile is not finite.
double LargestDepth(const ShapeProfile& profile);

// The whole profile for this length and rise: the parameters, the table's reach, and the
// depth within +-10 mm and not flat. The circle and the cosine are settled by h's range.
ShapeCheck CheckProfile(const ShapeProfile& profile);

class ShapeProfile {
 public:
  ShapeProfile() = default;  // the circle of nothing: depth 0 everywhere
  // valL in m, valV (h) in mm.
  ShapeProfile(CrownShape shape, double valL, double valV);

  // The target depth in mm at x mm from the middle (signed: left is -x), formed in the
  // 80-bit extended format and rounded once. For the circle it is exactly the protocol's
  // x*x / D * 1e-6.
  double Depth(double x) const;
  long double DepthExtended(double x) const;

  const CrownShape& shape() const { return shape_; }
  ShapeKind kind() const { return shape_.kind; }
  double halfLength() const { return halfLength_; }    // H = L*500, mm
  double crownRise() const { return crownRise_; }      // h, mm
  double circleDiameter() const { return diameter_; }  // D, km, for the circle
  bool symmetric() const { return IsSymmetric(shape_); }

 private:
  CrownShape shape_;
  double halfLength_ = 0.0;
  double crownRise_ = 0.0;
  double diameter_ = 0.0;
  // The point table as splined (mirrored when given from 0 only) and its second
  // derivatives.
  std::vector<TablePoint> knots_;
  std::vector<long double> curvature_;
};

}  // namespace brimtal
