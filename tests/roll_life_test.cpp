// Roll life: stock per grind, wear per campaign, grinds left to the scrap diameter at the
// rate the diameter really falls, and the forecast date; a roll below scrap; and what is
// said when something is missing. The figures are worked out by hand beside each case.

#include <gtest/gtest.h>

#include <cmath>

#include "history/roll_life.h"

namespace brimtal {
namespace {

// Each test builds a grind history counted back from a fixed present, hands it to RollLifeOf and
// checks the result. Stock comes from diameters before and after, grinds left from the newest
// diameter and the scrap limit, and the date from how often the roll was ground lately. A missing
// input leaves its dependent results empty and puts an entry in gaps, so the tests check both
// sides.
constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kNow = 1'800'000'000;

RollGrind Grind(std::int64_t daysAgo, std::optional<double> before, std::optional<double> after) {
  return {kNow - daysAgo * kDay, before, after};
}

TEST(RollLife, StockIsTheMeanOfTheLastFiveGrindsWithDiameters) {
  // Given out of order: the last five by time removed 0.2, 0.3, 0.2, 0.3, 0.5, and each
  // grind began where the one before left off: no wear.
  const std::vector<RollGrind> grinds = {Grind(10, 499.0, 498.5),
                                         Grind(100, 501.0, 500.0),
                                         Grind(50, 499.5, 499.3),
                                         Grind(40, 499.3, 499.0),
                                         Grind(80, 500.0, 499.8),
                                         Grind(60, 499.8, 499.5),
                                         Grind(20, std::nullopt, std::nullopt)};
  const RollLife life = RollLifeOf(grinds, 495.0, kNow);
  EXPECT_TRUE(life.gaps.empty());
  EXPECT_EQ(life.grindsWithDiameters, 6u);
  ASSERT_TRUE(life.stockPerGrind);
  EXPECT_NEAR(*life.stockPerGrind, 0.3, 1e-12);
  ASSERT_TRUE(life.wearPerCampaign);
  EXPECT_NEAR(*life.wearPerCampaign, 0.0, 1e-12);
  EXPECT_NEAR(*life.fallPerGrind, 0.3, 1e-12);
  EXPECT_EQ(life.diameterNow, 498.5);
  EXPECT_FALSE(life.belowScrapSince);
  // 3.5 mm over scrap at 0.3 a grind: 11 whole grinds.
  EXPECT_EQ(life.grindsLeft, 11);
  // Seven grinds in the last 180 days: one every 180/7 days.
  ASSERT_TRUE(life.grindsPerMonth);
  EXPECT_NEAR(*life.grindsPerMonth, 7 * (365.25 / 12) / 180, 1e-12);
  ASSERT_TRUE(life.scrapTime);
  EXPECT_EQ(*life.scrapTime, kNow + std::llround(11 * 180.0 / 7 * kDay));
}

// A diameter another program wrote and no roll has (1e300, not finite, negative) is passed
// over: the roll's life is the same as without it.
TEST(RollLife, ADiameterNoRollHasIsPassedOver) {
  const std::vector<RollGrind> plain = {Grind(40, 500.0, 499.6), Grind(30, 499.5, 499.1),
                                        Grind(20, 499.0, 498.6)};
  const RollLife expected = RollLifeOf(plain, 495.0, kNow);
  for (const double odd : {1e300, -1.0, HUGE_VAL, std::nan("")}) {
    std::vector<RollGrind> grinds = plain;
    grinds.push_back(Grind(10, odd, odd));
    grinds.push_back(Grind(5, std::nullopt, odd));
    const RollLife life = RollLifeOf(grinds, 495.0, kNow);
    EXPECT_EQ(life.diameterNow, expected.diameterNow) << odd;
    EXPECT_EQ(life.stockPerGrind, expected.stockPerGrind) << odd;
    EXPECT_EQ(life.fallPerGrind, expected.fallPerGrind) << odd;
    EXPECT_EQ(life.grindsLeft, expected.grindsLeft) << odd;
  }
}

// The roll wears in the mill between grinds: 0.4 mm of stock a grind, and 0.25 mm lost
// between one grind's end and the next one's start. Counting the stock alone would give
// (780.0 - 750.0) / 0.4 = 75 grinds; the diameter really falls 0.65 a grind: 46.
TEST(RollLife, WearBetweenGrindsIsCountedInTheForecast) {
  std::vector<RollGrind> grinds;
  double diameter = 783.65;  // 780.0 + 5 falls of 0.65 + the first grind's 0.4
  for (int i = 0; i < 6; ++i) {
    const double before = diameter - (i == 0 ? 0.0 : 0.25);
    grinds.push_back(Grind(60 - i * 10, before, before - 0.4));
    diameter = before - 0.4;
  }
  const RollLife life = RollLifeOf(grinds, 750.0, kNow);
  ASSERT_TRUE(life.gaps.empty());
  EXPECT_NEAR(*life.stockPerGrind, 0.4, 1e-9);
  EXPECT_NEAR(*life.wearPerCampaign, 0.25, 1e-9);
  EXPECT_NEAR(*life.fallPerGrind, 0.65, 1e-9);
  EXPECT_NEAR(*life.diameterNow, 780.0, 1e-9);
  EXPECT_EQ(life.grindsLeft, 46);  // floor(30 / 0.65) = floor(46.15)
}

// Below its scrap diameter since its third grind: said with that grind's date, no forecast
// of a date that has passed.
TEST(RollLife, ARollBelowScrapSaysSinceWhen) {
  const std::vector<RollGrind> grinds = {Grind(300, 602.0, 601.5), Grind(250, 601.0, 600.5),
                                         Grind(200, 600.0, 599.4), Grind(100, 599.0, 598.6),
                                         Grind(10, 598.2, 597.9)};
  const RollLife life = RollLifeOf(grinds, 600.0, kNow);
  ASSERT_TRUE(life.belowScrapSince);
  EXPECT_EQ(*life.belowScrapSince, (BelowScrap{kNow - 200 * kDay, 3}));
  EXPECT_EQ(life.grindsLeft, 0);
  EXPECT_FALSE(life.scrapTime);
  // Above it again (the scrap diameter set lower since): no longer below.
  EXPECT_FALSE(RollLifeOf(grinds, 590.0, kNow).belowScrapSince);
}

TEST(RollLife, SaysEverythingThatIsMissing) {
  const RollLife bare = RollLifeOf({Grind(5, 500.0, 499.8)}, std::nullopt, kNow);
  EXPECT_EQ(bare.gaps, (std::vector<RollLifeGap>{RollLifeGap::kNoScrapDiameter,
                                                 RollLifeGap::kTooFewDiameters}));
  EXPECT_FALSE(bare.grindsLeft);
  EXPECT_FALSE(bare.scrapTime);

  // The diameter did not fall: 500.0, then 500.1.
  const RollLife nothingRemoved =
      RollLifeOf({Grind(5, 500.0, 500.0), Grind(2, 500.2, 500.1)}, 490.0, kNow);
  EXPECT_EQ(nothingRemoved.gaps, std::vector<RollLifeGap>{RollLifeGap::kNoStockRemoved});
  EXPECT_FALSE(nothingRemoved.grindsLeft);
}

TEST(RollLife, ARollNotGroundLatelyHasGrindsLeftButNoDate) {
  const RollLife life =
      RollLifeOf({Grind(400, 500.0, 499.5), Grind(300, 499.5, 499.0)}, 497.0, kNow);
  // Both grinds are older than 180 days, so no rate exists, yet (499.0 - 497.0) / 0.5 still gives
  // 4.
  EXPECT_EQ(life.gaps, std::vector<RollLifeGap>{RollLifeGap::kNoRecentGrinds});
  EXPECT_EQ(life.grindsLeft, 4);
  EXPECT_FALSE(life.scrapTime);
}

TEST(RollLife, GrindsLeftAtAndBelowScrapAndForATinyStock) {
  struct Case {
    double after, scrap, stock;
    std::int64_t left;
  };
  for (const Case c :
       {Case{499.0, 499.0, 0.5, 0}, Case{498.0, 499.0, 0.5, 0}, Case{499.999, 499.0, 0.5, 1},
        Case{500.0, 499.0, 0.5, 2}, Case{500.0, 0.0, 1e-9, 1'000'000}}) {
    // Two grinds of equal stock make the mean exactly the case's stock and avoid the gap for too
    // few diameters. 0.999 / 0.5 rounds down to 1, a roll below scrap gives 0 rather than -2, and
    // 500 / 1e-9 is capped at a million.
    const RollLife life = RollLifeOf({Grind(20, c.after + 2 * c.stock, c.after + c.stock),
                                      Grind(10, c.after + c.stock, c.after)},
                                     c.scrap, kNow);
    ASSERT_TRUE(life.grindsLeft) << c.after << " " << c.scrap;
    EXPECT_EQ(*life.grindsLeft, c.left) << c.after << " " << c.scrap;
  }
}

}  // namespace
}  // namespace brimtal
