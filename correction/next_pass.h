#pragma once
// The next pass in words: how much crown is still to come and which end the taper leaves
// deeper, from the fit the evaluation already made.

namespace brimtal {

enum class DeeperEnd { kNone, kLeft, kRight };

struct NextPass {
  double crownToAdd = 0.0;  // mm: the target's h minus the crown achieved; negative: too much
  double taper = 0.0;       // mm: the fitted right end's depth minus the left end's
  DeeperEnd deeperEnd = DeeperEnd::kNone;
  double taperAmount = 0.0;  // mm: |taper|, 0 when none
};

// A taper smaller than this is none: below what the shop's gauges resolve.
inline constexpr double kLeastTaper = 0.0005;

// achievedCrown and taper as CrownFit holds them; targetCrown: h, mm.
NextPass NextPassFor(double achievedCrown, double taper, double targetCrown);

}  // namespace brimtal
