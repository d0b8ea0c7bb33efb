// What the Capability page and its PDF say of a study, and what the history window says
// of a roll's life, worked out without a display.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "history/local_time.h"
#include "session/capability_view.h"
#include "session/chart_buckets.h"
#include "session/history_texts.h"
#include "session/roll_life_view.h"
#include "texts/cp1250.h"
#include "texts/text_table.h"

namespace brimtal {
namespace {

constexpr std::int64_t kDay = 86400;
// A fixed present, in seconds like kDay, so that no expectation depends on the clock.
constexpr std::int64_t kNow = 1'800'000'000;

CapabilityGrind Grind(std::int64_t time, double crownShare, double taper = 0.0,
                      std::optional<double> tolerance = 0.01, std::string roll = "W-1") {
  CapabilityGrind grind;
  grind.tolerance = tolerance;
  grind.crownError = crownShare * tolerance.value_or(0.01);
  grind.taper = taper;
  grind.largestDeviation = 0.004 + 0.001 * static_cast<double>(time % 3);
  grind.time = time;
  grind.rollId = std::move(roll);
  grind.grinder = "WS 3";
  return grind;
}

// Crown errors of +0.1 and -0.1 of the tolerance in turn: x̄ 0, every moving range 0.2, so
// σ within = 0.2 / 1.128 and Cp = 2 / (6 σ within) = 1.128 / 0.6 = 1.88; s = 0.1 √(n/(n-1)).
std::vector<CapabilityGrind> Alternating(std::size_t n) {
  std::vector<CapabilityGrind> grinds;
  // One second apart, so time order is the order of the list. The mean is 0 only for an even n; a
  // single grind has a mean of +0.1.
  for (std::size_t i = 0; i < n; ++i) grinds.push_back(Grind(kNow + i, i % 2 ? -0.1 : 0.1));
  return grinds;
}

const CapabilityStudy kStudy{"Herkules WS 2", "circle", "2026-09-18", "2026-12-17"};

// The alternating crown errors are no normal sample (two values only): Anderson-Darling
// rejects them, and the page says so and uses the percentile method. The taper has no
// spread at all.
TEST(CapabilityView, IndicesStandBesideNWithHowTheyWereWorkedOut) {
  const CapabilityView view = MakeCapabilityView(CapabilityOf(Alternating(26)), kStudy, kEnglish);
  EXPECT_EQ(view.count, "n = 26");
  EXPECT_EQ(view.tooFew, "");
  const CharacteristicView& crown = view.characteristics[0];
  // Percentiles of ±0.1: Pp = 2 / 0.2 = 10, Ppk = (1 - 0) / 0.1 = 10.
  EXPECT_EQ(crown.indices, "Cp -   Cpk -   Pp 10.00   Ppk 10.00   n = 26");
  EXPECT_EQ(crown.method.substr(0, 33), "not normal (Anderson-Darling p = ");
  EXPECT_NE(crown.method.find("percentile method"), std::string::npos);
  // Every taper is 0: no spread, no index rather than an infinite one.
  EXPECT_EQ(view.characteristics[1].indices, "Cp -   Cpk -   Pp -   Ppk -   n = 26");
  EXPECT_EQ(view.characteristics[1].method, "no spread: every value the same");
  EXPECT_EQ(view.characteristics[1].verdict, "");
  EXPECT_EQ(view.header, (std::vector<std::string>{"Grinder: Herkules WS 2", "Shape: circle",
                                                   "Period: 2026-09-18 - 2026-12-17",
                                                   "Rules: Western Electric rules 1\x96"
                                                   "4"}));
}

// Normal values in control: the indices with their bounds, the verdict by Cpk, the share
// outside the tolerance; one-sided for the largest |deviation|.
TEST(CapabilityView, ANormalProcessInControlHasBoundsAVerdictAndItsShareOutside) {
  std::vector<CapabilityGrind> grinds;
  // Shares from a normal's quantiles, in an order that makes no run: mean 0, s about 0.2.
  for (int i = 0; i < 60; ++i) {
    const double p = (static_cast<double>((i * 17) % 60) + 0.5) / 60.0;
    grinds.push_back(Grind(kNow + i * kDay, 0.1 * NormalQuantile(p)));
  }
  const Capability capability = CapabilityOf(grinds);
  const CapabilityView view = MakeCapabilityView(capability, kStudy, kEnglish);
  const CharacteristicView& crown = view.characteristics[0];
  ASSERT_TRUE(capability.crownError.indices);
  ASSERT_FALSE(capability.crownError.percentiles);
  EXPECT_EQ(capability.crownError.verdict, CapabilityVerdict::kCapable) << crown.verdict;
  EXPECT_EQ(crown.verdictKind, VerdictKind::kCapable);
  EXPECT_EQ(crown.verdict, "capable (Cpk >= 1.33)");
  EXPECT_NE(crown.indices.find("(95 %: "), std::string::npos) << crown.indices;
  EXPECT_NE(crown.indices.find("(95 % >= "), std::string::npos) << crown.indices;
  EXPECT_EQ(crown.outside.substr(0, 45), "outside the tolerance: observed 0 ppm, expect");
  const CharacteristicView& largest = view.characteristics[2];
  EXPECT_EQ(largest.name, "Largest |deviation|");
  EXPECT_EQ(largest.indices.substr(0, 4), "Cpu ");
  EXPECT_EQ(largest.indices.find("Cp "), std::string::npos);
  // Its one tolerance limit, and no lower one: zero is its natural bound.
  int toleranceLimits = 0;
  for (const ChartLine& line : largest.individuals.lines) {
    toleranceLimits += line.kind == ChartLineKind::kToleranceLimit;
  }
  EXPECT_EQ(toleranceLimits, 1);
}

// A drift of eight grinds above the centre: no point beyond a limit, yet not in control;
// the verdict gives way to the rules that fired, each flagged at its point, and the flagged
// points are listed with their date and roll.
TEST(CapabilityView, ARunRuleTakesTheVerdictAndFlagsItsPoints) {
  std::vector<CapabilityGrind> grinds;
  for (int i = 0; i < 40; ++i) {
    const double p = (static_cast<double>((i * 17) % 40) + 0.5) / 40.0;
    grinds.push_back(Grind(kNow + i * kDay, 0.1 * NormalQuantile(p)));
  }
  for (int i = 0; i < 10; ++i) {
    grinds.push_back(Grind(kNow + (40 + i) * kDay, 0.05 + 0.01 * (i % 2), 0.0, 0.01, "W-DRIFT"));
  }
  const Capability capability = CapabilityOf(grinds);
  const CapabilityView view = MakeCapabilityView(capability, kStudy, kEnglish);
  const CharacteristicView& crown = view.characteristics[0];
  EXPECT_EQ(crown.verdictKind, VerdictKind::kNotInControl);
  EXPECT_EQ(crown.verdict.substr(0, 42), "not in control: the indices do not predict");
  EXPECT_NE(crown.verdict.find("4)"), std::string::npos) << crown.verdict;
  EXPECT_EQ(crown.verdict.find("1,"), std::string::npos) << crown.verdict;  // no point beyond
  EXPECT_EQ(crown.individuals.FlagsAt(49), "4");
  EXPECT_EQ(crown.individuals.FlagsAt(50), "");
  EXPECT_TRUE(crown.individuals.marked.back());
  ASSERT_FALSE(crown.flaggedLines.empty());
  EXPECT_NE(crown.flaggedLines.back().find("W-DRIFT"), std::string::npos);
  EXPECT_NE(crown.flaggedLines.back().find("rule 4"), std::string::npos);
  EXPECT_EQ(PointText(capability, Characteristic::kCrownError, 49).substr(0, 16),
            LocalTimeText(kNow + 49 * kDay).substr(0, 16));
  // Nelson's rules on request: their set named.
  const CapabilityView nelson =
      MakeCapabilityView(CapabilityOf(grinds, RuleSet::kNelson), kStudy, kEnglish);
  EXPECT_EQ(nelson.header.back(),
            "Rules: Nelson rules 1\x96"
            "8");
}

// Out of the tolerance, by its limits: every such point is marked, listed and
// counted, though it lies within the control limits of a grinder that grinds it every time.
TEST(CapabilityView, EveryPointOutsideTheToleranceIsMarkedAndCounted) {
  std::vector<CapabilityGrind> grinds;
  for (int i = 0; i < 30; ++i) grinds.push_back(Grind(kNow + i * kDay, i % 2 ? 1.3 : 1.5));
  grinds.push_back(Grind(kNow + 30 * kDay, 0.5));
  const CapabilityView view = MakeCapabilityView(CapabilityOf(grinds), kStudy, kEnglish);
  const ControlChartView& individuals = view.characteristics[0].individuals;
  EXPECT_EQ(
      std::count(individuals.outsideTolerance.begin(), individuals.outsideTolerance.end(), true),
      30);
  EXPECT_FALSE(individuals.outsideTolerance.back());
  EXPECT_EQ(view.characteristics[0].outside.substr(0, 44),
            "outside the tolerance: observed 967742 ppm");
  bool usl = false, lsl = false;
  for (const ChartLine& line : individuals.lines) {
    usl = usl || (line.kind == ChartLineKind::kToleranceLimit && line.label == "USL +1.000");
    lsl = lsl || (line.kind == ChartLineKind::kToleranceLimit && line.label == "LSL -1.000");
  }
  EXPECT_TRUE(usl && lsl);
  EXPECT_EQ(Cp1250ToUtf8(MakeCapabilityView(CapabilityOf(grinds), kStudy, kGerman)
                             .characteristics[0]
                             .individuals.lines.back()
                             .label),
            "UGW -1.000");
}

// Time runs along the axis: each point at its grind's time, and the ticks are dates.
TEST(CapabilityView, TimeRunsAlongTheChartsWithDateTicks) {
  std::vector<CapabilityGrind> grinds;
  for (int i = 0; i < 30; ++i) grinds.push_back(Grind(kNow + i * 3 * kDay, i % 2 ? 0.1 : -0.1));
  const CapabilityView view = MakeCapabilityView(CapabilityOf(grinds), kStudy, kEnglish);
  const ControlChartView& individuals = view.characteristics[0].individuals;
  ASSERT_EQ(individuals.times.size(), 30u);
  EXPECT_EQ(individuals.times[29], kNow + 87 * kDay);
  ASSERT_GE(individuals.timeScale.ticks.size(), 2u);
  for (const ChartTick& tick : individuals.timeScale.ticks) {
    EXPECT_GE(tick.value, individuals.timeScale.low);
    EXPECT_LE(tick.value, individuals.timeScale.high);
    EXPECT_EQ(tick.text.size(), 7u) << tick.text;  // months: "2027-01"
  }
}

// A period without grinds, or with one: the charts' time runs over the period studied, as
// on the page's dates, never over a day in 1970.
TEST(CapabilityView, AChartWithoutPointsSpansThePeriodStudied) {
  CapabilityStudy study = kStudy;
  study.periodFrom = kNow - 90 * kDay;
  study.periodTo = kNow;
  for (const std::size_t grinds : {std::size_t{0}, std::size_t{1}}) {
    const CapabilityView view =
        MakeCapabilityView(CapabilityOf(Alternating(grinds)), study, kEnglish);
    for (const CharacteristicView& characteristic : view.characteristics) {
      for (const ControlChartView* chart :
           {&characteristic.individuals, &characteristic.movingRanges}) {
        if (!chart->times.empty()) continue;  // one grind's own point
        EXPECT_EQ(chart->timeScale.low, static_cast<double>(study.periodFrom)) << grinds;
        EXPECT_EQ(chart->timeScale.high, static_cast<double>(study.periodTo)) << grinds;
        ASSERT_FALSE(chart->timeScale.ticks.empty()) << grinds;
        for (const ChartTick& tick : chart->timeScale.ticks) {
          EXPECT_EQ(tick.text.substr(0, 2), "20") << tick.text;
        }
      }
    }
  }
}

TEST(TimeScale, TicksStepByDaysMonthsOrYearsAndAlwaysEnd) {
  struct Case {
    std::int64_t span;
    std::size_t textSize;
  };
  for (const Case c : {Case{10 * kDay, 10}, Case{200 * kDay, 7}, Case{20 * 365 * kDay, 4},
                       Case{300LL * 365 * kDay, 4}}) {
    const ChartScale scale = MakeTimeScale(kNow, kNow + c.span, 5);
    ASSERT_FALSE(scale.ticks.empty()) << c.span;
    EXPECT_LE(scale.ticks.size(), 8u) << c.span;
    for (const ChartTick& tick : scale.ticks) EXPECT_EQ(tick.text.size(), c.textSize) << tick.text;
  }
  // A range of one second is widened to a day around it; nothing loops.
  EXPECT_LE(MakeTimeScale(kNow, kNow, 5).ticks.size(), 2u);
}

// All grinders: a table of them, each studied apart, with its verdict and the rules that
// fired; never one chart across interleaved machines.
TEST(CapabilityView, AllGrindersAreATableOfEachStudiedApart) {
  CapabilitySample sample;
  for (int i = 0; i < 60; ++i) {
    CapabilityGrind grind = Grind(kNow + i * kDay, i % 2 ? 0.1 : -0.1);
    grind.grinder = i % 2 ? "WS 3" : "WS 1";
    AddToSample(sample, grind);
  }
  const std::vector<GrinderRow> rows = MakeGrinderRows(CapabilityByGrinder(sample), kEnglish);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].grinder, "WS 1");
  EXPECT_EQ(rows[0].n, "30");
  EXPECT_EQ(rows[1].grinder, "WS 3");
  // Each grinder alone never varies: no index, nothing fired.
  EXPECT_EQ(rows[0].cpk[0], "-");
  EXPECT_EQ(rows[0].rulesFired, "");
}

