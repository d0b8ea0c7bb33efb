/*
 * Turns grinds into a capability study. AddToSample sorts each grind into counted or left out, and
 * CapabilityOfCounted divides the figures of each counted grind by its own tolerance and hands the
 * three series to CharacteristicOf for the chart, the flags, the indices and the verdict. Grinds
 * must be added in time order, since moving ranges compare neighbours and nothing here sorts them.
 * The study by grinder takes the same path over the same sample, filtered by grinder.
 */
#include "capability.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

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

ControlChart ChartOf(std::vector<double> values) {
  ControlChart chart;
  chart.values = std::move(values);
  // The empty case is told apart because size() is unsigned: 0 - 1 would wrap to a huge count and
  // reserve would throw.
  chart.movingRanges.reserve(chart.values.empty() ? 0 : chart.values.size() - 1);
  for (std::size_t i = 1; i < chart.values.size(); ++i)
    chart.movingRanges.push_back(std::fabs(chart.values[i] - chart.values[i - 1]));
  // For the values 0.1, 0.3, 0.2 the moving ranges are 0.2 and 0.1, their mean 0.15, so the limits
  // are 0.2 ± 0.399, that is -0.199 and 0.599, and the range limit is 0.490. With a single value
  // both limits fall on the mean.
  chart.mean = Mean(chart.values);
  chart.meanMovingRange = Mean(chart.movingRanges);
  chart.lowerLimit = chart.mean - kLimitFactor * chart.meanMovingRange;
  chart.upperLimit = chart.mean + kLimitFactor * chart.meanMovingRange;
  chart.movingRangeLimit = kRangeLimitFactor * chart.meanMovingRange;
  for (std::size_t i = 0; i < chart.values.size(); ++i)
    if (chart.values[i] < chart.lowerLimit || chart.values[i] > chart.upperLimit)
      chart.outside.push_back(i);
  for (std::size_t i = 0; i < chart.movingRanges.size(); ++i)
    if (chart.movingRanges[i] > chart.movingRangeLimit) chart.rangesOutside.push_back(i);
  return chart;
}

double StandardDeviation(const std::vector<double>& values, double mean) {
  if (values.size() < 2) return 0.0;
  double squares = 0.0;
  for (double v : values) squares += (v - mean) * (v - mean);
  return std::sqrt(squares / static_cast<double>(values.size() - 1));
}

bool SamePrinted(double a, double b) {
  char first[64], other[64];
  // Adding 0.0 turns a negative zero into a positive one, which would otherwise print with a minus
  // sign and differ from 0.000.
  std::snprintf(first, sizeof first, "%.3f", a + 0.0);
  std::snprintf(other, sizeof other, "%.3f", b + 0.0);
  return std::string_view(first) == std::string_view(other);
}

// Equal when printed as the charts print a share: rounding's last bits are no spread.
// Printing rounds monotonically, so the least and the largest value print alike only
// when every value between does: two conversions instead of one a value, which were
// half of a study.
bool AllEqualAsPrinted(const std::vector<double>& values) {
  if (values.empty()) return true;
  double least = values.front(), largest = values.front();
  for (double v : values) {
    // The shortcut by least and largest needs ordered values, and a NaN has no order, so one value
    // that is not finite sends the whole list to the comparison one by one.
    if (!std::isfinite(v)) {
      return std::all_of(values.begin(), values.end(),
                         [&](double w) { return SamePrinted(values.front(), w); });
    }
    least = std::min(least, v);
    largest = std::max(largest, v);
  }
  return SamePrinted(least, largest);
}

// The limits are ±1 (the values are shares of the tolerance), or 1 alone for a one-sided
// characteristic.
CapabilityIndices NormalIndices(double mean, double within, double overall, bool oneSided) {
  // A mean of 0.2 with sigma 0.25 gives a potential index of 2 / 1.5 = 1.33, while the centred one
  // is the smaller of 0.8 / 0.75 = 1.07 and 1.2 / 0.75 = 1.6. A sigma of 0 or NaN leaves the index
  // empty.
  const auto potential = [&](double sigma) -> std::optional<double> {
    if (oneSided || !(sigma > 0.0)) return std::nullopt;
    return 2.0 / (6.0 * sigma);
  };
  const auto centred = [&](double sigma) -> std::optional<double> {
    if (!(sigma > 0.0)) return std::nullopt;
    const double upper = (1.0 - mean) / (3.0 * sigma);
    return oneSided ? upper : std::min(upper, (mean + 1.0) / (3.0 * sigma));
  };
  return {potential(within), centred(within), potential(overall), centred(overall)};
}

