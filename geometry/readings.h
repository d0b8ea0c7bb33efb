#pragma once
// The readings taken at the measuring points, on each side of the middle, and what they
// say: the deviation from the target, the tolerance verdict and the crown actually ground.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "measuring_points.h"

namespace brimtal {

enum class Side { kLeft, kRight };  // left is -x, right is +x

// One measuring point's readings in mm; nothing where not measured.
struct PointReadings {
  std::optional<double> left;
  std::optional<double> right;

  std::optional<double>& at(Side side) { return side == Side::kLeft ? left : right; }
  const std::optional<double>& at(Side side) const { return side == Side::kLeft ? left : right; }
  bool operator==(const PointReadings&) const = default;
};

// A reading as the input fields read numbers: a decimal comma in the first 20 characters
// becomes a full stop, then "%lf" in the classic locale. Nothing when the text holds no
// finite number.
std::optional<double> ParseReading(std::string_view cp1250Text);

enum class Verdict {
  kNone,        // no tolerance: deviations only
  kIncomplete,  // readings missing, and none of those taken is out
  kWithin,      // every reading within the tolerance
  kOut,         // at least one reading out
};

struct WorstReading {
  std::size_t point = 0;  // index into the measuring points
  Side side = Side::kLeft;
  double deviation = 0.0;  // reading - target, mm
};

// The least-squares fit through every reading, x signed: for the circle the parabola
// y = a + b*x + c*x*x; for the other shapes y = a + b*x + share*target(x).
struct CrownFit {
  double a = 0.0, b = 0.0, c = 0.0;
  double crown = 0.0;            // the fitted depth at the ends (circle, cosine), mm
  double taper = 0.0;            // b*2H: the right end's fitted depth minus the left's, mm
  double largestResidual = 0.0;  // the largest |reading - fit|, mm
  double share = 0.0;            // the fitted multiple of the target profile: 1 is exact
};

struct Evaluation {
  std::size_t taken = 0;              // readings entered
  std::size_t missing = 0;            // readings still blank
  std::optional<WorstReading> worst;  // the largest |deviation|
  Verdict verdict = Verdict::kNone;
  std::optional<CrownFit> fit;  // with at least three readings at three places
};

double Deviation(double reading, double target);
bool WithinTolerance(double deviation, double tolerance);

// The target of a point on one side.
double TargetAt(const MeasuringPoint& point, Side side);

// halfLength: H in mm (L*500). The fit is the circle's parabola.
Evaluation Evaluate(const std::vector<MeasuringPoint>& points,
                    const std::vector<PointReadings>& readings, std::optional<double> tolerance,
                    double halfLength);

class ShapeProfile;

// The same against a shape's targets, fitted to the shape; the circle's numbers are the
// parabola's above.
Evaluation Evaluate(const std::vector<MeasuringPoint>& points,
                    const std::vector<PointReadings>& readings, std::optional<double> tolerance,
                    const ShapeProfile& profile);

// How many evaluations this process has made: a change is evaluated once, and a test
// holds it to that.
std::uint64_t EvaluationsMade();

// The fitted curve's depth at x mm (signed).
double FittedDepth(const CrownFit& fit, const ShapeProfile& profile, double x);

}  // namespace brimtal