TEST(CapabilityView, BelowTwentyFiveGrindsTheIndicesGiveWayToHowManyThereAre) {
  struct Case {
    std::size_t grinds;
    Language language;
    const char* tooFew;  // UTF-8
  };
  const Case cases[] = {{24, kEnglish, "too few grinds for capability: 24 of 25"},
                        {24, kCzech, "příliš málo broušení pro způsobilost: 24 z 25"},
                        {1, kGerman, "zu wenige Schliffe für die Fähigkeit: 1 von 25"},
                        {25, kEnglish, ""}};
  for (const Case& c : cases) {
    const CapabilityView view =
        MakeCapabilityView(CapabilityOf(Alternating(c.grinds)), kStudy, c.language);
    EXPECT_EQ(Cp1250ToUtf8(view.tooFew), c.tooFew) << c.grinds;
    EXPECT_EQ(view.characteristics[0].indices.empty(), c.grinds < 25) << c.grinds;
  }
  // One grind: its value and the centre line, but no limits that would only repeat it.
  const CapabilityView one = MakeCapabilityView(CapabilityOf(Alternating(1)), kStudy, kEnglish);
  // The centre and the two tolerance limits.
  ASSERT_EQ(one.characteristics[0].individuals.lines.size(), 3u);
  EXPECT_EQ(one.characteristics[0].individuals.lines[0].kind, ChartLineKind::kCentre);
  EXPECT_TRUE(one.characteristics[0].movingRanges.lines.empty());
  EXPECT_EQ(one.characteristics[0].inMm,
            "In mm, tolerance \xB1"
            "0.010 mm: mean +0.0010");
  const CapabilityView none =
      MakeCapabilityView(CapabilityOf(CapabilitySample{}), kStudy, kEnglish);
  // The period may well have grinds: the words name the choices that left none.
  const struct {
    const char *grinder, *shape, *words;
  } empties[] = {
      {"", "", "No grinds in this period."},
      {"Herkules WS 2", "", "No grinds in this period for Grinder Herkules WS 2."},
      {"", "cosine", "No grinds in this period for Shape cosine."},
      {"Herkules WS 2", "circle",
       "No grinds in this period for Grinder Herkules WS 2, Shape circle."},
  };
  for (const auto& e : empties) {
    const CapabilityView empty =
        MakeCapabilityView(CapabilityOf(CapabilitySample{}),
                           {e.grinder, e.shape, "2026-09-18", "2026-12-17"}, kEnglish);
    EXPECT_EQ(empty.noGrinds, e.words);
  }
  for (const ChartLine& line : none.characteristics[0].individuals.lines) {
    EXPECT_EQ(line.kind, ChartLineKind::kToleranceLimit);
  }
}

