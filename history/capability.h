#pragma once
// Process capability over grinds: can a grinder hold the crown and the taper within the
// tolerance, and is it drifting. Each grind gives its characteristics as shares of its own
// tolerance, so that grinds with different tolerances pool and the limits are always ±1:
// the crown error and the taper, two-sided, and the largest |deviation| of a reading, one-
// sided with zero as its natural bound. SPC practice reads the answer as a whole: the
// indices with how sure they are, only for a process in control (no run rule fired), by
// the percentile method where the values are not normal.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "capability_statistics.h"
#include "control_rules.h"
#include "grind_record.h"

namespace brimtal {

// What a grind contributes, whether it counts or not.
struct CapabilityGrind {
  std::optional<double> tolerance;
  std::optional<double> crownError;        // achieved crown - h, mm; nothing without a fit
  std::optional<double> taper;             // mm
  std::optional<double> largestDeviation;  // |reading - target| at its worst, mm
  std::int64_t time = 0;                   // UTC seconds
  std::string rollId;
  std::string grinder;
};

CapabilityGrind CapabilityGrindOf(const GrindRecord& record);

// A grind that counts: a positive, finite tolerance, a fit, and shares within reason. Small,
// since a study may hold a million of them: the roll and grinder are numbers into the
// sample's lists of names.
struct CountedGrind {
  double tolerance = 0.0;
  double crownError = 0.0;  // achieved crown - h, mm
  double taper = 0.0;       // mm
  std::optional<double> largestDeviation;
  std::int64_t time = 0;
  std::uint32_t roll = 0, grinder = 0;
};

// Each name once, in the order first met.
class NameList {
 public:
  std::uint32_t Of(std::string_view name);
  const std::string& at(std::uint32_t index) const { return names_[index]; }
  std::size_t size() const { return names_.size(); }