// The 0.135 %, 50 % and 99.865 % points stand for x̄ - 3s, x̄ and x̄ + 3s.
CapabilityIndices PercentileIndices(const Percentiles& p, bool oneSided) {
  CapabilityIndices indices;
  // With points -0.4, 0.1 and 0.7 the upper side is 0.9 / 0.6 = 1.5 and the lower 1.1 / 0.5 = 2.2,
  // so ppk is 1.5 and pp is 2 / 1.1 = 1.82. An upper side of no width becomes NaN, which the
  // finite check below turns into an empty ppk.
  const double upper = p.high > p.median ? (1.0 - p.median) / (p.high - p.median) : NAN;
  const double lower = p.median > p.low ? (p.median + 1.0) / (p.median - p.low) : NAN;
  if (!oneSided && p.high > p.low) indices.pp = 2.0 / (p.high - p.low);
  const double centred = oneSided ? upper : std::min(upper, lower);
  if (std::isfinite(centred)) indices.ppk = centred;
  return indices;
}

CharacteristicCapability CharacteristicOf(std::vector<double> values, bool oneSided,
                                          RuleSet rules) {
  CharacteristicCapability result;
  result.oneSided = oneSided;
  result.chart = ChartOf(std::move(values));
  const std::vector<double>& v = result.chart.values;
  result.overallDeviation = StandardDeviation(v, result.chart.mean);
  const std::optional<double> lower = oneSided ? std::nullopt : std::optional<double>(-1.0);
  for (std::size_t i = 0; i < v.size(); ++i) {
    if ((lower && v[i] < *lower) || v[i] > 1.0) result.outsideLimits.push_back(i);
  }
  result.outsideShare = OutsideShareOf(v, lower, 1.0, result.chart.mean, result.overallDeviation);
  result.noSpread = AllEqualAsPrinted(v);
  // Differences too small to print would still give tiny limits with points beyond them, so the
  // marks ChartOf made are withdrawn along with the expected share. An empty series takes this
  // path too and returns with no flags, no indices and the verdict kNone.
  if (result.noSpread) {
    result.chart.outside.clear();
    result.chart.rangesOutside.clear();
    result.outsideShare.expectedPpm.reset();
  }
  std::vector<double> limits{1.0};
  if (lower) limits.push_back(*lower);
  result.histogram =
      HistogramOf(v, limits, result.chart.mean, result.noSpread ? 0.0 : result.overallDeviation);
  if (result.noSpread) return result;
  const double within = result.chart.meanMovingRange / kD2;
  result.flags = RuleFlags(v, result.chart.mean, within, rules);
  // The chart, flags and histogram are filled by now, so a series of 24 still has them.
  if (v.size() < kFewestGrindsForIndices) return result;

  result.normality = AndersonDarling(v);
  // Where no normality result comes back, the normal method is used. A rejected one leaves cp and
  // cpk empty, so the verdict below has to rest on ppk.
  if (result.normality && result.normality->rejected()) {
    result.percentiles = PercentilesOf(v);
    result.indices = PercentileIndices(*result.percentiles, oneSided);
  } else {
    result.indices = NormalIndices(result.chart.mean, within, result.overallDeviation, oneSided);
    if (result.indices->cp) result.cpBounds = CpBounds(*result.indices->cp, v.size());
    if (result.indices->cpk) result.cpkLowerBound = CpkLowerBound(*result.indices->cpk, v.size());
  }
  // One run rule flag or one moving range above its limit outweighs the index: a cpk of 2 still
  // gives kNotInControl. In control, 1.2 is marginal, 1.33 is capable, and an empty index leaves
  // kNone.
  const bool inControl = result.flags.empty() && result.chart.rangesOutside.empty();
  const std::optional<double> index =
      result.percentiles ? result.indices->ppk : result.indices->cpk;
  if (!inControl) {
    result.verdict = CapabilityVerdict::kNotInControl;
  } else if (index) {
    result.verdict = *index >= kCapableIndex    ? CapabilityVerdict::kCapable
                     : *index >= kMarginalIndex ? CapabilityVerdict::kMarginal
                                                : CapabilityVerdict::kNotCapable;
  }
  return result;
}

// A tolerance a share can be taken of: positive and finite.
bool HasTolerance(const CapabilityGrind& grind) {
  return grind.tolerance && *grind.tolerance > 0.0 && std::isfinite(*grind.tolerance);
}

// A figure of 0.05 at tolerance 0.02 is a share of 2.5 and passes; at tolerance 0.00001 it is 5000
// and fails.
bool WithinReason(double value, double tolerance) {
  const double share = value / tolerance;
  return std::isfinite(value) && std::fabs(value) <= kLargestFigure && std::isfinite(share) &&
         std::fabs(share) <= kLargestShare;
}