TEST(CapabilityView, ADriftBeyondTheLimitIsMarkedAndEveryLineLiesOnTheChart) {
  std::vector<CapabilityGrind> grinds = Alternating(30);
  grinds.push_back(Grind(kNow + 100, 0.9));  // the wheel wore: far above x̄ + 2.66 MR̄
  const CapabilityView view = MakeCapabilityView(CapabilityOf(grinds), kStudy, kEnglish);
  const ControlChartView& individuals = view.characteristics[0].individuals;
  ASSERT_EQ(individuals.marked.size(), 31u);
  EXPECT_TRUE(individuals.marked.back());
  EXPECT_EQ(std::count(individuals.marked.begin(), individuals.marked.end(), true), 1);
  const ControlChartView& ranges = view.characteristics[0].movingRanges;
  ASSERT_EQ(ranges.values.size(), 30u);
  EXPECT_TRUE(ranges.marked.back());  // the jump to it breaks 3.267 MR̄
  ASSERT_EQ(individuals.lines.size(), 5u);
  EXPECT_EQ(individuals.lines[1].label.substr(0, 5), "UCL +");
  EXPECT_EQ(ranges.scale.low, 0.0);  // a range is never negative
  EXPECT_EQ(ranges.scale.ticks.front().value, 0.0);
  for (const ControlChartView* chart : {&individuals, &ranges}) {
    for (const ChartLine& line : chart->lines) {
      EXPECT_GE(line.value, chart->scale.low) << line.label;
      EXPECT_LE(line.value, chart->scale.high) << line.label;
    }
  }
}

