#pragma once
// How much the corrections helped, per grinder: of each corrected grind's residual (RMS),
// the share the roll's next grind to the same target still had, its median over the
// grinder's corrected grinds, and the gain that would have halved it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "history_store.h"

namespace brimtal {

struct GrinderCorrectionEffect {
  std::string grinder;
  std::size_t grinds = 0;   // corrected grinds a grind followed
  double residualLeft = 0;  // the median share of the residual left, after / before
  // With the grinder following a table by k (after = (1 - k * gain) * before, the median
  // gain and share), the gain that would have left a half: 0.5 * gain / (1 - left).
  // Nothing where the corrections left as much or more: no gain of this model halves it.
  std::optional<double> halvingGain;
};

// The corrected grinds of [from, to], by grinder in the order of their names; a corrected
// grind whose residual was nothing says nothing of a share and is left out.
std::vector<GrinderCorrectionEffect> CorrectionEffectsByGrinder(
    const std::vector<CorrectionEffect>& effects, std::int64_t from, std::int64_t to);

}  // namespace brimtal