// Reads the tolerance, crown error and taper without checking that they are there, so Counts must
// have said yes first. A missing largest deviation is no objection.
bool SharesWithinReason(const CapabilityGrind& grind) {
  const double t = *grind.tolerance;
  return t <= kLargestFigure && WithinReason(*grind.crownError, t) &&
         WithinReason(*grind.taper, t) &&
         (!grind.largestDeviation || WithinReason(*grind.largestDeviation, t));
}

}  // namespace

// Walks from the hashed slot, wrapping at the end, to the one holding the name or the first empty
// one. The mask needs a table size that is a power of two, and the walk relies on empty slots to
// end, so slots_ must be filled in before the call.
std::size_t NameList::SlotOf(std::string_view name) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = std::hash<std::string_view>{}(name)&mask;
  while (slots_[slot] != 0 && names_[slots_[slot] - 1] != name) slot = (slot + 1) & mask;
  return slot;
}

std::uint32_t NameList::Of(std::string_view name) {
  // The same roll or grinder comes many times in a row: the last one is asked first.
  if (!names_.empty() && names_.back() == name)
    return static_cast<std::uint32_t>(names_.size() - 1);
  if (slots_.empty()) slots_.assign(64, 0);
  std::size_t slot = SlotOf(name);
  if (slots_[slot] != 0) return slots_[slot] - 1;
  names_.emplace_back(name);
  // The 33rd name makes 66 > 64, so the table doubles to 128 and each name, the new one included,
  // is placed afresh under the new mask. The slot found above is stale then, so only the other
  // branch uses it.
  if (names_.size() * 2 > slots_.size()) {
    slots_.assign(slots_.size() * 2, 0);
    for (std::size_t i = 0; i < names_.size(); ++i) {
      slots_[SlotOf(names_[i])] = static_cast<std::uint32_t>(i + 1);
    }
  } else {
    slots_[slot] = static_cast<std::uint32_t>(names_.size());
  }
  return static_cast<std::uint32_t>(names_.size() - 1);
}

CapabilityGrind CapabilityGrindOf(const GrindRecord& record) {
  std::optional<double> crownError, largest;
  if (record.achievedCrown) crownError = *record.achievedCrown - record.h;
  if (record.largestDeviation) largest = std::fabs(record.largestDeviation->deviation);
  return {record.tolerance, crownError,    record.taper,  largest,
          record.time,      record.rollId, record.grinder};
}

bool Counts(const CapabilityGrind& grind) {
  return HasTolerance(grind) && grind.crownError && grind.taper;
}

void AddToSample(CapabilitySample& sample, const GrindFigures& figures, std::string_view rollId,
                 std::string_view grinder) {
  CapabilityGrind grind{figures.tolerance,
                        figures.crownError,
                        figures.taper,
                        figures.largestDeviation,
                        figures.time,
                        {},
                        {}};
  if (Counts(grind) && SharesWithinReason(grind)) {
    sample.counted.push_back(
        {*grind.tolerance, *grind.crownError, *grind.taper,
         grind.largestDeviation ? std::optional(std::fabs(*grind.largestDeviation)) : std::nullopt,
         grind.time, sample.rolls.Of(rollId), sample.grinders.Of(grinder)});
  } else {
    sample.grinders.Of(grinder);  // a grinder all of whose grinds are left out is named too
    grind.rollId = rollId;
    grind.grinder = grinder;
    sample.leftOut.push_back(std::move(grind));
  }
}

void AddToSample(CapabilitySample& sample, CapabilityGrind grind) {
  AddToSample(sample,
              {grind.tolerance, grind.crownError, grind.taper, grind.largestDeviation, grind.time},
              grind.rollId, grind.grinder);
}

CapabilitySample SampleOf(const std::vector<CapabilityGrind>& grinds) {
  CapabilitySample sample;
  for (const CapabilityGrind& grind : grinds) AddToSample(sample, grind);
  return sample;
}

void AppendSample(CapabilitySample& earlier, CapabilitySample&& later) {
  const auto numbers = [](NameList& into, const NameList& from) {
    std::vector<std::uint32_t> number(from.size());
    // Element i is the number in the earlier list of the name the later list numbers i. If the
    // earlier list is A, B and the later one B, C, the result is 1, 2: B is found and C is added.
    for (std::uint32_t i = 0; i < from.size(); ++i) number[i] = into.Of(from.at(i));
    return number;
  };
  // A left-out grind names its grinder where it stands, so the grinders are met in order.
  const std::vector<std::uint32_t> rolls = numbers(earlier.rolls, later.rolls);
  const std::vector<std::uint32_t> grinders = numbers(earlier.grinders, later.grinders);
  earlier.counted.reserve(earlier.counted.size() + later.counted.size());
  for (CountedGrind& grind : later.counted) {
    grind.roll = rolls[grind.roll];
    grind.grinder = grinders[grind.grinder];
    earlier.counted.push_back(grind);
  }
  earlier.leftOut.insert(earlier.leftOut.end(), std::make_move_iterator(later.leftOut.begin()),
                         std::make_move_iterator(later.leftOut.end()));
  later = {};
}