TEST(CapabilityView, ValuesInMillimetresOnlyWhereTheGrindsShareATolerance) {
  std::vector<CapabilityGrind> grinds = Alternating(26);
  // x̄ 0 is "+0.0000", never "-0.0000"; the limits are ±2.66 · 0.2 · 0.01 mm.
  EXPECT_EQ(MakeCapabilityView(CapabilityOf(grinds), kStudy, kEnglish).characteristics[0].inMm,
            "In mm, tolerance \xB1"
            "0.010 mm: mean +0.0000, LCL -0.0053, UCL +0.0053");
  // A single counted grind with another tolerance is enough to drop the line: one share would then
  // stand for different millimetres.
  grinds.push_back(Grind(kNow + 50, 0.1, 0.0, 0.02));
  EXPECT_EQ(MakeCapabilityView(CapabilityOf(grinds), kStudy, kEnglish).characteristics[0].inMm, "");
}

TEST(CapabilityView, GrindsLeftOutAreCountedByReasonAndNamedUpToALimit) {
  std::vector<CapabilityGrind> grinds = Alternating(3);
  grinds.push_back(Grind(kNow + 10, 0.0, 0.0, std::nullopt, "W-7"));
  CapabilityGrind noFit = Grind(kNow + 11, 0.0, 0.0, 0.01, "Válec 8");
  noFit.crownError.reset();
  grinds.push_back(noFit);
  CapabilityView view = MakeCapabilityView(CapabilityOf(grinds), kStudy, kEnglish);
  EXPECT_EQ(view.leftOut, "Left out: 1 without a tolerance, 1 without a fit");
  ASSERT_EQ(view.leftOutLines.size(), 2u);
  EXPECT_EQ(view.leftOutLines[0], LocalTimeText(kNow + 10) + "   W-7   without a tolerance");
  EXPECT_EQ(Cp1250ToUtf8(view.leftOutLines[1]),
            LocalTimeText(kNow + 11) + "   Válec 8   without a fit");
  for (std::int64_t i = 0; i < 45; ++i) grinds.push_back(Grind(kNow + 20 + i, 0, 0, 0.0));
  view = MakeCapabilityView(CapabilityOf(grinds), kStudy, kEnglish);
  ASSERT_EQ(view.leftOutLines.size(), kLeftOutNamed + 1);
  EXPECT_EQ(view.leftOutLines.back(), "and more: 7");
  EXPECT_EQ(view.leftOut, "Left out: 46 without a tolerance, 1 without a fit");
}

