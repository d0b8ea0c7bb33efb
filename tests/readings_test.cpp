// Readings against the target: deviation, tolerance verdict and the fitted crown.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/crown_formulas.h"
#include "geometry/measuring_points.h"
#include "geometry/readings.h"

namespace brimtal {
namespace {

struct ParseCase {
  const char* name;
  std::string text;
  std::optional<double> value;
};

// GoogleTest prints a parameter through this function; without it a failure would show the raw
// bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* os) {
  *os << c.name;
}

class ParseReadingTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseReadingTest, ReadsAsTheInputFieldsDo) {
  // Optionals are compared, so a refused text must give no value at all; a 0 in its place would
  // fail. Equality is exact, because text and literal should round to the same double.
  EXPECT_EQ(ParseReading(GetParam().text), GetParam().value);
}

// Reading stops at the first character that cannot belong to the number, so "0.1mm" gives 0.1, but
// "abc" has no number to begin with. The words "inf" and "nan", which strtod would accept, are
// refused, so no such value reaches the evaluation.
INSTANTIATE_TEST_SUITE_P(Texts, ParseReadingTest,
                         ::testing::Values(ParseCase{"Point", "0.012", 0.012},
                                           ParseCase{"Comma", "0,012", 0.012},
                                           ParseCase{"Negative", "-0.004", -0.004},
                                           ParseCase{"LeadingBlanks", "  0.1", 0.1},
                                           ParseCase{"TrailingTextIgnored", "0.1mm", 0.1},
                                           ParseCase{"NotANumber", "abc", std::nullopt},
                                           ParseCase{"Infinity", "inf", std::nullopt},
                                           ParseCase{"NotANumberWord", "nan", std::nullopt},
                                           ParseCase{"Empty", "", std::nullopt}),
                         [](const auto& info) { return info.param.name; });

// Points at 0, 100, 200 (L 0.4 m, h 0.1 mm: depths 0, 0.025, 0.100).
std::vector<MeasuringPoint> ThreePoints() {
  // The points run from the middle to the end at half of 400 mm. The depth grows with the square
  // of the distance: at 100 of 200 mm it is a quarter of 0.1, so 0.025.
  return MeasuringPoints(0.4, CrownDiameter(0.4, 0.1), 100);
}

// worstPoint is an index into the points, not a distance, and worstDeviation keeps its sign: below
// the target is negative.
struct VerdictCase {
  const char* name;
  std::vector<PointReadings> readings;
  std::optional<double> tolerance;
  Verdict verdict;
  std::size_t worstPoint;
  Side worstSide;
  double worstDeviation;
};

void PrintTo(const VerdictCase& c, std::ostream* os) {
  *os << c.name;
}

class VerdictTest : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(VerdictTest, JudgesEveryReadingAgainstTheTolerance) {
  const VerdictCase& c = GetParam();
  // The last argument is half the length in mm, and must match the 0.4 m that ThreePoints uses.
  const Evaluation e = Evaluate(ThreePoints(), c.readings, c.tolerance, 200);
  EXPECT_EQ(e.verdict, c.verdict);
  // Stops the test here if no worst reading was found, since the lines below look inside the
  // optional.
  ASSERT_TRUE(e.worst);
  EXPECT_EQ(e.worst->point, c.worstPoint);
  EXPECT_EQ(e.worst->side, c.worstSide);
  EXPECT_NEAR(e.worst->deviation, c.worstDeviation, 1e-12);
}

// Worked against the depths 0, 0.025 and 0.100. In AllWithin three readings are 0.005 off on
// paper, and the last of them, point 2 right, is the one named. In OneOutNamesTheWorst 0.088 -
// 0.100 gives -0.012, which wins by its size, not its sign. One reading out decides the verdict
// even when others are missing, as 0.040 - 0.025 = 0.015 shows. Without a tolerance the worst
// reading is still found.
INSTANTIATE_TEST_SUITE_P(
    Readings, VerdictTest,
    ::testing::Values(VerdictCase{"AllWithin",
                                  {{0.001, -0.001}, {0.030, 0.020}, {0.100, 0.105}},
                                  0.005,
                                  Verdict::kWithin,
                                  2,
                                  Side::kRight,
                                  0.005},
                      VerdictCase{"OneOutNamesTheWorst",
                                  {{0.001, -0.001}, {0.030, 0.020}, {0.088, 0.100}},
                                  0.005,
                                  Verdict::kOut,
                                  2,
                                  Side::kLeft,
                                  -0.012},
                      VerdictCase{"MissingReadingsAreIncomplete",
                                  {{0.001, std::nullopt}, {0.025, 0.025}, {0.100, 0.100}},
                                  0.005,
                                  Verdict::kIncomplete,
                                  0,
                                  Side::kLeft,
                                  0.001},
                      VerdictCase{"OutWinsOverIncomplete",
                                  {{std::nullopt, std::nullopt}, {0.040, 0.025}, {0.100, 0.100}},
                                  0.005,
                                  Verdict::kOut,
                                  1,
                                  Side::kLeft,
                                  0.015},
                      VerdictCase{"NoToleranceNoVerdict",
                                  {{0.000, 0.000}, {0.025, 0.020}, {0.100, 0.100}},
                                  std::nullopt,
                                  Verdict::kNone,
                                  1,
                                  Side::kRight,
                                  -0.005}),
    [](const auto& info) { return info.param.name; });

