/*
 * Turns roll readings into a whole-step compensation table in two stages. MakeCorrection checks
 * its settings, smooths the residual, then applies gain, lift and clamp in millimetres on the
 * radius; TabulateCorrection samples that profile at equidistant stations and converts to the
 * layout's unit only there. Values are stored as integer step counts, so every conversion passes
 * through UsableStep first. A refused correction carries its reason and yields a table without
 * stations.
 */
#include "correction_table.h"

#include <algorithm>
#include <cmath>

namespace brimtal {
namespace {

// Exact in a double, unlike std::pow's result on every library.
constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

// Unit and measure multiply: 0.05 mm on the radius becomes 0.05 x 1000 x 2 = 100 in micrometres on
// the diameter.
double Scale(const TableLayout& layout) {
  const double unit = layout.unit == TableUnit::kMicrometre ? 1000.0
                      : layout.unit == TableUnit::kInch     ? 1.0 / 25.4
                                                            : 1.0;
  return unit * (layout.measure == TableMeasure::kDiameter ? 2.0 : 1.0);
}

}  // namespace

DecimalStep UsableStep(DecimalStep step) {
  // These bounds keep decimals a valid index into kPowersOfTen, which has ten entries, and digits
  // a nonzero divisor.
  if (step.digits < 1 || step.digits > kLargestStepDigits || step.decimals < 0 ||
      step.decimals > kMostDecimals) {
    return DecimalStep{};
  }
  return step;
}

double DecimalStep::value() const {
  const DecimalStep usable = UsableStep(*this);
  return static_cast<double>(usable.digits) / kPowersOfTen[usable.decimals];
}

std::int64_t RoundedToSteps(double value, DecimalStep resolution) {
  resolution = UsableStep(resolution);
  // Scaling by the power of ten before dividing avoids a rounded decimal step: 0.0123 in steps of
  // {5, 4} is 123 / 5 = 24.6, which rounds to 25.
  const double steps =
      value * kPowersOfTen[resolution.decimals] / static_cast<double>(resolution.digits);
  // Neither NaN nor an infinity has an integer value to cast to, so both count as no correction.
  if (!std::isfinite(steps)) return 0;
  // Far beyond any clamp, and within what an int64 holds.
  constexpr double kFarthest = 1e18;
  return static_cast<std::int64_t>(std::round(std::clamp(steps, -kFarthest, kFarthest)));
}

std::int64_t ClampSteps(double clampMm, const TableLayout& layout) {
  const DecimalStep resolution = UsableStep(layout.resolution);
  const double steps = InLayoutUnit(clampMm, layout) * kPowersOfTen[resolution.decimals] /
                       static_cast<double>(resolution.digits);
  // Written as a negation so that NaN gives 0 too.
  if (!(steps > 0)) return 0;
  // Floored, since rounding up would pass the clamp: 0.05 mm in steps of 0.0001 inch is 19.685, so
  // 19.
  return static_cast<std::int64_t>(std::floor(std::min(steps, 1e18) + 1e-6));
}

double InLayoutUnit(double mmOnRadius, const TableLayout& layout) {
  return mmOnRadius * Scale(layout);
}

double CorrectionTable::step() const {
  // n stations enclose n - 1 gaps over the length 2H.
  return z.size() < 2 ? 0.0 : 2 * halfLength / static_cast<double>(z.size() - 1);
}

double CorrectionTable::Value(std::size_t i) const {
  const DecimalStep resolution = UsableStep(layout.resolution);
  return static_cast<double>(steps[i]) * static_cast<double>(resolution.digits) /
         kPowersOfTen[resolution.decimals];
}

Correction MakeCorrection(const std::vector<MeasuringPoint>& points,
                          const std::vector<PointReadings>& readings, double halfLength,
                          double wheelWidth, const CorrectionSettings& settings) {
  Correction correction;
  correction.settings = settings;
  correction.halfLength = halfLength;
  correction.filter = SmoothingFor(wheelWidth);
  if (!std::isfinite(wheelWidth) || !(wheelWidth > 0)) {
    correction.refusal = CorrectionRefusal::kBadWheelWidth;
    return correction;
  }
  // NaN fails both comparisons, so the negated range refuses it; the clamp test below works the
  // same way.
  if (!(settings.gain >= 0 && settings.gain <= kLargestGain)) {
    correction.refusal = CorrectionRefusal::kBadGain;
    return correction;
  }
  if (!(settings.clampMm > 0 && settings.clampMm <= kLargestClamp)) {
    correction.refusal = CorrectionRefusal::kBadClamp;
    return correction;
  }
  const ResidualProfile residual = MakeResidualProfile(points, readings, halfLength);
  if (!residual.ok()) {
    correction.refusal = CorrectionRefusal::kResidual;
    correction.residualRefusal = residual.refusal;
    return correction;
  }
  correction.profile = Smooth(residual, wheelWidth);
  std::vector<double>& values = correction.profile.values;
  for (double& value : values) value *= settings.gain;
  // A correction can only take material off: lifted so that its least value is 0.
  const double least = *std::min_element(values.begin(), values.end());
  // The clamp acts after the lift: -0.010, 0.020, 0.060 become 0, 0.030, 0.070, and a 0.050 clamp
  // cuts the last to 0.050. extraStock is then 0.010.
  for (double& value : values) value = std::min(value - least, settings.clampMm);
  correction.extraStock = -least;
  return correction;
}

CorrectionTable TabulateCorrection(const Correction& correction, const TableLayout& layout,
                                   std::size_t count) {
  CorrectionTable table;
  table.layout = layout;
  table.halfLength = correction.halfLength;
  table.extraStock = correction.extraStock;
  if (!correction.ok()) return table;
  // The limit is brought into range first because std::clamp on count needs its upper bound no
  // lower than kFewestStations.
  const std::size_t limit = std::clamp(layout.pointLimit, kFewestStations, kMostStations);
  count = std::clamp(count, kFewestStations, limit);
  const double halfLength = correction.halfLength;
  const double step = 2 * halfLength / static_cast<double>(count - 1);
  const std::int64_t most = ClampSteps(correction.settings.clampMm, layout);
  table.z.reserve(count);
  table.steps.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    // The last station is the end itself, not the first plus the steps' rounding.
    const double x = i + 1 == count ? halfLength : -halfLength + static_cast<double>(i) * step;
    // Only the reported z shifts with the origin; the profile is still sampled at x, measured from
    // the middle.
    const double z = layout.origin == TableOrigin::kMiddle ? x : x + halfLength;
    const double value = InLayoutUnit(correction.profile.At(x), layout);
    table.z.push_back(i + 1 == count && layout.origin == TableOrigin::kLeftEnd ? 2 * halfLength
                                                                               : z);
    // Rounding to nearest can overshoot the clamp, as 19.685 steps round to 20, so the result is
    // held to the floored 19.
    table.steps.push_back(
        std::clamp<std::int64_t>(RoundedToSteps(value, layout.resolution), 0, most));
  }
  return table;
}

}  // namespace brimtal