// Columns of neighbours, every point in exactly one, each column's extremes and its
// farthest marked point kept.
TEST(ChartBuckets, EveryPointLiesInOneColumnAndNoExtremeOrMarkIsLost) {
  const std::vector<double> values = {0.1, -0.3, 0.2, 0.9, 0.0, -0.1, 0.4, -0.8, 0.3, 0.05};
  std::vector<bool> marked(values.size(), false);
  marked[3] = marked[7] = true;
  struct Case {
    std::size_t buckets, expected;
  };
  // More columns than points gives one column a point, so 50 becomes 10; asking for 0 still gives
  // one column.
  for (const Case c : {Case{3, 3}, Case{4, 4}, Case{10, 10}, Case{50, 10}, Case{0, 1}}) {
    const std::vector<ValueBucket> buckets = BucketsOf(values, marked, c.buckets);
    ASSERT_EQ(buckets.size(), c.expected) << c.buckets;
    std::size_t next = 0, marks = 0;
    for (const ValueBucket& b : buckets) {
      // Each column must begin where the one before ended and hold at least one point. With the
      // check after the loop that next reached the end, this shows that no point is skipped or
      // shared.
      EXPECT_EQ(b.first, next);
      ASSERT_LT(b.first, b.last);
      next = b.last;
      EXPECT_EQ(b.low, *std::min_element(values.begin() + b.first, values.begin() + b.last));
      EXPECT_EQ(b.high, *std::max_element(values.begin() + b.first, values.begin() + b.last));
      if (b.marked) {
        ++marks;
        EXPECT_TRUE(b.markedValue == 0.9 || b.markedValue == -0.8) << b.markedValue;
      }
    }
    EXPECT_EQ(next, values.size()) << c.buckets;
    // The two marks fall in different columns in every case but the single column, which can keep
    // only one of them.
    EXPECT_EQ(marks, c.expected == 1 ? 1u : 2u) << c.buckets;
  }
  // One column for all: the mark farthest from the middle of its column wins.
  EXPECT_EQ(BucketsOf(values, marked, 1)[0].markedValue, 0.9);
  // No values give no columns, whatever number is asked for.
  EXPECT_TRUE(BucketsOf({}, {}, 5).empty());
}

