/*
 * Judges readings against their targets and fits a curve through them by least squares. Both
 * Evaluate overloads pass through EvaluateWith, which walks the points once for the counts, the
 * worst deviation, the verdict and the signed samples, then hands those samples to the fit it was
 * given. FitCrown and FitShape each sum up 3x3 normal equations and leave them to Solve3. The only
 * shared state is an atomic count of evaluations.
 */
#include "readings.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <string>

#include "crown_shape.h"
#include "field_number.h"
#include "platform/classic_locale.h"

namespace brimtal {
namespace {

// Solves the 3x3 system m * v = r by elimination with partial pivoting; nothing when it
// is singular (fewer than three distinct places).
std::optional<std::array<long double, 3>> Solve3(std::array<std::array<long double, 4>, 3> m) {
  for (std::size_t col = 0; col < 3; ++col) {
    std::size_t pivot = col;
    for (std::size_t row = col + 1; row < 3; ++row) {
      if (std::fabs(m[row][col]) > std::fabs(m[pivot][col])) pivot = row;
    }
    // The bound is absolute, so callers must scale their unknowns to keep the entries near 1;
    // FitCrown and FitShape do so by dividing by the half length and the target's scale.
    if (std::fabs(m[pivot][col]) < 1e-12L) return std::nullopt;
    std::swap(m[col], m[pivot]);
    // Rows above the pivot are cleared as well as those below, which leaves a diagonal matrix and
    // needs no back substitution.
    for (std::size_t row = 0; row < 3; ++row) {
      if (row == col) continue;
      // Taken before the inner loop, whose first step overwrites m[row][col].
      const long double f = m[row][col] / m[col][col];
      for (std::size_t k = col; k < 4; ++k) m[row][k] -= f * m[col][k];
    }
  }
  return std::array<long double, 3>{m[0][3] / m[0][0], m[1][3] / m[1][1], m[2][3] / m[2][2]};
}

// One reading in mm at its signed distance from the middle, negative on the left.
struct Sample {
  double x;
  double y;
};

std::optional<CrownFit> FitCrown(const std::vector<Sample>& samples, double halfLength) {
  // Written as a negation so that a NaN length is refused along with zero and negative ones.
  if (samples.size() < 3 || !(halfLength > 0)) return std::nullopt;
  // In t = x/H the normal equations stay well conditioned whatever the length.
  const long double h = halfLength;
  std::array<std::array<long double, 4>, 3> m{};
  for (const Sample& s : samples) {
    const long double t = s.x / h;
    const long double powers[5] = {1, t, t * t, t * t * t, t * t * t * t};
    for (std::size_t i = 0; i < 3; ++i) {
      // Cell i,j is the sum of t^(i+j). Readings 0.1, 0, 0.1 at t = -1, 0, 1 give rows 3 0 2, 0 2
      // 0 and 2 0 2 with right sides 0.2, 0, 0.2, which solve to a = 0, b = 0, c = 0.1.
      for (std::size_t j = 0; j < 3; ++j) m[i][j] += powers[i + j];
      m[i][3] += powers[i] * s.y;
    }
  }
  const auto v = Solve3(m);
  if (!v) return std::nullopt;
  CrownFit fit;
  fit.a = static_cast<double>((*v)[0]);
  // The solution is in t; dividing by h and h*h turns it into coefficients of x in mm.
  fit.b = static_cast<double>((*v)[1] / h);
  fit.c = static_cast<double>((*v)[2] / (h * h));
  // At t = 1 and t = -1 the square term is the coefficient itself, and the linear term differs by
  // twice its own between the two ends.
  fit.crown = static_cast<double>((*v)[2]);
  fit.taper = static_cast<double>(2 * (*v)[1]);
  for (const Sample& s : samples) {
    const long double t = s.x / h;
    const long double y = (*v)[0] + (*v)[1] * t + (*v)[2] * t * t;
    fit.largestResidual = std::max(fit.largestResidual, static_cast<double>(std::fabs(s.y - y)));
  }
  return fit;
}

// y = a + b*t + k*u(x) with t = x/H and u the target scaled to a largest |u| of 1 (for the
// cosine u(H) = 1, so k is the achieved crown itself).
std::optional<CrownFit> FitShape(const std::vector<Sample>& samples, const ShapeProfile& profile) {
  const double halfLength = profile.halfLength();
  if (samples.size() < 3 || !(halfLength > 0)) return std::nullopt;
  const long double scale =
      profile.kind() == ShapeKind::kCosine ? profile.crownRise() : LargestDepth(profile);
  // A flat target has no profile to scale, and dividing by its zero depth would spoil every basis
  // value.
  if (!(scale > 0) || !std::isfinite(scale)) return std::nullopt;
  const long double h = halfLength;
  std::array<std::array<long double, 4>, 3> m{};
  // Kept so that the residuals below use the same basis values without working out the profile
  // again.
  std::vector<std::array<long double, 3>> bases;
  for (const Sample& s : samples) {
    const std::array<long double, 3> basis = {1, s.x / h, profile.DepthExtended(s.x) / scale};
    bases.push_back(basis);
    for (std::size_t i = 0; i < 3; ++i) {
      for (std::size_t j = 0; j < 3; ++j) m[i][j] += basis[i] * basis[j];
      m[i][3] += basis[i] * s.y;
    }
  }
  const auto v = Solve3(m);
  if (!v) return std::nullopt;
  CrownFit fit;
  fit.a = static_cast<double>((*v)[0]);
  fit.b = static_cast<double>((*v)[1] / h);
  // k*u equals k/scale times the target, so with a scale of 0.1 a k of 0.09 is a share of 0.9.
  fit.share = static_cast<double>((*v)[2] / scale);
  fit.crown = static_cast<double>((*v)[2] / scale * profile.crownRise());
  // For the cosine the scale is the crown rise itself, so k is taken directly and skips a division
  // and product that could alter its last bits.
  if (profile.kind() == ShapeKind::kCosine) fit.crown = static_cast<double>((*v)[2]);
  fit.taper = static_cast<double>(2 * (*v)[1]);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const auto& basis = bases[i];
    const long double y = (*v)[0] * basis[0] + (*v)[1] * basis[1] + (*v)[2] * basis[2];
    fit.largestResidual =
        std::max(fit.largestResidual, static_cast<double>(std::fabs(samples[i].y - y)));
  }
  return fit;
}

// Relaxed order is enough: the count guards no other data.
std::atomic<std::uint64_t> evaluationsMade{0};

template <typename Fit>
Evaluation EvaluateWith(const std::vector<MeasuringPoint>& points,
                        const std::vector<PointReadings>& readings, std::optional<double> tolerance,
                        Fit fitOf) {
  evaluationsMade.fetch_add(1, std::memory_order_relaxed);
  Evaluation result;
  std::vector<Sample> samples;
  bool anyOut = false;
  for (std::size_t i = 0; i < points.size(); ++i) {
    // A readings list shorter than the points counts as blanks; entries past the last point are
    // ignored.
    const PointReadings taken = i < readings.size() ? readings[i] : PointReadings{};
    // The middle point is read on both sides too, so taken and missing together are twice the
    // number of points.
    for (Side side : {Side::kLeft, Side::kRight}) {
      const std::optional<double>& reading = taken.at(side);
      if (!reading) {
        ++result.missing;
        continue;
      }
      ++result.taken;
      const double deviation = Deviation(*reading, TargetAt(points[i], side));
      // Strictly greater, so on a tie the earlier reading stays, left before right.
      if (!result.worst || std::fabs(deviation) > std::fabs(result.worst->deviation)) {
        result.worst = WorstReading{i, side, deviation};
      }
      if (tolerance && !WithinTolerance(deviation, *tolerance)) anyOut = true;
      samples.push_back({side == Side::kLeft ? -points[i].x : points[i].x, *reading});
    }
  }
  if (tolerance) {
    // One reading out settles the verdict even while others are missing.
    result.verdict = anyOut               ? Verdict::kOut
                     : result.missing > 0 ? Verdict::kIncomplete
                                          : Verdict::kWithin;
  }
  result.fit = fitOf(samples);
  return result;
}

}  // namespace

