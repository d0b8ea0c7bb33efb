// How much the corrections helped, per grinder: the median share of the residual left,
// and the gain that would have halved it; with the Capability page's words for it.

#include <gtest/gtest.h>

#include <limits>

#include "history/correction_effects.h"
#include "session/correction_effect_texts.h"

namespace brimtal {
namespace {

constexpr std::int64_t kAll = std::numeric_limits<std::int64_t>::max();

TEST(CorrectionEffects, TheMedianShareLeftAndTheGainThatWouldHaveHalvedIt) {
  const std::vector<CorrectionEffect> effects = {
      {"WS 3", 100, 1.0, 0.010, 0.004},   // left 0.40
      {"WS 3", 200, 1.0, 0.005, 0.0021},  // 0.42
      {"WS 3", 300, 1.0, 0.004, 0.002},   // 0.50
      {"WS 1", 150, 0.5, 0.006, 0.0066},  // 1.10: made it worse
      {"WS 1", 250, 0.5, 0.0, 0.001},     // nothing to correct: says nothing of a share
      {"WS 2", 900, 1.0, 0.004, 0.001},   // outside the period
  };
  const auto byGrinder = CorrectionEffectsByGrinder(effects, 0, 800);
  ASSERT_EQ(byGrinder.size(), 2u);
  EXPECT_EQ(byGrinder[0].grinder, "WS 1");
  EXPECT_EQ(byGrinder[0].grinds, 1u);
  EXPECT_NEAR(byGrinder[0].residualLeft, 1.1, 1e-12);
  EXPECT_FALSE(byGrinder[0].halvingGain);
  EXPECT_EQ(byGrinder[1].grinder, "WS 3");
  EXPECT_EQ(byGrinder[1].grinds, 3u);
  EXPECT_NEAR(byGrinder[1].residualLeft, 0.42, 1e-12);
  // The grinder followed the tables by k = (1 - 0.42) / 1: half is left at 0.5 / k.
  ASSERT_TRUE(byGrinder[1].halvingGain);
  EXPECT_NEAR(*byGrinder[1].halvingGain, 0.5 / 0.58, 1e-12);
  EXPECT_EQ(CorrectionEffectsByGrinder(effects, 0, kAll).size(), 3u);
  // An even count takes the middle two's mean.
  const auto even = CorrectionEffectsByGrinder({effects[0], effects[1]}, 0, kAll);
  EXPECT_NEAR(even[0].residualLeft, 0.41, 1e-12);
}

TEST(CorrectionEffects, AreWordedAGrinderALine) {
  const std::vector<GrinderCorrectionEffect> effects = {{"WS 3", 23, 0.42, 0.862},
                                                        {"Ö 1", 4, 1.1, std::nullopt}};
  const auto en = CorrectionEffectLines(effects, kEnglish);
  ASSERT_EQ(en.size(), 2u);
  EXPECT_EQ(en[0],
            "Corrections on WS 3 left 0.42 of the residual; 23 grinds; a gain of 0.86 would have "
            "halved it");
  EXPECT_EQ(en[1], "Corrections on \xD6 1 left 1.10 of the residual; 4 grinds; they did not help");
  EXPECT_EQ(CorrectionEffectLines(effects, kGerman)[1],
            "Korrekturen an \xD6 1 lie\xDF"
            "en 1.10 der Restabweichung; 4 Schliffe; sie halfen nicht");
}

}  // namespace
}  // namespace brimtal
