// The run rules on series whose flags are known from the rules' own definitions: each
// rule's pattern, the edges where it must not fire (a point on a boundary, on the centre
// line, one point short), and a drift that no limit catches and a run rule does.

#include <gtest/gtest.h>

#include <vector>

#include "history/control_rules.h"

namespace brimtal {
namespace {

struct RuleCase {
  const char* name;
  RuleSet set;
  double sigma;
  std::vector<double> values;  // about a centre of 0
  std::vector<RuleFlag> flags;
};

void PrintTo(const RuleCase& c, std::ostream* os) {
  *os << c.name;
}

}  // namespace

void PrintTo(const RuleFlag& flag, std::ostream* os) {
  *os << "rule " << flag.rule << " at " << flag.point;
}

namespace {

std::vector<double> Repeat(double value, std::size_t count) {
  return std::vector<double>(count, value);
}

std::vector<double> Alternating(double a, double b, std::size_t count) {
  std::vector<double> values;
  for (std::size_t i = 0; i < count; ++i) values.push_back(i % 2 ? b : a);
  return values;
}

const RuleCase kCases[] = {
    // One point beyond three sigmas; on the limit itself is not beyond it.
    {"WeOneBeyondThree",
     RuleSet::kWesternElectric,
     1,
     {0, 0.5, 3.5, -0.5, -3.01},
     {{2, 1}, {4, 1}}},
    {"WeOnTheLimit", RuleSet::kWesternElectric, 1, {0, 3.0, -3.0}, {}},
    // Two of three beyond two sigmas on one side, flagged at the second.
    {"WeTwoOfThree", RuleSet::kWesternElectric, 1, {0, 2.5, 0.5, 2.2}, {{3, 2}}},
    {"WeTwoOfThreeBelow", RuleSet::kWesternElectric, 1, {0, -2.1, -2.3}, {{2, 2}}},
    {"WeTwoOfThreeOnTwoSides", RuleSet::kWesternElectric, 1, {0, 2.5, -2.5, 0.1}, {}},
    // Four of five beyond one sigma on one side.
    {"WeFourOfFive", RuleSet::kWesternElectric, 1, {1.5, 1.2, 0.5, 1.1, 1.3}, {{4, 3}}},
    {"WeThreeOfFive", RuleSet::kWesternElectric, 1, {1.5, 1.2, 0.5, 0.9, 1.3}, {}},
    // Eight in a row on one side, at the eighth and each after; one on the centre line
    // breaks the run.
    {"WeEightInARow", RuleSet::kWesternElectric, 1, Repeat(0.5, 9), {{7, 4}, {8, 4}}},
    {"WeSevenInARow",
     RuleSet::kWesternElectric,
     1,
     {0.5, 0.5, 0.5, 0, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5},
     {}},
    {"NelsonNineInARow", RuleSet::kNelson, 1, Repeat(-0.5, 9), {{8, 2}}},
    // Six rising (or falling) in a row: five steps the same way.
    {"NelsonSixRising", RuleSet::kNelson, 10, {0, 1, 2, 3, 4, 5}, {{5, 3}}},
    {"NelsonSixFalling", RuleSet::kNelson, 10, {5, 4, 3, 2, 1, 0, 0}, {{5, 3}}},
    {"NelsonFiveRising", RuleSet::kNelson, 10, {0, 1, 2, 3, 4, 4}, {}},
    // Fourteen alternating up and down.
    {"NelsonFourteenAlternating", RuleSet::kNelson, 10, Alternating(1, -1, 14), {{13, 4}}},
    {"NelsonThirteenAlternating", RuleSet::kNelson, 10, Alternating(1, -1, 13), {}},
    // Fifteen within one sigma, on both sides, without another pattern.
    {"NelsonFifteenWithin",
     RuleSet::kNelson,
     1,
     {0.1, 0.2, 0.3, -0.1, -0.2, 0.1, 0.2, 0.3, -0.1, -0.2, 0.1, 0.2, 0.3, -0.1, -0.2},
     {{14, 7}}},
    // Eight beyond one sigma on both sides, none within.
    {"NelsonEightOutsideOne", RuleSet::kNelson, 1, Alternating(1.5, -1.4, 8), {{7, 8}}},
    {"NelsonEightOutsideOnOneSide",
     RuleSet::kNelson,
     1,
     Repeat(1.5, 8),
     {{4, 6}, {5, 6}, {6, 6}, {7, 6}}},
    // Nelson's two-of-three and four-of-five are Western Electric's second and third.
    {"NelsonTwoOfThree", RuleSet::kNelson, 1, {0, 2.5, 0.5, 2.2}, {{3, 5}}},
    {"NelsonFourOfFive", RuleSet::kNelson, 1, {-1.5, -1.2, -0.5, -1.1, -1.3}, {{4, 6}}},
    // Without spread, no pattern means anything.
    {"NoSpread", RuleSet::kNelson, 0, Repeat(0.5, 20), {}},
};

class RuleTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(RuleTest, FlagsExactlyThePatternsPoints) {
  const RuleCase& c = GetParam();
  EXPECT_EQ(RuleFlags(c.values, 0.0, c.sigma, c.set), c.flags);
}

INSTANTIATE_TEST_SUITE_P(Patterns, RuleTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A process drifting by 0.8 sigma for twelve grinds: no point beyond a limit, and the run
// rule names it from the eighth grind of the drift on.
TEST(RuleFlags, ADriftThatNoLimitCatchesIsFoundByARun) {
  std::vector<double> values{0.3, -0.4, 0.2, -0.1, 0.4, -0.3};
  for (int i = 0; i < 12; ++i) values.push_back(0.8 + (i % 3 - 1) * 0.3);
  const std::vector<RuleFlag> flags = RuleFlags(values, 0.0, 1.0, RuleSet::kWesternElectric);
  EXPECT_EQ(RulesFired(flags), std::vector<int>{4});
  ASSERT_FALSE(flags.empty());
  EXPECT_EQ(flags.front().point, 13u);
  for (const RuleFlag& flag : flags) EXPECT_NE(flag.rule, 1);
}

TEST(RuleFlags, TheRulesFiredAreNamedOnceEachInOrder) {
  EXPECT_EQ(RulesFired({{3, 4}, {5, 1}, {6, 4}, {9, 2}}), (std::vector<int>{1, 2, 4}));
  EXPECT_TRUE(RulesFired({}).empty());
}

}  // namespace
}  // namespace brimtal