double TargetAt(const MeasuringPoint& point, Side side) {
  return side == Side::kLeft ? point.LeftDepth() : point.depth;
}

std::optional<double> ParseReading(std::string_view cp1250Text) {
  std::string work = SetWorkText(cp1250Text);
  std::replace(work.begin(),
               work.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(work.size(), 20)),
               ',', '.');
  const std::optional<double> value = ScanDoubleClassicChecked(work.c_str());
  // "%lf" also accepts "inf" and "nan", which would upset the deviations and the fit.
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

double Deviation(double reading, double target) {
  return reading - target;
}

bool WithinTolerance(double deviation, double tolerance) {
  // 0.105 - 0.100 is 0.005000000000000004 in doubles: a reading that the protocol shows
  // exactly at the bound is within it. A nanometre is far below any gauge's resolution.
  constexpr double kSlack = 1e-9;
  // A NaN deviation fails this comparison and so counts as out.
  return std::fabs(deviation) <= tolerance + kSlack;
}

Evaluation Evaluate(const std::vector<MeasuringPoint>& points,
                    const std::vector<PointReadings>& readings, std::optional<double> tolerance,
                    double halfLength) {
  return EvaluateWith(points, readings, tolerance, [halfLength](const std::vector<Sample>& s) {
    return FitCrown(s, halfLength);
  });
}

Evaluation Evaluate(const std::vector<MeasuringPoint>& points,
                    const std::vector<PointReadings>& readings, std::optional<double> tolerance,
                    const ShapeProfile& profile) {
  return EvaluateWith(points, readings, tolerance, [&profile](const std::vector<Sample>& s) {
    // The circle keeps the parabola it has always been fitted with, to the last digit.
    if (profile.kind() != ShapeKind::kCircle) return FitShape(s, profile);
    std::optional<CrownFit> fit = FitCrown(s, profile.halfLength());
    // Without a positive rise the share stays 0 rather than dividing by zero.
    if (fit && profile.crownRise() > 0) fit->share = fit->crown / profile.crownRise();
    return fit;
  });
}

std::uint64_t EvaluationsMade() {
  return evaluationsMade.load(std::memory_order_relaxed);
}

double FittedDepth(const CrownFit& fit, const ShapeProfile& profile, double x) {
  // The fit must come from the same kind of shape: FitCrown fills c, while FitShape leaves it 0
  // and carries the curve in share.
  if (profile.kind() == ShapeKind::kCircle) return fit.a + fit.b * x + fit.c * x * x;
  return static_cast<double>(fit.a + fit.b * static_cast<long double>(x) +
                             fit.share * profile.DepthExtended(x));
}

}  // namespace brimtal
