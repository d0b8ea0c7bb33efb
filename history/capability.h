#pragma once
// Process capability over grinds: can a grinder hold the crown and the taper within the
// tolerance, and is it drifting. Each grind gives two characteristics as shares of its own
// tolerance, so that grinds with different tolerances pool and the limits are always ±1.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "grind_record.h"

namespace brimtal {

// What a grind contributes, whether it counts or not.
struct CapabilityGrind {
  std::optional<double> tolerance;
  std::optional<double> crownError;  // achieved crown - h, mm; nothing without a fit
  std::optional<double> taper;       // mm
  std::int64_t time = 0;             // UTC seconds, of a grind left out
  std::string rollId;                // of a grind left out
};

CapabilityGrind CapabilityGrindOf(const GrindRecord& record);

// A grind that counts: a positive, finite tolerance and a fit. Three numbers, since a study
// may hold a million of them.
struct CountedGrind {
  double tolerance = 0.0;
  double crownError = 0.0;  // achieved crown - h, mm
  double taper = 0.0;       // mm
};

// What a study reads: the grinds that count in the order they were made (the charts'
// order), and those left out in theirs; only a grind left out needs its time and roll, to
// be named.
struct CapabilitySample {
  std::vector<CountedGrind> counted;
  std::vector<CapabilityGrind> leftOut;
};

// Whether a grind counts; the stores' statements hold the same rule.
bool Counts(const CapabilityGrind& grind);
// Adds one grind, the next in time, to those that count or to those left out.
void AddToSample(CapabilitySample& sample, CapabilityGrind grind);
// Sorts grinds in time order into those that count and those left out.
CapabilitySample SampleOf(const std::vector<CapabilityGrind>& grinds);

enum class Characteristic { kCrownError, kTaper };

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
// deviation, against the tolerance's limits, ±1 as shares of it. Nothing where the spread is zero.
struct CapabilityIndices {
  std::optional<double> cp, cpk, pp, ppk;
};

inline constexpr std::size_t kFewestGrindsForIndices = 25;

struct CharacteristicCapability {
  ControlChart chart;
  double overallDeviation = 0.0;  // s, with n - 1
  // Nothing below kFewestGrindsForIndices grinds.
  std::optional<CapabilityIndices> indices;
};

enum class LeftOutReason { kNoTolerance, kNoFit };

// A grind that does not count, so that the inspector can find it.
struct LeftOutGrind {
  std::int64_t time = 0;
  std::string rollId;
  LeftOutReason reason = LeftOutReason::kNoTolerance;
};

struct Capability {
  std::size_t counted = 0;  // n
  std::size_t withoutTolerance = 0;
  std::size_t withoutFit = 0;
  std::vector<LeftOutGrind> leftOut;  // in time order
  // The one tolerance of every counted grind, where they share one: the values in mm are
  // then the shares times it.
  std::optional<double> commonTolerance;
  CharacteristicCapability crownError;  // (achieved crown - h) / tolerance
  CharacteristicCapability taper;       // taper / tolerance

  const CharacteristicCapability& of(Characteristic c) const {
    return c == Characteristic::kCrownError ? crownError : taper;
  }
};

// A grind left out is counted by its reason: no positive tolerance first, then no fit.
Capability CapabilityOf(const CapabilitySample& sample);
// grinds in time order, as SampleOf sorts them.
Capability CapabilityOf(const std::vector<CapabilityGrind>& grinds);

}  // namespace brimtal
