// The correction's loop on a model grinder: a 2 m roll with a 0.2 mm circle crown, a 50 mm
// wheel, points every 50 mm, a gauge scattering by 1 um. The grinder leaves an error of its
// own, follows each written table by its response r, and is read relative to the middle.
//
// The correction is lifted to take material off only, so the barrel goes down uniformly by
// its lift each pass. The model's gauge, like the shop's, reads depth relative to the
// middle and does not see that: the residual here is the readings' own (target - reading),
// whose uniform part is 0 by the way they are read, and the lift is counted as stock.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>
#include <string>

#include "model_grinder.h"

namespace brimtal {
namespace {

using testing::GrindCase;
using testing::PassFigures;
using testing::RunPasses;

constexpr double kHalf = 1000.0;  // H of the 2 m roll
constexpr double kWheel = 50.0;
constexpr double kNoise = 0.001;
constexpr CorrectionSettings kGenerous{1.0, 0.5};
constexpr int kPasses = 3;

TableFormat Equidistant() {
  return ReadTableFormat(std::string(BRIMTAL_CORRECTION_FORMATS) + "/equidistant.format").format;
}

struct Error {
  const char* name;
  double (*depth)(double x);  // mm beyond the target the grinder takes at x
};

double Sag(double x) {
  return 0.015 * (x / kHalf) * (x / kHalf);
}
double Taper(double x) {
  return 0.010 * x / kHalf;
}
// A hump three wheels wide at half its height, a third of the way out.
double Hump(double x) {
  const double sigma = 3 * kWheel / (2 * std::sqrt(2 * std::numbers::ln2));
  const double d = x - kHalf / 3;
  return 0.020 * std::exp(-0.5 * d * d / (sigma * sigma));
}

struct Loop {
  Error error;
  double response;
};

void PrintTo(const Loop& c, std::ostream* os) {
  *os << c.error.name << " at r = " << c.response;
}

GrindCase Grind(const Loop& loop, std::uint64_t seed) {
  GrindCase grind;
  grind.response = loop.response;
  grind.seed = seed;
  grind.error = loop.error.depth;
  return grind;
}

class CorrectionLoopTest : public ::testing::TestWithParam<Loop> {};

TEST_P(CorrectionLoopTest, HalvesTheResidualInOnePassAndReachesAFifthOrTheNoiseInThree) {
  for (std::uint64_t seed = 1; seed <= 3; ++seed) {
    const std::vector<PassFigures> passes =
        RunPasses(Grind(GetParam(), seed), Equidistant(), kGenerous, kPasses);
    ASSERT_EQ(passes.size(), kPasses + 1u) << seed;
    const double first = passes[0].residualRms;
    EXPECT_GT(first, 2 * kNoise) << "an error the gauge sees, seed " << seed;
    EXPECT_LE(passes[1].residualRms, first / 2) << "seed " << seed;
    EXPECT_LE(passes[kPasses].residualRms, std::max(first / 5, 1.5 * kNoise)) << "seed " << seed;
  }
}

TEST_P(CorrectionLoopTest, WithoutCorrectionTheResidualStaysWhereItWas) {
  for (std::uint64_t seed = 1; seed <= 3; ++seed) {
    const std::vector<PassFigures> passes =
        RunPasses(Grind(GetParam(), seed), Equidistant(), kGenerous, kPasses, false);
    ASSERT_EQ(passes.size(), kPasses + 1u) << seed;
    for (const PassFigures& pass : passes) {
      EXPECT_NEAR(pass.residualRms, passes[0].residualRms, kNoise) << "seed " << seed;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Errors, CorrectionLoopTest,
                         ::testing::Values(Loop{{"Sag", Sag}, 0.8}, Loop{{"Sag", Sag}, 0.9},
                                           Loop{{"Sag", Sag}, 1.0}, Loop{{"Taper", Taper}, 0.8},
                                           Loop{{"Taper", Taper}, 0.9}, Loop{{"Taper", Taper}, 1.0},
                                           Loop{{"Hump", Hump}, 0.8}, Loop{{"Hump", Hump}, 0.9},
                                           Loop{{"Hump", Hump}, 1.0}),
                         [](const auto& info) {
                           return std::string(info.param.error.name) + "At" +
                                  std::to_string(
                                      static_cast<int>(std::lround(info.param.response * 100)));
                         });

TEST(CorrectionLoopTest, NoiseAloneIsNotAmplified) {
  for (const double response : {0.8, 0.9, 1.0}) {
    for (std::uint64_t seed = 1; seed <= 3; ++seed) {
      GrindCase grind;
      grind.response = response;
      grind.seed = seed;
      const std::vector<PassFigures> passes = RunPasses(grind, Equidistant(), kGenerous, kPasses);
      ASSERT_EQ(passes.size(), kPasses + 1u);
      for (const PassFigures& pass : passes) {
        // The table's shape, without the lift the gauge cannot see.
        EXPECT_LE(pass.correctionSpread, kNoise) << "r " << response << ", seed " << seed;
      }
      EXPECT_LE(passes[kPasses].residualRms, 1.5 * kNoise) << "r " << response << ", seed " << seed;
    }
  }
}

TEST(CorrectionLoopTest, CountsThePassesToATolerance) {
  GrindCase grind;
  grind.response = 0.8;
  grind.error = Sag;
  const TableFormat format = Equidistant();
  const std::optional<int> passes =
      testing::PassesToTolerance(grind, format, kGenerous, 1.5 * kNoise, 5);
  ASSERT_TRUE(passes);
  EXPECT_GE(*passes, 1);
  EXPECT_LE(*passes, kPasses);
  // Fed back nothing, the grinder never gets there.
  EXPECT_FALSE(testing::PassesToTolerance(grind, format, {0.0, 0.5}, 1.5 * kNoise, 5));
}

TEST(GaugeNoiseTest, IsNormalWithItsSigmaAndTheSameForTheSameSeed) {
  testing::GaugeNoise noise(7, kNoise), again(7, kNoise), other(8, kNoise);
  double sum = 0.0, squares = 0.0;
  int beyondTwoSigma = 0, differing = 0;
  constexpr int kDraws = 100000;
  for (int i = 0; i < kDraws; ++i) {
    const double value = noise.Next();
    EXPECT_EQ(value, again.Next());
    differing += value != other.Next();
    sum += value;
    squares += value * value;
    beyondTwoSigma += std::fabs(value) > 2 * kNoise;
  }
  EXPECT_NEAR(sum / kDraws, 0.0, 0.02 * kNoise);
  EXPECT_NEAR(std::sqrt(squares / kDraws), kNoise, 0.01 * kNoise);
  EXPECT_NEAR(beyondTwoSigma / static_cast<double>(kDraws), 0.0455, 0.003);
  EXPECT_EQ(differing, kDraws);
}

}  // namespace
}  // namespace brimtal
