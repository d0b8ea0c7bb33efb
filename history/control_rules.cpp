/*
 * Checks every point of a chart against a table of run rules and reports where each pattern is
 * complete. RuleFlags picks the table for the rule set and calls each rule's function with the
 * point's index; a rule looks only at that point and those before it. Most rules are thin wrappers
 * over SomeOfLastBeyond, LastAll or SameSide, which handle the window and its start. The rules
 * themselves do not check sigma: RuleFlags does so once, before calling them.
 */
#include "control_rules.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace brimtal {
namespace {

// -1 below the centre, +1 above, 0 on it.
int SideOf(double value, double centre) {
  return value > centre ? 1 : value < centre ? -1 : 0;
}

// Beyond k sigmas on the given side.
bool Beyond(double value, double centre, double sigma, double k, int side) {
  return side > 0 ? value > centre + k * sigma : value < centre - k * sigma;
}

// k of the m points ending at i beyond k sigmas on the side of point i, which is itself
// beyond.
bool SomeOfLastBeyond(const std::vector<double>& v, std::size_t i, std::size_t m, std::size_t k,
                      double centre, double sigma, double zone) {
  // Too few points for a full window; without this test i + 1 - m would wrap, being unsigned.
  if (i + 1 < m) return false;
  const int side = SideOf(v[i], centre);
  if (side == 0 || !Beyond(v[i], centre, sigma, zone, side)) return false;
  std::size_t count = 0;
  // With m = 3, k = 2 and zone 2, points at 2.5, 0 and 2.1 sigmas count two and fire; 2.5, 2.5 and
  // 1.0 do not, because the last is not beyond. Points beyond on the other side are not counted.
  for (std::size_t j = i + 1 - m; j <= i; ++j) count += Beyond(v[j], centre, sigma, zone, side);
  return count >= k;
}

// The points ending at i all satisfy test.
template <typename Test>
bool LastAll(std::size_t i, std::size_t m, Test test) {
  if (i + 1 < m) return false;
  for (std::size_t j = i + 1 - m; j <= i; ++j) {
    if (!test(j)) return false;
  }
  return true;
}

// Every rule has this one signature so that the tables can hold plain function pointers; rules
// that need no centre or sigma leave those parameters unnamed.
struct Rule {
  int number;
  bool (*fires)(const std::vector<double>&, std::size_t, double, double);
};

bool BeyondThree(const std::vector<double>& v, std::size_t i, double c, double s) {
  return std::fabs(v[i] - c) > 3 * s;
}

bool TwoOfThreeBeyondTwo(const std::vector<double>& v, std::size_t i, double c, double s) {
  return SomeOfLastBeyond(v, i, 3, 2, c, s, 2);
}

bool FourOfFiveBeyondOne(const std::vector<double>& v, std::size_t i, double c, double s) {
  return SomeOfLastBeyond(v, i, 5, 4, c, s, 1);
}

bool SameSide(const std::vector<double>& v, std::size_t i, double c, std::size_t m) {
  const int side = SideOf(v[i], c);
  // A point on the centre has side 0, so it neither starts a run nor continues one.
  return side != 0 && LastAll(i, m, [&](std::size_t j) { return SideOf(v[j], c) == side; });
}

bool EightOnOneSide(const std::vector<double>& v, std::size_t i, double c, double) {
  return SameSide(v, i, c, 8);
}

bool NineOnOneSide(const std::vector<double>& v, std::size_t i, double c, double) {
  return SameSide(v, i, c, 9);
}

bool SixTrending(const std::vector<double>& v, std::size_t i, double, double) {
  if (i < 5) return false;
  // The window's first point passes unconditionally, since its step from the point before lies
  // outside the six. Five strict steps remain, and two equal neighbours break the trend.
  const auto rising = [&](std::size_t j) { return j == i - 5 || v[j] > v[j - 1]; };
  const auto falling = [&](std::size_t j) { return j == i - 5 || v[j] < v[j - 1]; };
  return LastAll(i, 6, rising) || LastAll(i, 6, falling);
}

bool FourteenAlternating(const std::vector<double>& v, std::size_t i, double, double) {
  if (i < 13) return false;
  // Thirteen steps, each up where the one before was down and down where it was up.
  for (std::size_t j = i - 12; j <= i; ++j) {
    const double step = v[j] - v[j - 1];
    if (step == 0) return false;
    // The product of two successive steps is negative only if they go opposite ways. The first
    // step has no predecessor in the window, so it is exempt.
    if (j > i - 12 && !((v[j - 1] - v[j - 2]) * step < 0)) return false;
  }
  return true;
}

bool FifteenWithinOne(const std::vector<double>& v, std::size_t i, double c, double s) {
  return LastAll(i, 15, [&](std::size_t j) { return std::fabs(v[j] - c) < s; });
}

bool EightOutsideOne(const std::vector<double>& v, std::size_t i, double c, double s) {
  if (!LastAll(i, 8, [&](std::size_t j) { return std::fabs(v[j] - c) > s; })) return false;
  // On both sides of the centre: a run on one side is another rule's.
  bool above = false, below = false;
  // Each point is more than one sigma away, so none is on the centre and "not above" means below.
  for (std::size_t j = i - 7; j <= i; ++j) (v[j] > c ? above : below) = true;
  return above && below;
}

// The same pattern may have a different number in each set: two of three beyond two sigmas is 2
// here and 5 in kNelson. Keep each table in ascending number, as RuleFlags emits flags in table
// order.
constexpr Rule kWesternElectric[] = {
    {1, BeyondThree}, {2, TwoOfThreeBeyondTwo}, {3, FourOfFiveBeyondOne}, {4, EightOnOneSide}};
constexpr Rule kNelson[] = {{1, BeyondThree},         {2, NineOnOneSide},
                            {3, SixTrending},         {4, FourteenAlternating},
                            {5, TwoOfThreeBeyondTwo}, {6, FourOfFiveBeyondOne},
                            {7, FifteenWithinOne},    {8, EightOutsideOne}};

}  // namespace

std::vector<RuleFlag> RuleFlags(const std::vector<double>& values, double centre, double sigma,
                                RuleSet set) {
  std::vector<RuleFlag> flags;
  // Written as !(sigma > 0) so that NaN is turned away too.
  if (!(sigma > 0) || !std::isfinite(sigma) || !std::isfinite(centre)) return flags;
  const auto rules = set == RuleSet::kWesternElectric ? std::span<const Rule>(kWesternElectric)
                                                      : std::span<const Rule>(kNelson);
  for (std::size_t i = 0; i < values.size(); ++i) {
    for (const Rule& rule : rules) {
      if (rule.fires(values, i, centre, sigma)) flags.push_back({i, rule.number});
    }
  }
  return flags;
}

std::vector<int> RulesFired(const std::vector<RuleFlag>& flags) {
  std::vector<int> rules;
  for (const RuleFlag& flag : flags) rules.push_back(flag.rule);
  // unique drops only adjacent repeats, so the sort has to come first.
  std::sort(rules.begin(), rules.end());
  rules.erase(std::unique(rules.begin(), rules.end()), rules.end());
  return rules;
}

}  // namespace brimtal
