// The history's lists, CSV, chart and a roll's life in inches, from the millimetres the
// history keeps, against conversions worked in integers here; in millimetres as before.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "session/history_chart.h"
#include "session/history_texts.h"
#include "session/roll_life_view.h"
#include "session/rolls_view.h"

namespace brimtal {
namespace {

using Int = std::int64_t;

// v tenths of a micrometre are 10 v / 254 ten-thousandths of an inch, as "%.4f" writes it.
std::string Inches(Int v, bool sign = false) {
  const Int magnitude = v < 0 ? -v : v;
  const Int t = (2 * 10 * magnitude + 254) / (2 * 254);
  std::string digits = std::to_string(t);
  if (digits.size() < 5) digits.insert(0, 5 - digits.size(), '0');
  digits.insert(digits.size() - 4, ".");
  if (v < 0 && t != 0) return "-" + digits;
  return (sign ? "+" : "") + digits;
}

GrindSummary Grind() {
  GrindSummary g;
  g.rollId = "W-1";
  g.grinder = "G";
  g.operatorName = "O";
  g.diameterAfter = 599.7448;  // 5997448 tenths of a micrometre
  g.stockRemoved = 0.254;
  g.h = 0.1016;
  g.achievedCrown = 0.0931;
  g.taper = -0.0127;
  g.verdict = Verdict::kWithin;
  return g;
}

TEST(InchHistory, ListsGiveTheFiguresInInchesAndSaySo) {
  const auto row = HistoryRow(Grind(), kEnglish, LengthUnits::kInch);
  EXPECT_EQ(row[4], Inches(5997448));  // 23.6120
  EXPECT_EQ(row[5], Inches(2540));     // 0.0100
  EXPECT_EQ(row[6], Inches(1016));     // 0.0040
  EXPECT_EQ(row[7], Inches(931));      // 0.0037
  EXPECT_EQ(row[8], Inches(-127, true));
  const auto headings = HistoryHeadings(kEnglish, LengthUnits::kInch);
  for (std::size_t i = 4; i <= 8; ++i) {
    EXPECT_NE(headings[i].find("[inch]"), std::string::npos) << headings[i];
  }
  // In millimetres, as they always were.
  const auto metric = HistoryRow(Grind(), kEnglish);
  EXPECT_EQ(metric[4], "599.745");
  EXPECT_EQ(metric[8], "-0.013");
  EXPECT_EQ(HistoryHeadings(kEnglish)[4], "Diameter after");
  const std::string csv = FormatHistoryCsv({Grind()}, kEnglish, LengthUnits::kInch);
  EXPECT_NE(csv.find("Diameter after [inch]"), std::string::npos) << csv;
  EXPECT_NE(csv.find(Inches(5997448) + "," + Inches(2540)), std::string::npos) << csv;
}

TEST(InchHistory, TheChartsScalesAreRoundInchesWhereTheirMillimetresStand) {
  std::vector<GrindSummary> grinds(3, Grind());
  grinds[1].diameterAfter = 600.5;
  grinds[2].diameterAfter = 601.3;
  const HistoryChart chart = MakeHistoryChart(grinds, 580.0, kEnglish, LengthUnits::kInch);
  EXPECT_EQ(chart.diameterScale.title, "Diameter after [inch]");
  ASSERT_FALSE(chart.diameterScale.ticks.empty());
  for (const ChartTick& tick : chart.diameterScale.ticks) {
    // Each tick names its place in inches, at two decimals, a round step apart.
    const double inches = tick.value / 25.4;
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", inches);
    EXPECT_EQ(tick.text, text);
    EXPECT_NEAR(inches * 100, std::round(inches * 100), 1e-6) << tick.text;
  }
  // The scrap diameter: 580 mm is 5800000 tenths of a micrometre.
  EXPECT_TRUE(chart.scrapLabel.ends_with(" " + Inches(5800000) + " inch")) << chart.scrapLabel;
  EXPECT_EQ(chart.diameterAfter[0], grinds[2].diameterAfter);  // still millimetres
}

TEST(InchHistory, ARollsLifeSaysItsStockInInches) {
  RollLife life;
  life.stockPerGrind = 0.254;
  life.wearPerCampaign = -0.0508;
  const std::vector<std::string> lines = RollLifeLines(life, kEnglish, LengthUnits::kInch);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_TRUE(lines[1].ends_with(": " + Inches(2540) + " inch")) << lines[1];
  EXPECT_TRUE(lines[2].ends_with(": " + Inches(-508) + " inch")) << lines[2];
  const std::vector<std::string> metric = RollLifeLines(life, kEnglish);
  EXPECT_TRUE(metric[1].ends_with(": 0.254 mm")) << metric[1];
}

TEST(InchHistory, TheRollsPageGivesItsDiametersInInches) {
  RollDiameters roll;
  roll.rollId = "W-1";
  roll.scrapDiameter = 580.0;
  const RollsView view = MakeRollsView({roll}, 1'800'000'000, 6, kEnglish, LengthUnits::kInch);
  ASSERT_EQ(view.rows.size(), 1u);
  EXPECT_EQ(view.rows[0].scrapDiameter, Inches(5800000));
  EXPECT_NE(view.headings[2].find("[inch]"), std::string::npos) << view.headings[2];
  EXPECT_EQ(MakeRollsView({roll}, 1'800'000'000, 6, kEnglish).rows[0].scrapDiameter, "580.000");
}

}  // namespace
}  // namespace brimtal