// Grinds 30 days apart, the newest first, each taking the same stock off a roll that began at 800
// mm. Four grinds of 0.5 mm give diameters of 798.0, 798.5, 799.0 and 799.5 from the newest back.
std::vector<GrindSummary> RollGrinds(std::size_t n, double stock) {
  std::vector<GrindSummary> newestFirst;
  for (std::size_t i = 0; i < n; ++i) {
    GrindSummary g;
    g.time = kNow - static_cast<std::int64_t>(i) * 30 * kDay;
    g.diameterAfter = 800.0 - stock * static_cast<double>(n - i);
    g.stockRemoved = stock;
    newestFirst.push_back(g);
  }
  return newestFirst;
}

TEST(RollLifeView, AForecastSaysTheStockTheGrindsLeftAndTheDate) {
  const std::vector<GrindSummary> grinds = RollGrinds(4, 0.5);  // 798.0 now
  const std::vector<RollGrind> roll = RollGrindsOf(grinds);
  ASSERT_EQ(roll[0].diameterBefore, 798.5);
  const RollLife life = RollLifeOf(roll, 792.2, kNow);
  ASSERT_TRUE(life.scrapTime);
  const std::vector<std::string> lines = RollLifeLines(life, kEnglish);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Roll life", "stock per grind (last 5): 0.500 mm",
                       "wear per campaign (last 5): 0.000 mm", "grinds left: 11",
                       "grinds a month (180 days): 0.7",
                       "scrap expected: " + LocalTimeText(*life.scrapTime).substr(0, 10)}));
}

// Below scrap since a grind of the past: said so, with that grind, never "expected today".
TEST(RollLifeView, ARollBelowScrapSaysSinceWhenAndWhichGrind) {
  // After each grind, oldest first: 799.5, 799.0, 798.5, 798.0; below 798.8 from the third.
  const RollLife life = RollLifeOf(RollGrindsOf(RollGrinds(4, 0.5)), 798.8, kNow);
  ASSERT_TRUE(life.belowScrapSince);
  const std::vector<std::string> lines = RollLifeLines(life, kEnglish);
  EXPECT_EQ(lines.back(), "below scrap since " + LocalTimeText(kNow - 1 * 30 * kDay).substr(0, 10) +
                              " (grind 3)");
  for (const std::string& line : lines) EXPECT_EQ(line.find("expected"), std::string::npos);
  EXPECT_EQ(Cp1250ToUtf8(RollLifeLines(life, kCzech).back()).rfind("pod průměrem vyřazení od", 0),
            0u);
}