TEST(Evaluate, ToleranceBoundIsWithin) {
  // |deviation| at the bound is within, even where doubles land a hair beyond it; a
  // micrometre more is out.
  const std::vector<MeasuringPoint> points = {{0, 0.1}};
  // In doubles 0.095 - 0.1 comes out slightly larger in size than 0.005, so a plain comparison
  // would call this reading out.
  EXPECT_EQ(Evaluate(points, {{0.105, 0.095}}, 0.005, 1).verdict, Verdict::kWithin);
  EXPECT_EQ(Evaluate(points, {{0.106, 0.1}}, 0.005, 1).verdict, Verdict::kOut);
  // Keeps the allowance for rounding below 2e-9 mm, so that it cannot widen the tolerance itself.
  EXPECT_EQ(Evaluate(points, {{0.1 + 0.005 + 2e-9, 0.1}}, 0.005, 1).verdict, Verdict::kOut);
}

TEST(Evaluate, CountsTakenAndMissing) {
  // The list has one entry for three points; a point without an entry counts as two missing
  // readings. One of the six is taken, so 5 are missing.
  const Evaluation e = Evaluate(ThreePoints(), {{0.0, std::nullopt}}, std::nullopt, 200);
  EXPECT_EQ(e.taken, 1u);
  EXPECT_EQ(e.missing, 5u);
  EXPECT_FALSE(e.fit);  // fewer than three readings
}

struct FitCase {
  const char* name;
  double crown;  // the depth the ground profile reaches at the ends, mm
  double taper;  // right end minus left end, mm
  // Height of the whole profile at the middle of the roll, in mm; the fit has to return it as a,
  // apart from the crown.
  double offset;
};

void PrintTo(const FitCase& c, std::ostream* os) {
  *os << c.name;
}

class CrownFitTest : public ::testing::TestWithParam<FitCase> {};

// Readings made from a known parabola give that parabola's crown and taper back.
TEST_P(CrownFitTest, RecoversTheCrownAndTaperOfSyntheticReadings) {
  const FitCase& c = GetParam();
  const double halfLength = 1000;  // L 2 m
  // The target crown stays 0.1 in every case while the readings follow c.crown. The fit must
  // therefore describe the readings, not their deviations: TaperOnly expects 0, not -0.1.
  const std::vector<MeasuringPoint> points = MeasuringPoints(2, CrownDiameter(2, 0.1), 100);
  std::vector<PointReadings> readings;
  // At the ends the linear term is plus or minus half the taper. For crown 0.085 and taper -0.006
  // the right end is 0.082 and the left 0.088, a difference of -0.006.
  const auto ground = [&](double x) {
    return c.offset + c.taper / (2 * halfLength) * x + c.crown / (halfLength * halfLength) * x * x;
  };
  // Points carry only distances from the middle, so the left reading is taken at -x. The order
  // left, right matters: swapped, the taper would change its sign.
  for (const MeasuringPoint& p : points) readings.push_back({ground(-p.x), ground(p.x)});
  const Evaluation e = Evaluate(points, readings, 0.01, halfLength);
  ASSERT_TRUE(e.fit);
  EXPECT_NEAR(e.fit->crown, c.crown, 1e-9);
  EXPECT_NEAR(e.fit->taper, c.taper, 1e-9);
  EXPECT_NEAR(e.fit->a, c.offset, 1e-9);
  // The readings lie exactly on a parabola, so only rounding may remain.
  EXPECT_LT(e.fit->largestResidual, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Profiles, CrownFitTest,
                         ::testing::Values(FitCase{"OnTarget", 0.100, 0.0, 0.0},
                                           FitCase{"ShortCrownLeftHigh", 0.085, -0.006, 0.0},
                                           FitCase{"TaperOnly", 0.0, 0.020, 0.003},
                                           FitCase{"HollowWithOffset", -0.050, 0.004, -0.010}),
                         [](const auto& info) { return info.param.name; });

TEST(CrownFit, ResidualIsTheLargestDistanceFromTheFit) {
  const std::vector<MeasuringPoint> points = ThreePoints();
  // Exactly the target, but one reading 0.004 high.
  std::vector<PointReadings> readings;
  for (const MeasuringPoint& p : points) readings.push_back({p.depth, p.depth});
  // The raised reading lies at x = -100, on one side only.
  readings[1].left = *readings[1].left + 0.004;
  const Evaluation e = Evaluate(points, readings, std::nullopt, 200);
  ASSERT_TRUE(e.fit);
  // The curve gives way towards the raised reading, so less than the full 0.004 remains; a
  // least-squares parabola through these six readings leaves about 0.0028.
  EXPECT_GT(e.fit->largestResidual, 0.001);
  EXPECT_LT(e.fit->largestResidual, 0.004);
}

TEST(CrownFit, NeedsThreeDistinctPlaces) {
  const std::vector<MeasuringPoint> one = {{0, 0.0}};
  // Three readings, but only at x = 0.
  EXPECT_FALSE(Evaluate(one, {{0.1, 0.2}}, std::nullopt, 100).fit);
  const std::vector<MeasuringPoint> two = {{0, 0.0}, {50, 0.01}};
  // -50, 0, 0, 50: three places.
  EXPECT_TRUE(Evaluate(two, {{0.0, 0.0}, {0.01, 0.012}}, std::nullopt, 50).fit);
}

}  // namespace
}  // namespace brimtal
