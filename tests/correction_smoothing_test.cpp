// The smoothing feeds back what the wheel can grind and nothing narrower: features are
// passed or removed by their width against the wheel's, as the filter's stated response
// says.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <ostream>

#include "correction/smoothing.h"

namespace brimtal {
namespace {

constexpr double kWheel = 50.0;  // S, mm
constexpr double kHalf = 1000.0;

// A residual sampled every millimetre from the function, as if read that densely.
ResidualProfile Dense(const std::function<double(double)>& residualAt) {
  ResidualProfile residual;
  residual.halfLength = kHalf;
  for (double x = -kHalf; x <= kHalf; x += 1.0) residual.stations.push_back({x, residualAt(x)});
  return residual;
}

double Largest(const GridProfile& profile) {
  return *std::max_element(profile.values.begin(), profile.values.end());
}

struct Feature {
  const char* name;
  std::function<double(double)> residual;  // of height 1
  double least, most;                      // the share of its height that passes
};

void PrintTo(const Feature& c, std::ostream* os) {
  *os << c.name;
}

class SmoothingFeatureTest : public ::testing::TestWithParam<Feature> {};

TEST_P(SmoothingFeatureTest, PassesTheShareItsWidthAllows) {
  const GridProfile smoothed = Smooth(Dense(GetParam().residual), kWheel);
  ASSERT_FALSE(smoothed.values.empty());
  const double passed = Largest(smoothed);
  EXPECT_GE(passed, GetParam().least);
  EXPECT_LE(passed, GetParam().most);
}

// A raised cosine over a base of width w, centred at c.
std::function<double(double)> Dent(double w, double c) {
  return [w, c](double x) {
    return std::fabs(x - c) < w / 2 ? 0.5 + 0.5 * std::cos(2 * std::numbers::pi * (x - c) / w)
                                    : 0.0;
  };
}

// A Gaussian whose full width at half its height is w.
std::function<double(double)> Hump(double w, double c) {
  const double sigma = w / (2 * std::sqrt(2 * std::numbers::ln2));
  return [sigma, c](double x) { return std::exp(-0.5 * (x - c) * (x - c) / (sigma * sigma)); };
}

// A wave of wavelength w, as the stated response exp(-2 pi^2 sigma^2 / w^2) passes it.
std::function<double(double)> Wave(double w) {
  return [w](double x) { return std::cos(2 * std::numbers::pi * x / w); };
}

double Response(double wavelength) {
  const double sigma = kWheel / 2;
  return std::exp(-2 * std::numbers::pi * std::numbers::pi * sigma * sigma /
                  (wavelength * wavelength));
}

INSTANTIATE_TEST_SUITE_P(
    Widths, SmoothingFeatureTest,
    ::testing::Values(Feature{"DentAQuarterOfTheWheel", Dent(kWheel / 4, 300), 0.0, 0.10},
                      Feature{"DentAsWideAsTheWheel", Dent(kWheel, -300), 0.0, 0.45},
                      Feature{"HumpThreeWheelsWide", Hump(3 * kWheel, 1000.0 / 3), 0.80, 1.0},
                      Feature{"HumpThreeWheelsWideAtTheEnd", Hump(3 * kWheel, kHalf), 0.80, 1.0},
                      Feature{"WaveOfTheWheel", Wave(kWheel), 0.0, Response(kWheel) + 0.002},
                      Feature{"WaveAtHalfPass", Wave(SmoothingFor(kWheel).halfPassWavelength), 0.49,
                              0.51},
                      Feature{"WaveOfThreeWheels", Wave(3 * kWheel), Response(3 * kWheel) - 0.01,
                              Response(3 * kWheel) + 0.01}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SmoothingTest, StatesItsCutOffFromTheWheel) {
  const SmoothingFilter filter = SmoothingFor(kWheel);
  EXPECT_EQ(filter.wheelWidth, kWheel);
  EXPECT_EQ(filter.sigma, 25.0);
  EXPECT_NEAR(filter.halfPassWavelength, 2.668 * kWheel, 0.001 * kWheel);
  EXPECT_FALSE(filter.method.empty());
}

TEST(SmoothingTest, LeavesAFlatOrSlopingResidualAsItIs) {
  // Mirrored ends keep a flat residual flat; a slope passes away from the ends, where the
  // mirror flattens it over the kernel's reach.
  const GridProfile flat = Smooth(Dense([](double) { return 0.0123; }), kWheel);
  for (const double value : flat.values) EXPECT_NEAR(value, 0.0123, 1e-15);
  const GridProfile slope = Smooth(Dense([](double x) { return 1e-5 * x; }), kWheel);
  for (double x = -kHalf + 4 * 25; x <= kHalf - 4 * 25; x += 37) {
    EXPECT_NEAR(slope.At(x), 1e-5 * x, 1e-12) << x;
  }
}

TEST(SmoothingTest, RunsFromEndToEndOnAGridFinerThanTheWheel) {
  const GridProfile smoothed = Smooth(Dense([](double x) { return x; }), kWheel);
  ASSERT_EQ(smoothed.values.size(), GridSamples(kHalf, kWheel));
  EXPECT_EQ(smoothed.start, -kHalf);
  EXPECT_LE(smoothed.step, kWheel / 10);
  EXPECT_DOUBLE_EQ(smoothed.start + smoothed.step * static_cast<double>(smoothed.values.size() - 1),
                   kHalf);
  // Held to the grid's bounds for a tiny wheel on a long roll, or a huge wheel on a short one.
  EXPECT_EQ(GridSamples(5000, 1), kMostGridSamples);
  EXPECT_EQ(GridSamples(50, 1000), kFewestGridSamples);
}

TEST(SmoothingTest, AWheelWiderThanTheRollAveragesItWithoutLeavingIt) {
  ResidualProfile residual;
  residual.halfLength = 50;
  residual.stations = {{-50, 0.0}, {0, 0.010}, {50, 0.004}};
  const GridProfile smoothed = Smooth(residual, 1000);
  ASSERT_EQ(smoothed.values.size(), kFewestGridSamples);
  for (const double value : smoothed.values) {
    EXPECT_GE(value, 0.0);
    EXPECT_LE(value, 0.010);
  }
  EXPECT_NEAR(smoothed.values.front(), smoothed.values.back(), 0.001);
}

TEST(SmoothingTest, NothingFromARefusedResidualOrNoWheel) {
  ResidualProfile refused;
  refused.refusal = ResidualRefusal::kTooFewStations;
  EXPECT_TRUE(Smooth(refused, kWheel).values.empty());
  const ResidualProfile dense = Dense([](double) { return 1.0; });
  EXPECT_TRUE(Smooth(dense, 0).values.empty());
  EXPECT_TRUE(Smooth(dense, std::nan("")).values.empty());
  EXPECT_EQ(GridProfile{}.At(3), 0.0);
}

}  // namespace
}  // namespace brimtal
