#include "readings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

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
    if (std::fabs(m[pivot][col]) < 1e-12L) return std::nullopt;
    std::swap(m[col], m[pivot]);
    for (std::size_t row = 0; row < 3; ++row) {
      if (row == col) continue;
      const long double f = m[row][col] / m[col][col];
      for (std::size_t k = col; k < 4; ++k) m[row][k] -= f * m[col][k];
    }
  }
  return std::array<long double, 3>{m[0][3] / m[0][0], m[1][3] / m[1][1], m[2][3] / m[2][2]};
}

struct Sample {
  double x;
  double y;
};

std::optional<CrownFit> FitCrown(const std::vector<Sample>& samples, double halfLength) {
  if (samples.size() < 3 || !(halfLength > 0)) return std::nullopt;
  // In t = x/H the normal equations stay well conditioned whatever the length.
  const long double h = halfLength;
  std::array<std::array<long double, 4>, 3> m{};
  for (const Sample& s : samples) {
    const long double t = s.x / h;
    const long double powers[5] = {1, t, t * t, t * t * t, t * t * t * t};
    for (std::size_t i = 0; i < 3; ++i) {
      for (std::size_t j = 0; j < 3; ++j) m[i][j] += powers[i + j];
      m[i][3] += powers[i] * s.y;
    }
  }
  const auto v = Solve3(m);
  if (!v) return std::nullopt;
  CrownFit fit;
  fit.a = static_cast<double>((*v)[0]);
  fit.b = static_cast<double>((*v)[1] / h);
  fit.c = static_cast<double>((*v)[2] / (h * h));
  fit.crown = static_cast<double>((*v)[2]);
  fit.taper = static_cast<double>(2 * (*v)[1]);
  for (const Sample& s : samples) {
    const long double t = s.x / h;
    const long double y = (*v)[0] + (*v)[1] * t + (*v)[2] * t * t;
    fit.largestResidual = std::max(fit.largestResidual, static_cast<double>(std::fabs(s.y - y)));
  }
  return fit;
}

}  // namespace

std::optional<double> ParseReading(std::string_view cp1250Text) {
  std::string work = SetWorkText(cp1250Text);
  std::replace(work.begin(),
               work.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(work.size(), 20)),
               ',', '.');
  const std::optional<double> value = ScanDoubleClassicChecked(work.c_str());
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
  return std::fabs(deviation) <= tolerance + kSlack;
}

Evaluation Evaluate(const std::vector<MeasuringPoint>& points,
                    const std::vector<PointReadings>& readings, std::optional<double> tolerance,
                    double halfLength) {
  Evaluation result;
  std::vector<Sample> samples;
  bool anyOut = false;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const PointReadings taken = i < readings.size() ? readings[i] : PointReadings{};
    for (Side side : {Side::kLeft, Side::kRight}) {
      const std::optional<double>& reading = taken.at(side);
      if (!reading) {
        ++result.missing;
        continue;
      }
      ++result.taken;
      const double deviation = Deviation(*reading, points[i].depth);
      if (!result.worst || std::fabs(deviation) > std::fabs(result.worst->deviation)) {
        result.worst = WorstReading{i, side, deviation};
      }
      if (tolerance && !WithinTolerance(deviation, *tolerance)) anyOut = true;
      samples.push_back({side == Side::kLeft ? -points[i].x : points[i].x, *reading});
    }
  }
  if (tolerance) {
    result.verdict = anyOut               ? Verdict::kOut
                     : result.missing > 0 ? Verdict::kIncomplete
                                          : Verdict::kWithin;
  }
  result.fit = FitCrown(samples, halfLength);
  return result;
}

}  // namespace brimtal