TEST(RollLifeView, WhatIsMissingIsSaid) {
  EXPECT_EQ(
      RollLifeLines(RollLifeOf(RollGrindsOf(RollGrinds(1, 0.5)), std::nullopt, kNow), kEnglish),
      (std::vector<std::string>{"Roll life", "stock per grind (last 5): 0.500 mm",
                                "no scrap diameter is set",
                                "fewer than two grinds with a diameter after"}));
  EXPECT_EQ(Cp1250ToUtf8(RollLifeLines(RollLifeOf({}, 700.0, kNow), kCzech)[1]),
            "chybí dvě broušení s průměrem po");
}

TEST(RollLifeView, TheForecastRunsDashedToTheScrapLineOrTowardIt) {
  struct Case {
    std::size_t grinds;
    double scrap;
    std::size_t bands;  // the grinds and those ahead that are drawn
    bool reachesScrap;
  };
  // 4 grinds of 0.5 mm, 798.0 now: 11 left to 792.2; 1592 to 1.5, drawn 16 ahead.
  const Case cases[] = {{4, 792.2, 4 + 11, true}, {4, 1.5, 4 + 3 * 4 + 4, false}};
  for (const Case& c : cases) {
    const std::vector<GrindSummary> grinds = RollGrinds(c.grinds, 0.5);
    const RollLife life = RollLifeOf(RollGrindsOf(grinds), c.scrap, kNow);
    HistoryChart chart = MakeHistoryChart(grinds, c.scrap, kEnglish);
    // The chart is made first, with bands for the grinds alone; this call then widens it by those
    // foreseen.
    AddRollForecast(chart, life, kEnglish);
    ASSERT_TRUE(chart.forecast) << c.scrap;
    EXPECT_EQ(chart.bands, c.bands);
    // Bands count from 0, so the forecast starts on the newest grind: band 3 of four, and with 11
    // ahead it ends on band 14 of 15.
    EXPECT_EQ(chart.forecast->fromBand, c.grinds - 1);
    EXPECT_EQ(chart.forecast->toBand, c.bands - 1);
    EXPECT_EQ(chart.forecast->fromDiameter, 798.0);
    // The line ends on the scrap diameter itself, 792.2, although eleven whole grinds would stop
    // at 792.5. Where the drawing is cut short it must end above the scrap diameter instead.
    EXPECT_EQ(chart.forecast->toDiameter == c.scrap, c.reachesScrap);
    EXPECT_GT(chart.forecast->toDiameter, c.scrap - 1e-9);
    EXPECT_LT(chart.forecast->toDiameter, 798.0);
    EXPECT_EQ(chart.forecast->label.substr(0, 10), "forecast: ");
  }
  // At the scrap diameter already: nothing is foreseen.
  const std::vector<GrindSummary> grinds = RollGrinds(4, 0.5);
  // The newest diameter is exactly 798.0, so there is no stock left to grind and the chart keeps
  // its four bands.
  HistoryChart chart = MakeHistoryChart(grinds, 798.0, kEnglish);
  AddRollForecast(chart, RollLifeOf(RollGrindsOf(grinds), 798.0, kNow), kEnglish);
  EXPECT_FALSE(chart.forecast);
  EXPECT_EQ(chart.bands, 4u);
}

// A crown or h that no roll has (another program's 1e300, a NaN) is left off the crown
// chart, as a diameter beyond reason is off the diameters': the others keep their scale.
TEST(HistoryChartView, ACrownBeyondReasonNeverSetsTheCrownsScale) {
  std::vector<GrindSummary> grinds = RollGrinds(3, 0.5);
  for (GrindSummary& g : grinds) {
    g.h = 0.1;
    g.achievedCrown = 0.102;
  }
  grinds[0].achievedCrown = 1e300;
  grinds[1].h = std::numeric_limits<double>::quiet_NaN();
  const HistoryChart chart = MakeHistoryChart(grinds, std::nullopt, kEnglish);
  EXPECT_LT(chart.crownScale.high, 1.0);
  EXPECT_GT(chart.crownScale.high, 0.102);
  EXPECT_FALSE(chart.achievedCrown.back());  // the newest, last in the chart
  EXPECT_FALSE(chart.h[1]);
  EXPECT_EQ(chart.achievedCrown.front(), 0.102);
}

}  // namespace
}  // namespace brimtal
