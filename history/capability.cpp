/*
 * Works out from past grinds how well the crown error and the taper keep to tolerance. AddToSample
 * sorts each grind into counted or left out. CapabilityOf divides the counted values by their own
 * tolerance, so grinds of different tolerances share the limits ±1, and CharacteristicOf turns
 * each series into a control chart and indices. The order of the grinds matters, since moving
 * ranges compare neighbours, and it is kept throughout.
 */
#include "capability.h"

#include <algorithm>
#include <cmath>

namespace brimtal {
namespace {

// The constants of the individuals chart: d2 for ranges of two, 3/d2, and D4.
constexpr double kD2 = 1.128;
constexpr double kLimitFactor = 2.66;
constexpr double kRangeLimitFactor = 3.267;

double Mean(const std::vector<double>& values) {
  if (values.empty()) return 0.0;
  double sum = 0.0;
  for (double v : values) sum += v;
  return sum / static_cast<double>(values.size());
}

// Values 0.1, 0.3 and 0.2 give moving ranges 0.2 and 0.1 with a mean of 0.15, so the limits are
// 0.2 ± 0.399, and 0.49 for the ranges.
ControlChart ChartOf(std::vector<double> values) {
  ControlChart chart;
  chart.values = std::move(values);
  // Without the test, size() - 1 on an empty list would wrap round to a huge unsigned number.
  chart.movingRanges.reserve(chart.values.empty() ? 0 : chart.values.size() - 1);
  for (std::size_t i = 1; i < chart.values.size(); ++i)
    chart.movingRanges.push_back(std::fabs(chart.values[i] - chart.values[i - 1]));
  chart.mean = Mean(chart.values);
  chart.meanMovingRange = Mean(chart.movingRanges);
  chart.lowerLimit = chart.mean - kLimitFactor * chart.meanMovingRange;
  chart.upperLimit = chart.mean + kLimitFactor * chart.meanMovingRange;
  chart.movingRangeLimit = kRangeLimitFactor * chart.meanMovingRange;
  for (std::size_t i = 0; i < chart.values.size(); ++i)
    if (chart.values[i] < chart.lowerLimit || chart.values[i] > chart.upperLimit)
      chart.outside.push_back(i);
  // Index i here means the step from value i to value i + 1.
  for (std::size_t i = 0; i < chart.movingRanges.size(); ++i)
    if (chart.movingRanges[i] > chart.movingRangeLimit) chart.rangesOutside.push_back(i);
  return chart;
}

double StandardDeviation(const std::vector<double>& values, double mean) {
  // The zero for fewer than two values makes Potential and Centred return nothing, and avoids
  // dividing by n - 1 = 0.
  if (values.size() < 2) return 0.0;
  double squares = 0.0;
  for (double v : values) squares += (v - mean) * (v - mean);
  return std::sqrt(squares / static_cast<double>(values.size() - 1));
}

// The limits are ±1: the values are shares of the tolerance.
std::optional<double> Potential(double sigma) {
  if (!(sigma > 0.0)) return std::nullopt;
  // The width between the limits over six sigma: a sigma of 0.25 gives 1.33.
  return 2.0 / (6.0 * sigma);
}

std::optional<double> Centred(double mean, double sigma) {
  if (!(sigma > 0.0)) return std::nullopt;
  // The nearer limit decides: mean 0.2 and sigma 0.25 give 0.8 / 0.75 = 1.07. A mean beyond ±1
  // makes the result negative.
  return std::min(1.0 - mean, mean + 1.0) / (3.0 * sigma);
}

CharacteristicCapability CharacteristicOf(std::vector<double> values) {
  CharacteristicCapability result;
  result.chart = ChartOf(std::move(values));
  result.overallDeviation = StandardDeviation(result.chart.values, result.chart.mean);
  if (result.chart.values.size() >= kFewestGrindsForIndices) {
    // This spread comes from neighbouring grinds only, the overall one from all values about their
    // mean, so a slow drift shows mostly in the second.
    const double within = result.chart.meanMovingRange / kD2;
    const double overall = result.overallDeviation;
    result.indices = CapabilityIndices{Potential(within), Centred(result.chart.mean, within),
                                       Potential(overall), Centred(result.chart.mean, overall)};
  }
  return result;
}

// A tolerance a share can be taken of: positive and finite.
bool HasTolerance(const CapabilityGrind& grind) {
  return grind.tolerance && *grind.tolerance > 0.0 && std::isfinite(*grind.tolerance);
}

}  // namespace

CapabilityGrind CapabilityGrindOf(const GrindRecord& record) {
  std::optional<double> crownError;
  // Stays empty without an achieved crown, and Counts then leaves the grind out.
  if (record.achievedCrown) crownError = *record.achievedCrown - record.h;
  return {record.tolerance, crownError, record.taper, record.time, record.rollId};
}

bool Counts(const CapabilityGrind& grind) {
  return HasTolerance(grind) && grind.crownError && grind.taper;
}

void AddToSample(CapabilitySample& sample, CapabilityGrind grind) {
  if (Counts(grind)) {
    // The dereferences rely on Counts having found all three values present.
    sample.counted.push_back({*grind.tolerance, *grind.crownError, *grind.taper});
  } else {
    sample.leftOut.push_back(std::move(grind));
  }
}

CapabilitySample SampleOf(const std::vector<CapabilityGrind>& grinds) {
  CapabilitySample sample;
  for (const CapabilityGrind& grind : grinds) AddToSample(sample, grind);
  return sample;
}

Capability CapabilityOf(const CapabilitySample& sample) {
  Capability capability;
  for (const CapabilityGrind& grind : sample.leftOut) {
    // The tolerance is tested first, so a grind lacking both tolerance and fit is counted once,
    // under no tolerance.
    const bool noTolerance = !HasTolerance(grind);
    ++(noTolerance ? capability.withoutTolerance : capability.withoutFit);
    capability.leftOut.push_back(
        {grind.time, grind.rollId,
         noTolerance ? LeftOutReason::kNoTolerance : LeftOutReason::kNoFit});
  }
  std::vector<double> crownErrors, tapers;
  crownErrors.reserve(sample.counted.size());
  tapers.reserve(sample.counted.size());
  bool oneTolerance = true;
  for (const CountedGrind& grind : sample.counted) {
    // The first counted grind supplies the candidate, which also makes the dereference on the next
    // line valid. Any later grind with a different tolerance clears it after the loop.
    if (capability.counted == 0) capability.commonTolerance = grind.tolerance;
    oneTolerance = oneTolerance && *capability.commonTolerance == grind.tolerance;
    ++capability.counted;
    crownErrors.push_back(grind.crownError / grind.tolerance);
    tapers.push_back(grind.taper / grind.tolerance);
  }
  if (!oneTolerance) capability.commonTolerance.reset();
  capability.crownError = CharacteristicOf(std::move(crownErrors));
  capability.taper = CharacteristicOf(std::move(tapers));
  return capability;
}

Capability CapabilityOf(const std::vector<CapabilityGrind>& grinds) {
  return CapabilityOf(SampleOf(grinds));
}

}  // namespace brimtal
