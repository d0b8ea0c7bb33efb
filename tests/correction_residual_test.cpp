// The residual along the roll from the readings: its stations, the gaps between them, and
// the readings it refuses to make a correction of.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <vector>

#include "correction/next_pass.h"
#include "correction/residual_profile.h"

namespace brimtal {
namespace {

// Turns readings on both sides of the roll into one residual profile with MakeResidualProfile, and
// checks its stations, its interpolated values and the reasons for refusing. A residual is the
// target depth less the reading, with left readings placed at negative x. ResidualRms condenses
// the same points and readings into one number, and NextPassFor turns crown and taper into what
// the next pass needs. Lengths and depths are in mm.
constexpr double kHalf = 200.0;  // H, mm
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Points at 0, 50, ... 200, each side's target differing so that a mix-up shows.
std::vector<MeasuringPoint> Points() {
  std::vector<MeasuringPoint> points;
  for (int i = 0; i <= 4; ++i) {
    const double x = 50.0 * i;
    // The third value is the left side's own depth, twice the right's: at x = 150 the right target
    // is 0.003 and the left 0.006.
    points.push_back({x, 0.001 * i, 0.002 * i});
  }
  return points;
}

TEST(ResidualProfileTest, EachReadingIsAStationAtItsOwnSignedPlace) {
  const std::vector<MeasuringPoint> points = Points();
  std::vector<PointReadings> readings;
  for (const MeasuringPoint& point : points) {
    // Left reading short by 3 um, right one 5 um too deep.
    readings.push_back({point.LeftDepth() - 0.003, point.depth + 0.005});
  }
  readings[0] = {0.004, -0.002};  // the middle: both sides at x = 0, averaged
  const ResidualProfile residual = MakeResidualProfile(points, readings, kHalf);
  ASSERT_TRUE(residual.ok());
  // Five points with both sides read give nine stations and not ten, since the two readings at x =
  // 0 share one place.
  ASSERT_EQ(residual.stations.size(), 9u);
  // Stations run from the left end to the right, so index i on the left has its mirror at 8 - i:
  // for i = 1 they are -150 and 150.
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(residual.stations[i].x, -kHalf + 50.0 * static_cast<double>(i));
    EXPECT_NEAR(residual.stations[i].residual, 0.003, 1e-15);
    EXPECT_EQ(residual.stations[8 - i].x, kHalf - 50.0 * static_cast<double>(i));
    EXPECT_NEAR(residual.stations[8 - i].residual, -0.005, 1e-15);
  }
  EXPECT_EQ(residual.stations[4].x, 0.0);
  EXPECT_NEAR(residual.stations[4].residual, -0.001, 1e-15);  // (-0.004 + 0.002) / 2
}

TEST(ResidualProfileTest, GapsAreInterpolatedAndTheEndsHeldFlat) {
  std::vector<MeasuringPoint> points = Points();
  // Leaving out the left depth makes the one depth count for both sides, so each target is 0 here.
  for (MeasuringPoint& point : points) point = {point.x, 0.0};
  // Residual = -reading: left 0.010 at -150 and 0.020 at -50; right 0.002 at 0, 0.030 at 150.
  std::vector<PointReadings> readings(points.size());
  // Only one side of the middle is read, so its station takes that residual alone and averages
  // nothing in.
  readings[0].right = -0.002;
  readings[1].left = -0.020;
  readings[3].left = -0.010;
  readings[3].right = -0.030;
  const ResidualProfile residual = MakeResidualProfile(points, readings, kHalf);
  ASSERT_TRUE(residual.ok());
  ASSERT_EQ(residual.stations.size(), 4u);
  EXPECT_NEAR(residual.At(-100), 0.015, 1e-15);  // between -150 and -50
  EXPECT_NEAR(residual.At(-25), 0.011, 1e-15);   // between -50 and 0
  // Two thirds of the way from 0 to 150: 0.002 + 0.028 * 2 / 3, about 0.0207. The unread points at
  // 50 and 100 add no station of their own.
  EXPECT_NEAR(residual.At(100), 0.002 + 0.028 * 100 / 150, 1e-15);
  EXPECT_EQ(residual.At(-kHalf), 0.010);  // held from -150 to the end
  EXPECT_EQ(residual.At(-175), 0.010);
  EXPECT_EQ(residual.At(kHalf), 0.030);
}

// A set of readings against Points() and the refusal expected. The half length stands last with a
// default, so that only the cases about the length give one.
struct Refused {
  const char* name;
  std::vector<PointReadings> readings;  // against Points(); fewer or more mismatch
  ResidualRefusal refusal;
  double halfLength = kHalf;
};

void PrintTo(const Refused& c, std::ostream* os) {
  *os << c.name;
}

class ResidualRefusalTest : public ::testing::TestWithParam<Refused> {};

TEST_P(ResidualRefusalTest, SaysWhy) {
  std::vector<MeasuringPoint> points = Points();
  const ResidualProfile residual =
      MakeResidualProfile(points, GetParam().readings, GetParam().halfLength);
  EXPECT_EQ(residual.refusal, GetParam().refusal);
  EXPECT_EQ(residual.ok(), GetParam().refusal == ResidualRefusal::kNone);
  // A refused profile holds no stations and reads 0 at any place asked, so a caller must check
  // ok() to tell a refusal from a roll that needs no correction.
  if (!residual.ok()) {
    EXPECT_TRUE(residual.stations.empty());
    EXPECT_EQ(residual.At(100), 0.0);
  }
}

// A reading of 0 is at most 0.008 from its target in Points(), so these fillers trip no limit and
// each case fails only for what it is about.
const PointReadings kBoth{0.0, 0.0};
const PointReadings kNone{};
const PointReadings kLeft{0.0, std::nullopt};
const PointReadings kRight{std::nullopt, 0.0};

// A profile needs three different places and must reach halfway out on both sides. With H = 200
// the first case just passes with -100, 0 and 100, while LeftStopsShortOfHalfway ends at -50. The
// distance limit is 10 mm from the target: at x = 100 the right target is 0.002, so -10.01 is
// 10.012 away and refused, and -9.99 is 9.992 away and taken.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResidualRefusalTest,
    ::testing::Values(
        Refused{"ThreePlacesHalfwayOutEitherSide",
                {kRight, kNone, kBoth, kNone, kNone},
                ResidualRefusal::kNone},
        Refused{"MiddleAndBothEnds", {kRight, kNone, kNone, kNone, kBoth}, ResidualRefusal::kNone},
        Refused{
            "TwoPlacesOnly", {kNone, kNone, kNone, kNone, kBoth}, ResidualRefusal::kTooFewStations},
        Refused{"BothSidesOfTheMiddleAreOnePlace",
                {kBoth, kNone, kNone, kNone, kLeft},
                ResidualRefusal::kTooFewStations},
        Refused{
            "NothingRead", {kNone, kNone, kNone, kNone, kNone}, ResidualRefusal::kTooFewStations},
        Refused{"OneSideOnly",
                {kBoth, kRight, kRight, kRight, kRight},
                ResidualRefusal::kEndsNotCovered},
        Refused{"LeftStopsShortOfHalfway",
                {kBoth, kLeft, kRight, kRight, kRight},
                ResidualRefusal::kEndsNotCovered},
        Refused{
            "NaNReading", {kBoth, {kNaN, 0.0}, kBoth, kBoth, kBoth}, ResidualRefusal::kNotFinite},
        Refused{"InfiniteReading",
                {kBoth, kBoth, kBoth, {0.0, std::numeric_limits<double>::infinity()}, kBoth},
                ResidualRefusal::kNotFinite},
        Refused{"ReadingFarFromItsTarget",
                {kBoth, kBoth, {0.0, -10.01}, kBoth, kBoth},
                ResidualRefusal::kBeyondAnyGrind},
        Refused{"ReadingJustWithinTenMm",
                {kBoth, kBoth, {0.0, -9.99}, kBoth, kBoth},
                ResidualRefusal::kNone},
        Refused{"FewerReadingsThanPoints",
                {kBoth, kBoth, kBoth, kBoth},
                ResidualRefusal::kMismatchedReadings},
        Refused{"PointsBeyondTheEnd",
                {kBoth, kBoth, kBoth, kBoth, kBoth},
                ResidualRefusal::kOutsideRoll,
                150.0},
        Refused{
            "NoLength", {kBoth, kBoth, kBoth, kBoth, kBoth}, ResidualRefusal::kBadHalfLength, 0.0},
        Refused{"NaNLength",
                {kBoth, kBoth, kBoth, kBoth, kBoth},
                ResidualRefusal::kBadHalfLength,
                kNaN}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ResidualProfileTest, ANonFiniteTargetIsRefusedToo) {
  std::vector<MeasuringPoint> points = Points();
  // Only the target is spoilt and the readings stay finite, so checking the readings alone would
  // miss it. Resetting it below makes the same points valid again.
  points[2].leftDepth = kNaN;
  const std::vector<PointReadings> readings(points.size(), kBoth);
  EXPECT_EQ(MakeResidualProfile(points, readings, kHalf).refusal, ResidualRefusal::kNotFinite);
  points[2].leftDepth.reset();
  EXPECT_TRUE(MakeResidualProfile(points, readings, kHalf).ok());
}

TEST(ResidualRmsTest, IsTheRootMeanSquareOfEveryReadingTaken) {
  const std::vector<MeasuringPoint> points = Points();
  std::vector<PointReadings> readings(points.size());
  readings[1].left = points[1].LeftDepth() + 0.003;  // the left target, not the right
  readings[4].right = points[4].depth - 0.004;
  // The mean is over the two readings taken, not the ten possible: 3 um and 4 um give the root of
  // 12.5, about 3.54 um.
  EXPECT_NEAR(ResidualRms(points, readings).value(), std::sqrt((9e-6 + 16e-6) / 2), 1e-15);
  EXPECT_FALSE(ResidualRms(points, std::vector<PointReadings>(points.size())));
  // Two readings against five points give no value, as do no readings at all. Below, a single NaN
  // voids the result instead of being skipped.
  EXPECT_FALSE(ResidualRms(points, std::vector<PointReadings>(2, kBoth)));
  readings[2].right = kNaN;
  EXPECT_FALSE(ResidualRms(points, readings));
}

// What was achieved and aimed at, then the expected answer: crownToAdd is the target less the
// achieved crown, negative when there is too much, as in 0.200 - 0.230 = -0.030.
struct Pass {
  double achieved, taper, target;
  double crownToAdd;
  DeeperEnd deeper;
  double amount;
};

// The taper's sign names the deeper end, positive for the right, and its amount carries no sign.
// Below 0.0005 mm, or with no finite taper, the answer is no end and an amount of 0.
TEST(NextPassTest, SaysTheCrownStillToComeAndWhichEndIsDeeper) {
  const Pass passes[] = {
      {0.180, 0.004, 0.200, 0.020, DeeperEnd::kRight, 0.004},
      {0.230, -0.003, 0.200, -0.030, DeeperEnd::kLeft, 0.003},
      {0.200, 0.0004, 0.200, 0.0, DeeperEnd::kNone, 0.0},  // below what a gauge tells
      {0.200, -0.0004, 0.200, 0.0, DeeperEnd::kNone, 0.0},
      {0.200, 0.0005, 0.200, 0.0, DeeperEnd::kRight, 0.0005},  // the least that counts
      {0.200, kNaN, 0.200, 0.0, DeeperEnd::kNone, 0.0},
  };
  for (const Pass& pass : passes) {
    const NextPass next = NextPassFor(pass.achieved, pass.taper, pass.target);
    EXPECT_NEAR(next.crownToAdd, pass.crownToAdd, 1e-15) << pass.achieved;
    EXPECT_EQ(next.deeperEnd, pass.deeper) << pass.taper;
    EXPECT_EQ(next.taperAmount, pass.amount) << pass.taper;
    // NaN is unequal to itself, so it cannot be compared here. The finite rows show that the taper
    // is passed on as given, even the 0.0004 whose amount is reported as 0.
    if (std::isfinite(pass.taper)) {
      EXPECT_EQ(next.taper, pass.taper);
    }
  }
}

}  // namespace
}  // namespace brimtal
