// The correction from the readings and its table for a control: lifted to take material
// off only, held to the clamp, and laid out in the control's stations, unit and resolution.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "correction/correction_table.h"

namespace brimtal {
namespace {

// Half the roll's length: x runs from -kHalf at the left end to kHalf at the right one, so the
// roll is 2000 mm long.
constexpr double kHalf = 1000.0;  // H, mm
constexpr double kWheel = 50.0;

// One point stands for two places, x to the right and -x to the left of the middle, so the 21
// points from 0 to 1000 mm cover the whole roll. The zero target makes the residual simply the
// negated reading.
std::vector<MeasuringPoint> FlatPoints() {
  std::vector<MeasuringPoint> points;
  for (double x = 0; x <= kHalf; x += 50) points.push_back({x, 0.0});
  return points;
}

// Readings of a grind that left residual(x) mm at every place (target 0: reading -residual).
template <typename Residual>
std::vector<PointReadings> Leaving(const std::vector<MeasuringPoint>& points, Residual residual) {
  // The readings must stay parallel to the points, one pair for each in the same order. At x = 0
  // both sides of the pair are the same place and so get the same value.
  std::vector<PointReadings> readings;
  for (const MeasuringPoint& point : points) {
    readings.push_back({-residual(-point.x), -residual(point.x)});
  }
  return readings;
}

// A grind 20 um short at the right end, falling to 10 um too deep at the left one.
double Tilted(double x) {
  // The middle is left 5 um short: 0.005 + 0.015 gives 0.020 at x = 1000, and 0.005 - 0.015 gives
  // -0.010 at x = -1000.
  return 0.005 + 0.015 * x / kHalf;
}

// Runs the whole way from readings to correction for one pair of settings. It doesn't check for a
// refusal, so a caller looks at ok() before it reads the profile.
Correction Made(const CorrectionSettings& settings, double (*residual)(double) = Tilted) {
  const std::vector<MeasuringPoint> points = FlatPoints();
  return MakeCorrection(points, Leaving(points, residual), kHalf, kWheel, settings);
}

// Needs at least one value: on an empty vector min_element returns end(), which must not be
// dereferenced. The tests assert a made correction or a matching size first.
double Least(const std::vector<double>& values) {
  return *std::min_element(values.begin(), values.end());
}
double Largest(const std::vector<double>& values) {
  return *std::max_element(values.begin(), values.end());
}

TEST(CorrectionTest, IsLiftedToTakeMaterialOffOnlyAndSaysWhatThatCosts) {
  // The tilt spans 30 um, so a clamp of 0.5 mm never bites and the lift is seen alone.
  const Correction correction = Made({1.0, 0.5});
  ASSERT_TRUE(correction.ok());
  const std::vector<double>& values = correction.profile.values;
  // Exact on purpose: the lift is the negated least value, and a number plus its own negative is
  // exactly 0 in floating point.
  EXPECT_EQ(Least(values), 0.0);
  // The left end was 10 um too deep: the rest goes as deep with it, less the little the
  // mirrored end smooths off a slope.
  EXPECT_NEAR(correction.extraStock, 0.010, 5e-4);
  // Lifted, not reshaped: what is left is the residual plus the lift.
  ResidualProfile residual =
      MakeResidualProfile(FlatPoints(), Leaving(FlatPoints(), Tilted), kHalf);
  // The same smoothing done by hand. At gain 1 it may differ from the correction by the lift and
  // nothing else.
  const GridProfile smoothed = Smooth(residual, kWheel);
  ASSERT_EQ(smoothed.values.size(), values.size());
  EXPECT_EQ(-correction.extraStock, Least(smoothed.values));
  for (std::size_t i = 0; i < values.size(); i += 37) {
    EXPECT_NEAR(values[i], smoothed.values[i] + correction.extraStock, 1e-15) << i;
  }
}

TEST(CorrectionTest, ScalesWithTheGainBeforeTheLift) {
  const Correction full = Made({1.0, 0.5});
  const Correction half = Made({0.5, 0.5});
  const Correction none = Made({0.0, 0.5});
  ASSERT_TRUE(full.ok() && half.ok() && none.ok());
  // The stock has to follow the gain too. A lift taken from the unscaled profile would report
  // about 10 um here instead of about 5.
  EXPECT_NEAR(half.extraStock, full.extraStock / 2, 1e-15);
  for (std::size_t i = 0; i < full.profile.values.size(); i += 41) {
    EXPECT_NEAR(half.profile.values[i], full.profile.values[i] / 2, 1e-15) << i;
    // With gain 0 the least value is 0 as well, so no lift is added and no material is asked for.
    EXPECT_EQ(none.profile.values[i], 0.0) << i;
  }
}

TEST(CorrectionTest, IsHeldToTheClamp) {
  const Correction correction = Made({2.0, 0.030});
  ASSERT_TRUE(correction.ok());
  // 2 x 30 um of tilt would ask for 60 um at the right end.
  EXPECT_EQ(Largest(correction.profile.values), 0.030);
  // Shows that the clamp comes after the lift. The other way round, the doubled 40 um at the right
  // end would be held to 30 and then lifted by 20, to 50 um.
  EXPECT_EQ(Least(correction.profile.values), 0.0);
  EXPECT_EQ(correction.profile.At(kHalf), 0.030);
}

struct RefusedSettings {
  double wheel;
  CorrectionSettings settings;
  CorrectionRefusal refusal;
};

TEST(CorrectionTest, RefusesSettingsOutsideTheirRangesAndSaysWhy) {
  const double nan = std::nan("");
  // Both upper bounds belong to their ranges: gain 2.0 and clamp 1.0 pass, 2.1 and 1.01 don't. NaN
  // needs its own cases because every ordered comparison with it is false, so a check for being
  // too small or too large would let it through.
  const RefusedSettings cases[] = {
      {kWheel, {1.0, 0.05}, CorrectionRefusal::kNone},
      {kWheel, {2.0, 1.0}, CorrectionRefusal::kNone},
      {0.0, {1.0, 0.05}, CorrectionRefusal::kBadWheelWidth},
      {nan, {1.0, 0.05}, CorrectionRefusal::kBadWheelWidth},
      {kWheel, {-0.1, 0.05}, CorrectionRefusal::kBadGain},
      {kWheel, {2.1, 0.05}, CorrectionRefusal::kBadGain},
      {kWheel, {nan, 0.05}, CorrectionRefusal::kBadGain},
      {kWheel, {1.0, 0.0}, CorrectionRefusal::kBadClamp},
      {kWheel, {1.0, 1.01}, CorrectionRefusal::kBadClamp},
      {kWheel, {1.0, nan}, CorrectionRefusal::kBadClamp},
  };
  const std::vector<MeasuringPoint> points = FlatPoints();
  for (const RefusedSettings& c : cases) {
    const Correction correction =
        MakeCorrection(points, Leaving(points, Tilted), kHalf, c.wheel, c.settings);
    EXPECT_EQ(correction.refusal, c.refusal)
        << c.wheel << " " << c.settings.gain << " " << c.settings.clampMm;
    // A refusal must leave no profile behind, and an accepted correction must have one.
    EXPECT_EQ(correction.profile.values.empty(), c.refusal != CorrectionRefusal::kNone);
  }
  // Without the left readings the points reach only from the middle to the right end. The refusal
  // then comes from the residual, and its own reason is carried along.
  std::vector<PointReadings> oneSide = Leaving(points, Tilted);
  for (PointReadings& reading : oneSide) reading.left.reset();
  const Correction fromOneSide = MakeCorrection(points, oneSide, kHalf, kWheel, {});
  EXPECT_EQ(fromOneSide.refusal, CorrectionRefusal::kResidual);
  EXPECT_EQ(fromOneSide.residualRefusal, ResidualRefusal::kEndsNotCovered);
  // Tabulating a refused correction gives an empty table, although 10 stations were asked for.
  EXPECT_EQ(TabulateCorrection(fromOneSide, TableLayout{}, 10).size(), 0u);
}

// The count differs from the request where the layout's limit or the minimum of two stations takes
// over. The last factor joins unit and measure: micrometres on the diameter give 1000 x 2 = 2000.
struct Layout {
  const char* name;
  TableLayout layout;
  std::size_t requested, count;
  double firstZ, lastZ;
  double perMmOnRadius;  // the table's value of 1 mm on the radius
};

void PrintTo(const Layout& c, std::ostream* os) {
  *os << c.name;
}

class TableLayoutTest : public ::testing::TestWithParam<Layout> {};

TEST_P(TableLayoutTest, PutsTheStationsWhereTheControlWantsThemInItsUnit) {
  const Layout& c = GetParam();
  const Correction correction = Made({1.0, 0.5});
  const CorrectionTable table = TabulateCorrection(correction, c.layout, c.requested);
  ASSERT_EQ(table.size(), c.count);
  ASSERT_EQ(table.steps.size(), c.count);
  EXPECT_EQ(table.z.front(), c.firstZ);
  EXPECT_EQ(table.z.back(), c.lastZ);
  // Both ends carry a station, so there is one interval fewer than stations: 41 of them on 2000 mm
  // lie 50 mm apart.
  EXPECT_DOUBLE_EQ(table.step(), 2 * kHalf / static_cast<double>(c.count - 1));
  const double resolution = c.layout.resolution.value();
  for (std::size_t i = 0; i < table.size(); ++i) {
    EXPECT_NEAR(table.z[i] - table.z[0], table.step() * static_cast<double>(i), 1e-9);
    // The station's place on the roll, whatever the origin; its value, in the unit.
    const double x = c.layout.origin == TableOrigin::kMiddle ? table.z[i] : table.z[i] - kHalf;
    // Rounding may move a value by half a step at most, 0.25 um for a step of 0.5 um. The tiny
    // factor leaves room for floating-point error when a value falls almost on a half.
    EXPECT_NEAR(table.Value(i), correction.profile.At(x) * c.perMmOnRadius,
                resolution / 2 * (1 + 1e-9))
        << i;
  }
  // The tilt's deep end is where the roll's right end is, at the table's end.
  EXPECT_GT(table.steps.back(), table.steps.front());
}

// A step is the first number divided by ten to the power of the second: {1, 3} is 0.001 and {5, 1}
// is 0.5, in the table's own unit.
constexpr DecimalStep kMicron{1, 3};
constexpr DecimalStep kWholeMicron{1, 0};
constexpr DecimalStep kTenthMicron{1, 4};

// The last two cases ask for 500 and for 1 station and get 50 and 2. A single station would leave
// no interval to divide the roll's length by.
INSTANTIATE_TEST_SUITE_P(
    Layouts, TableLayoutTest,
    ::testing::Values(
        Layout{"DefaultMiddleRadiusMm",
               {TableUnit::kMillimetre, kMicron, TableOrigin::kMiddle, TableMeasure::kRadius},
               200,
               200,
               -kHalf,
               kHalf,
               1.0},
        Layout{"FromTheLeftEnd",
               {TableUnit::kMillimetre, kTenthMicron, TableOrigin::kLeftEnd, TableMeasure::kRadius},
               41,
               41,
               0.0,
               2 * kHalf,
               1.0},
        Layout{
            "OnTheDiameter",
            {TableUnit::kMillimetre, kTenthMicron, TableOrigin::kMiddle, TableMeasure::kDiameter},
            21,
            21,
            -kHalf,
            kHalf,
            2.0},
        Layout{"InMicrometres",
               {TableUnit::kMicrometre, kWholeMicron, TableOrigin::kMiddle, TableMeasure::kRadius},
               101,
               101,
               -kHalf,
               kHalf,
               1000.0},
        Layout{"MicrometresOnTheDiameterFromTheLeft",
               {TableUnit::kMicrometre, {5, 1}, TableOrigin::kLeftEnd, TableMeasure::kDiameter},
               7,
               7,
               0.0,
               2 * kHalf,
               2000.0},
        Layout{"HeldToThePointLimit",
               {TableUnit::kMillimetre, kMicron, TableOrigin::kMiddle, TableMeasure::kRadius, 50},
               500,
               50,
               -kHalf,
               kHalf,
               1.0},
        Layout{"NeverFewerThanTwo",
               {TableUnit::kMillimetre, kMicron, TableOrigin::kMiddle, TableMeasure::kRadius},
               1,
               2,
               -kHalf,
               kHalf,
               1.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TableRoundingTest, RoundsHalvesAwayFromZeroAtTheResolution) {
  struct Case {
    double value;
    DecimalStep resolution;
    std::int64_t steps;
  };
  // The halves are exact in binary, so they are true ties. 2.5 to 3 rules out rounding to even,
  // and -2.5 to -3 rules out adding a half and taking the floor.
  const Case cases[] = {
      {2.5, {1, 0}, 3},     {3.5, {1, 0}, 4},     {-2.5, {1, 0}, -3},  {2.4999, {1, 0}, 2},
      {0.75, {5, 1}, 2},    {0.25, {5, 1}, 1},    {-0.25, {5, 1}, -1}, {1.24, {5, 1}, 2},
      {0.0123, {1, 3}, 12}, {0.0126, {1, 3}, 13}, {0.0, {1, 4}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RoundedToSteps(c.value, c.resolution), c.steps)
        << c.value << " at " << c.resolution.value();
  }
}

TEST(TableRoundingTest, NeverRoundsAboveTheClamp) {
  const TableLayout mm{TableUnit::kMillimetre, {1, 3}};
  EXPECT_EQ(ClampSteps(0.050, mm), 50);
  EXPECT_EQ(ClampSteps(0.0505, mm), 50);  // 0.051 would be above it
  // On the diameter the same clamp counts twice: 0.0505 mm becomes 0.101 mm, which is 101 whole
  // steps.
  EXPECT_EQ(
      ClampSteps(0.0505,
                 {TableUnit::kMillimetre, {1, 3}, TableOrigin::kMiddle, TableMeasure::kDiameter}),
      101);
  // A clamp smaller than one step leaves room for no correction at all.
  EXPECT_EQ(ClampSteps(0.0005, mm), 0);
  // A residual far beyond a clamp that is no multiple of the resolution.
  const Correction correction = Made({2.0, 0.0205});
  const CorrectionTable table = TabulateCorrection(correction, mm, 200);
  // 0.0205 mm is 20.5 steps, which rounding to the nearest would turn into 21, above the clamp.
  EXPECT_EQ(*std::max_element(table.steps.begin(), table.steps.end()), 20);
  EXPECT_EQ(*std::min_element(table.steps.begin(), table.steps.end()), 0);
}

TEST(TableRoundingTest, TheSameReadingsMakeTheSameTable) {
  const TableLayout layout{TableUnit::kMicrometre, {1, 1}};
  // Each table starts again from the readings, so the comparison covers the smoothing, the lift
  // and the rounding together, and it allows no tolerance.
  const CorrectionTable first = TabulateCorrection(Made({1.0, 0.5}), layout, 200);
  const CorrectionTable again = TabulateCorrection(Made({1.0, 0.5}), layout, 200);
  EXPECT_EQ(first.z, again.z);
  EXPECT_EQ(first.steps, again.steps);
}

}  // namespace
}  // namespace brimtal