 private:
  std::vector<std::string> names_;
  // Open addressing over the names' indices (+1; 0 is an empty slot), at most half full:
  // a study asks a million times, and a node per name costs a cache miss or two each.
  std::vector<std::uint32_t> slots_;
  std::size_t SlotOf(std::string_view name) const;
};

// What a study reads: the grinds that count in the order they were made (the charts'
// order), and those left out in theirs.
struct CapabilitySample {
  std::vector<CountedGrind> counted;
  std::vector<CapabilityGrind> leftOut;
  NameList rolls, grinders;
};

// A share beyond this many tolerances is no grind but a fault in its record (a figure of
// 300 digits, a tolerance of 1e-300): it is left out and named.
inline constexpr double kLargestShare = 1000.0;
// Nor is a figure of more than ten metres (no roll has one), whatever its share: so no
// figure the page prints in mm is wider than its field.
inline constexpr double kLargestFigure = 10000.0;

// Whether a grind counts as far as the stores can tell (a tolerance and a fit); the stores'
// statements hold the same rule. AddToSample also leaves out shares beyond reason.
bool Counts(const CapabilityGrind& grind);
// Adds one grind, the next in time, to those that count or to those left out.
void AddToSample(CapabilitySample& sample, CapabilityGrind grind);
// The same for a store that reads a million of them: the names as the row holds them, kept
// only as numbers into the sample's lists unless the grind is left out.
struct GrindFigures {
  std::optional<double> tolerance, crownError, taper, largestDeviation;
  std::int64_t time = 0;
};
void AddToSample(CapabilitySample& sample, const GrindFigures& figures, std::string_view rollId,
                 std::string_view grinder);
// Sorts grinds in time order into those that count and those left out.
CapabilitySample SampleOf(const std::vector<CapabilityGrind>& grinds);
// The grinds of a later stretch of time after those of an earlier one: the same sample as
// if every grind had been added in turn, its names numbered in the order first met.
void AppendSample(CapabilitySample& earlier, CapabilitySample&& later);

enum class Characteristic { kCrownError, kTaper, kLargestDeviation };
inline constexpr std::size_t kCharacteristicCount = 3;

// An individuals and moving-range chart with its limits; a point is marked where it lies
// beyond one.
struct ControlChart {
  std::vector<double> values;              // in time order
  std::vector<double> movingRanges;        // |x[i] - x[i-1]|, one fewer than the values
  double mean = 0.0;                       // x̄
  double meanMovingRange = 0.0;            // MR̄
  double lowerLimit = 0.0;                 // x̄ - 2.66 MR̄
  double upperLimit = 0.0;                 // x̄ + 2.66 MR̄
  double movingRangeLimit = 0.0;           // 3.267 MR̄
  std::vector<std::size_t> outside;        // indices of values beyond a limit
  std::vector<std::size_t> rangesOutside;  // indices of moving ranges above theirs
};

// Cp, Cpk from the spread within (MR̄ / 1.128), Pp, Ppk from the overall standard
// deviation, against the tolerance's limits, ±1 as shares of it. A one-sided
// characteristic has its upper indices only (Cpk and Ppk are then Cpu and Ppu). Nothing
// where there is no spread. By the percentile method, Pp and Ppk alone.
struct CapabilityIndices {
  std::optional<double> cp, cpk, pp, ppk;
};

inline constexpr std::size_t kFewestGrindsForIndices = 25;
inline constexpr double kCapableIndex = 1.33;
inline constexpr double kMarginalIndex = 1.00;

enum class CapabilityVerdict {
  kNone,          // too few grinds, or no spread: nothing to say
  kNotInControl,  // a run rule fired: the indices do not predict
  kNotCapable,    // below 1.00
  kMarginal,      // 1.00 to 1.33
  kCapable,       // 1.33 and above
};

struct CharacteristicCapability {
  bool oneSided = false;  // an upper limit and the natural bound zero
  ControlChart chart;
  std::vector<std::int64_t> times;  // each value's grind
  std::vector<std::uint32_t> rolls;
  double overallDeviation = 0.0;  // s, with n - 1
  // Equal values, to the printed three decimals: no spread, no limits, nothing marked.
  bool noSpread = false;
  std::vector<RuleFlag> flags;             // the run rules on the individuals
  std::vector<std::size_t> outsideLimits;  // values beyond the tolerance
  // Nothing below kFewestGrindsForIndices grinds.
  std::optional<CapabilityIndices> indices;
  std::optional<Bounds> cpBounds;
  std::optional<double> cpkLowerBound;
  std::optional<Normality> normality;
  std::optional<Percentiles> percentiles;  // where the values are not normal
  OutsideShare outsideShare;
  Histogram histogram;
  CapabilityVerdict verdict = CapabilityVerdict::kNone;
};

enum class LeftOutReason { kNoTolerance, kNoFit, kBeyondReason };

// A grind that does not count, so that the inspector can find it.
struct LeftOutGrind {
  std::int64_t time = 0;
  std::string rollId;
  LeftOutReason reason = LeftOutReason::kNoTolerance;
};

struct Capability {
  RuleSet rules = RuleSet::kWesternElectric;
  std::size_t counted = 0;  // n
  std::size_t withoutTolerance = 0;
  std::size_t withoutFit = 0;
  std::size_t beyondReason = 0;
  std::vector<LeftOutGrind> leftOut;  // in time order
  // The one tolerance of every counted grind, where they share one: the values in mm are
  // then the shares times it.
  std::optional<double> commonTolerance;
  CharacteristicCapability crownError;        // (achieved crown - h) / tolerance
  CharacteristicCapability taper;             // taper / tolerance
  CharacteristicCapability largestDeviation;  // |largest deviation| / tolerance
  std::vector<std::string> rollNames;         // what CharacteristicCapability::rolls index

  const CharacteristicCapability& of(Characteristic c) const {
    return c == Characteristic::kCrownError ? crownError
           : c == Characteristic::kTaper    ? taper
                                            : largestDeviation;
  }
};

// A grind left out is counted by its reason: no positive tolerance first, then no fit,
// then shares beyond reason.
Capability CapabilityOf(const CapabilitySample& sample, RuleSet rules = RuleSet::kWesternElectric);
// grinds in time order, as SampleOf sorts them.
Capability CapabilityOf(const std::vector<CapabilityGrind>& grinds,
                        RuleSet rules = RuleSet::kWesternElectric);

// One grinder's study, for the table of all grinders: their grinds counted apart, since a
// moving range between two machines' grinds means nothing.
struct GrinderCapability {
  std::string grinder;
  Capability capability;
};
// In the grinders' name order.
std::vector<GrinderCapability> CapabilityByGrinder(const CapabilitySample& sample,
                                                   RuleSet rules = RuleSet::kWesternElectric);

}  // namespace brimtal
