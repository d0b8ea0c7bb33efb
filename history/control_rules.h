#pragma once
// The run rules of an individuals chart, which find what a point beyond a limit does not:
// a drift, a trend, a process that swings or hugs its centre. Western Electric's four are
// the default; Nelson's eight are for those who ask. Each zone is counted in sigmas of the
// chart (the spread within, MR̄ / 1.128) from its centre line.

#include <cstddef>
#include <string_view>
#include <vector>

namespace brimtal {

enum class RuleSet { kWesternElectric, kNelson };

inline constexpr int RuleCount(RuleSet set) {
  return set == RuleSet::kWesternElectric ? 4 : 8;
}

// A point at which a rule's pattern is complete: the rule's number in its set.
struct RuleFlag {
  std::size_t point = 0;
  int rule = 0;
  bool operator==(const RuleFlag&) const = default;
};

// In point order, then rule order. A point on the centre line is on neither side, and a
// point exactly on a zone's boundary is not beyond it. A pattern of k of m points beyond a
// zone is flagged at its last point, which is itself beyond; a run, at each point from
// the one that completes it. Without spread (sigma 0 or not finite) nothing is flagged.
std::vector<RuleFlag> RuleFlags(const std::vector<double>& values, double centre, double sigma,
                                RuleSet set);

// The rules that fired, each once, in rule order.
std::vector<int> RulesFired(const std::vector<RuleFlag>& flags);

}  // namespace brimtal