namespace {

Capability CapabilityOfCounted(const CapabilitySample& sample, RuleSet rules,
                               const std::optional<std::uint32_t>& grinder) {
  Capability capability;
  capability.rules = rules;
  for (const CapabilityGrind& grind : sample.leftOut) {
    if (grinder && grind.grinder != sample.grinders.at(*grinder)) continue;
    const LeftOutReason reason = !HasTolerance(grind) ? LeftOutReason::kNoTolerance
                                 : !Counts(grind)     ? LeftOutReason::kNoFit
                                                      : LeftOutReason::kBeyondReason;
    ++(reason == LeftOutReason::kNoTolerance ? capability.withoutTolerance
       : reason == LeftOutReason::kNoFit     ? capability.withoutFit
                                             : capability.beyondReason);
    capability.leftOut.push_back({grind.time, grind.rollId, reason});
  }
  std::vector<double> crownErrors, tapers, largest;
  std::vector<std::int64_t> times, largestTimes;
  std::vector<std::uint32_t> rolls, largestRolls;
  bool oneTolerance = true;
  for (const CountedGrind& grind : sample.counted) {
    if (grinder && grind.grinder != *grinder) continue;
    // The first counted grind sets the tolerance and the rest are compared with it exactly; one
    // that differs clears it after the loop. With no counted grind it stays empty.
    if (capability.counted == 0) capability.commonTolerance = grind.tolerance;
    oneTolerance = oneTolerance && *capability.commonTolerance == grind.tolerance;
    ++capability.counted;
    crownErrors.push_back(grind.crownError / grind.tolerance);
    tapers.push_back(grind.taper / grind.tolerance);
    times.push_back(grind.time);
    rolls.push_back(grind.roll);
    // Grinds without this reading are skipped, so the series can be shorter than the other two and
    // needs times and rolls of its own to keep the indices aligned.
    if (grind.largestDeviation) {
      largest.push_back(*grind.largestDeviation / grind.tolerance);
      largestTimes.push_back(grind.time);
      largestRolls.push_back(grind.roll);
    }
  }
  if (!oneTolerance) capability.commonTolerance.reset();
  capability.crownError = CharacteristicOf(std::move(crownErrors), false, rules);
  capability.taper = CharacteristicOf(std::move(tapers), false, rules);
  capability.largestDeviation = CharacteristicOf(std::move(largest), true, rules);
  capability.crownError.times = times;
  capability.crownError.rolls = rolls;
  capability.taper.times = std::move(times);
  capability.taper.rolls = std::move(rolls);
  capability.largestDeviation.times = std::move(largestTimes);
  capability.largestDeviation.rolls = std::move(largestRolls);
  // The whole sample's names, even in one grinder's study, because the roll numbers index the
  // sample's list.
  for (std::uint32_t i = 0; i < sample.rolls.size(); ++i) {
    capability.rollNames.push_back(sample.rolls.at(i));
  }
  return capability;
}

}  // namespace

Capability CapabilityOf(const CapabilitySample& sample, RuleSet rules) {
  return CapabilityOfCounted(sample, rules, std::nullopt);
}

Capability CapabilityOf(const std::vector<CapabilityGrind>& grinds, RuleSet rules) {
  return CapabilityOf(SampleOf(grinds), rules);
}

std::vector<GrinderCapability> CapabilityByGrinder(const CapabilitySample& sample, RuleSet rules) {
  std::vector<GrinderCapability> grinders;
  // A grinder whose grinds were all left out is in the list too and gets a study with counted 0.
  // Each turn goes over the whole sample, so the work grows with grinders times grinds.
  for (std::uint32_t g = 0; g < sample.grinders.size(); ++g) {
    grinders.push_back({sample.grinders.at(g), CapabilityOfCounted(sample, rules, g)});
  }
  // The grinder numbers follow the order first met, so the sort by name comes after each study has
  // been made by number.
  std::sort(
      grinders.begin(), grinders.end(),
      [](const GrinderCapability& a, const GrinderCapability& b) { return a.grinder < b.grinder; });
  return grinders;
}

}  // namespace brimtal
