/*
 * Turns a fit's crown and taper into figures for the next pass.
 */
#include "next_pass.h"

#include <cmath>

namespace brimtal {

NextPass NextPassFor(double achievedCrown, double taper, double targetCrown) {
  NextPass next;
  next.crownToAdd = targetCrown - achievedCrown;
  next.taper = taper;
  // -0.002 gives kLeft and 0.002; 0.0003 leaves kNone and 0, though taper keeps 0.0003.
  if (std::fabs(taper) >= kLeastTaper) {
    next.deeperEnd = taper > 0 ? DeeperEnd::kRight : DeeperEnd::kLeft;
    next.taperAmount = std::fabs(taper);
  }
  return next;
}

}  // namespace brimtal
