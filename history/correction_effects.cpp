/*
 * Filters corrected grinds by time and usable residuals, groups them by grinder and reduces each
 * group to medians, from which the halving gain follows. Each grinder yields one result, in the
 * map's key order.
 */
#include "correction_effects.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace brimtal {
namespace {

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

std::vector<GrinderCorrectionEffect> CorrectionEffectsByGrinder(
    const std::vector<CorrectionEffect>& effects, std::int64_t from, std::int64_t to) {
  struct Grinds {
    std::vector<double> left, gains;
  };
  std::map<std::string, Grinds> byGrinder;
  for (const CorrectionEffect& e : effects) {
    if (e.time < from || e.time > to) continue;
    if (!(e.residualBefore > 0) || !std::isfinite(e.residualAfter) || e.residualAfter < 0) continue;
    // The entry is created only after the filters, so Median, which cannot take an empty list,
    // gets at least one value.
    Grinds& grinds = byGrinder[e.grinder];
    grinds.left.push_back(e.residualAfter / e.residualBefore);
    grinds.gains.push_back(e.gain);
  }
  std::vector<GrinderCorrectionEffect> out;
  for (const auto& [grinder, grinds] : byGrinder) {
    GrinderCorrectionEffect effect;
    effect.grinder = grinder;
    effect.grinds = grinds.left.size();
    effect.residualLeft = Median(grinds.left);
    if (effect.residualLeft < 1) {
      // A median share of 0.7 at a median gain of 0.6 gives 0.5 * 0.6 / 0.3 = 1.0.
      effect.halvingGain = 0.5 * Median(grinds.gains) / (1 - effect.residualLeft);
    }
    out.push_back(std::move(effect));
  }
  return out;
}

}  // namespace brimtal
