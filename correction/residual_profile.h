#pragma once
// What the last grind left: target minus reading along the roll, at each reading's own
// signed place, as the stations a correction is made from.

#include <cstddef>
#include <optional>
#include <vector>

#include "geometry/measuring_points.h"
#include "geometry/readings.h"

namespace brimtal {

// One place along the roll: x mm from the middle (left is -x), what is still to be taken
// off there in mm on the radius (target - reading: positive where the grind stayed short).
struct ResidualStation {
  double x = 0.0;
  double residual = 0.0;
  bool operator==(const ResidualStation&) const = default;
};

// Why no residual could be formed. A correction from fewer places would invent the roll's
// shape between them, so the rule is: at least three distinct places, and on each side of
// the middle one at least halfway to its end (|x| >= H/2); beyond the outermost place the
// residual is held flat to the end, never extrapolated further than that half.
enum class ResidualRefusal {
  kNone,
  kBadHalfLength,       // H is not a finite number above 0
  kMismatchedReadings,  // not one PointReadings for each point
  kNotFinite,           // a point's place or target, or a reading, is not a finite number
  kOutsideRoll,         // a point lies beyond the end (|x| > H)
  kBeyondAnyGrind,      // a reading more than 10 mm from its target: a slip, not a grind
  kTooFewStations,      // fewer than 3 distinct places read
  kEndsNotCovered,      // a side has no reading from halfway out to its end
};

struct ResidualProfile {
  ResidualRefusal refusal = ResidualRefusal::kNone;
  double halfLength = 0.0;                // H, mm
  std::vector<ResidualStation> stations;  // x strictly increasing; empty when refused
  bool ok() const { return refusal == ResidualRefusal::kNone; }

  // The residual at x mm: linear between neighbouring stations, held flat beyond the
  // outermost ones. 0 when refused.
  double At(double x) const;
};

inline constexpr std::size_t kFewestResidualStations = 3;
inline constexpr double kLargestResidual = 10.0;  // mm, as deep as any profile goes

// The readings against their targets: each reading at its own signed x, readings at the
// same place (both sides at x = 0) averaged into one station, missing readings left out.
// halfLength: H = L*500 mm.
ResidualProfile MakeResidualProfile(const std::vector<MeasuringPoint>& points,
                                    const std::vector<PointReadings>& readings, double halfLength);

// The root mean square of (target - reading) over every reading taken, mm: whether a
// correction helped, before against after. Nothing when no reading was taken, the counts
// differ or a value is not finite.
std::optional<double> ResidualRms(const std::vector<MeasuringPoint>& points,
                                  const std::vector<PointReadings>& readings);

}  // namespace brimtal
