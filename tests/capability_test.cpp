// Which grinds count towards capability and what is shown without enough of them. The
// figures themselves are checked against an exact working in capability_reference.py.

#include <gtest/gtest.h>

#include <limits>
#include <tuple>

#include "history/capability.h"

namespace brimtal {
namespace {

CapabilityGrind Grind(std::optional<double> tolerance, std::optional<double> achieved,
                      std::optional<double> taper, double h = 0.1) {
  std::optional<double> crownError;
  if (achieved) crownError = *achieved - h;
  CapabilityGrind grind;
  grind.tolerance = tolerance;
  grind.crownError = crownError;
  grind.taper = taper;
  grind.rollId = "W-1";
  return grind;
}

// A study names a million points' rolls by number: each name keeps its first number while
// the list grows past its table's sizes, whether asked in a row or again much later.
TEST(Capability, EveryNameKeepsItsNumberAsTheListGrows) {
  NameList names;
  for (int round = 0; round < 2; ++round) {
    for (std::uint32_t i = 0; i < 5000; ++i) {
      const std::string name = "W-" + std::to_string(i * 7919 % 5000);
      const std::uint32_t first = names.Of(name);
      EXPECT_EQ(names.Of(name), first);  // the same one again at once
      EXPECT_EQ(names.at(first), name);
      if (round == 0) {
        EXPECT_EQ(first, i);
      }
    }
  }
  EXPECT_EQ(names.size(), 5000u);
  EXPECT_EQ(names.Of(""), 5000u);
  EXPECT_EQ(names.Of("W-0"), 0u);
}

// A study read in stretches of time, one after the other, is the study read in one: every
// grind where it stood, named by the numbers the whole would give, wherever it is cut.
TEST(Capability, StretchesOfTimeJoinedAreTheSampleReadInOne) {
  std::vector<CapabilityGrind> grinds;
  for (int i = 0; i < 40; ++i) {
    CapabilityGrind grind =
        Grind(i % 7 == 3 ? std::nullopt : std::optional(0.01), 0.1 + 0.0001 * (i % 5), 0.001);
    grind.time = 1000 + i;
    grind.rollId = "W-" + std::to_string((i * 5) % 9);
    grind.grinder = "WS " + std::to_string(i % 11 == 10 ? 9 : (i * 3) % 4);  // WS 9 once, left out
    if (i == 21) grind.tolerance.reset();
    grinds.push_back(grind);
  }
  grinds[10].tolerance.reset();  // WS 9's only grind is left out: it is still named, in turn
  const CapabilitySample whole = SampleOf(grinds);
  const auto names = [](const NameList& list) {
    std::vector<std::string> all;
    for (std::uint32_t i = 0; i < list.size(); ++i) all.push_back(list.at(i));
    return all;
  };
  for (std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{10}, std::size_t{11},
                          std::size_t{25}, grinds.size()}) {
    CapabilitySample joined =
        SampleOf(std::vector<CapabilityGrind>(grinds.begin(), grinds.begin() + cut));
    AppendSample(joined,
                 SampleOf(std::vector<CapabilityGrind>(grinds.begin() + cut, grinds.end())));
    EXPECT_EQ(names(joined.rolls), names(whole.rolls)) << cut;
    EXPECT_EQ(names(joined.grinders), names(whole.grinders)) << cut;
    ASSERT_EQ(joined.counted.size(), whole.counted.size()) << cut;
    for (std::size_t i = 0; i < whole.counted.size(); ++i) {
      const CountedGrind &a = joined.counted[i], &b = whole.counted[i];
      EXPECT_EQ(std::tie(a.time, a.roll, a.grinder, a.crownError, a.tolerance),
                std::tie(b.time, b.roll, b.grinder, b.crownError, b.tolerance))
          << cut << " " << i;
    }
    ASSERT_EQ(joined.leftOut.size(), whole.leftOut.size()) << cut;
    for (std::size_t i = 0; i < whole.leftOut.size(); ++i) {
      EXPECT_EQ(joined.leftOut[i].time, whole.leftOut[i].time) << cut;
      EXPECT_EQ(joined.leftOut[i].grinder, whole.leftOut[i].grinder) << cut;
    }
  }
}

TEST(Capability, GrindsWithoutToleranceOrFitAreLeftOutAndCountedByReason) {
  // The first and last grinds count. A tolerance of zero or below is treated like a missing one,
  // and a grind lacking either the crown error or the taper has no fit.
  const std::vector<CapabilityGrind> grinds = {Grind(0.01, 0.101, 0.002),
                                               Grind(std::nullopt, 0.1, 0.0),
                                               Grind(0.0, 0.1, 0.0),
                                               Grind(-0.01, 0.1, 0.0),
                                               Grind(0.01, std::nullopt, 0.001),
                                               Grind(0.01, 0.1, std::nullopt),
                                               Grind(std::nullopt, std::nullopt, std::nullopt),
                                               Grind(0.01, 0.098, -0.001)};
  const Capability capability = CapabilityOf(grinds);
  EXPECT_EQ(capability.counted, 2u);
  EXPECT_EQ(capability.withoutTolerance, 4u);  // the tolerance is asked about first
  EXPECT_EQ(capability.withoutFit, 2u);
  ASSERT_EQ(capability.leftOut.size(), 6u);
  // Those left out keep their order: entries 0 to 2 lack a usable tolerance, 3 and 4 lack a fit,
  // and 5 lacks both, which is put down to the tolerance.
  EXPECT_EQ(capability.leftOut[0].reason, LeftOutReason::kNoTolerance);
  EXPECT_EQ(capability.leftOut[3].reason, LeftOutReason::kNoFit);
  EXPECT_EQ(capability.leftOut[5].reason, LeftOutReason::kNoTolerance);
  ASSERT_EQ(capability.crownError.chart.values.size(), 2u);
  // Chart values are shares of the tolerance, not millimetres: 0.001 / 0.01 = 0.1 and -0.002 /
  // 0.01 = -0.2. The tapers are divided in the same way.
  EXPECT_NEAR(capability.crownError.chart.values[0], 0.1, 1e-12);
  EXPECT_NEAR(capability.crownError.chart.values[1], -0.2, 1e-12);
  EXPECT_NEAR(capability.taper.chart.values[0], 0.2, 1e-12);
  EXPECT_NEAR(capability.taper.chart.values[1], -0.1, 1e-12);
}

TEST(Capability, ValuesInMillimetresOnlyWhereEveryCountedGrindSharesItsTolerance) {
  std::vector<CapabilityGrind> grinds = {Grind(0.01, 0.1, 0.0), Grind(std::nullopt, 0.1, 0.0),
                                         Grind(0.01, 0.1, 0.0)};
  // The grind without a tolerance is left out, so it does not spoil the agreement of the other
  // two.
  ASSERT_TRUE(CapabilityOf(grinds).commonTolerance);
  EXPECT_EQ(*CapabilityOf(grinds).commonTolerance, 0.01);
  grinds.push_back(Grind(0.02, 0.1, 0.0));
  EXPECT_FALSE(CapabilityOf(grinds).commonTolerance);
  EXPECT_FALSE(CapabilityOf(CapabilitySample{}).commonTolerance);
}

TEST(Capability, IndicesNeedTwentyFiveGrinds) {
  std::vector<CapabilityGrind> grinds;
  for (int i = 0; i < 24; ++i)
    grinds.push_back(Grind(0.01, 0.1 + (i % 3) * 0.001, 0.0005 * (i % 2)));
  EXPECT_FALSE(CapabilityOf(grinds).crownError.indices);
  EXPECT_FALSE(CapabilityOf(grinds).taper.indices);
  grinds.push_back(Grind(0.01, 0.1, 0.0));
  const Capability capability = CapabilityOf(grinds);
  ASSERT_TRUE(capability.crownError.indices);
  EXPECT_TRUE(capability.crownError.indices->ppk);
  EXPECT_TRUE(capability.taper.indices->ppk);
}

// Every value equal to the printed precision, as a million grinds of one figure are: the
// last bits of rounding (s about 1e-12) are no spread. No index, no point marked, nothing
// to say; never Pp 1.25e11.
TEST(Capability, EqualValuesAreNoSpreadThoughRoundingLeavesAFewBits) {
  std::vector<CapabilityGrind> grinds;
  for (int i = 0; i < 30; ++i) {
    grinds.push_back(Grind(0.01, 0.1 + 0.1 * 0.3 - 0.1 * 0.3 + (i % 2 ? 1e-15 : 0.0), 0.0));
  }
  const Capability capability = CapabilityOf(grinds);
  for (const CharacteristicCapability* c : {&capability.crownError, &capability.taper}) {
    EXPECT_TRUE(c->noSpread);
    EXPECT_FALSE(c->indices);
    EXPECT_TRUE(c->chart.outside.empty());
    EXPECT_TRUE(c->flags.empty());
    EXPECT_EQ(c->verdict, CapabilityVerdict::kNone);
  }
  EXPECT_GT(capability.crownError.overallDeviation, 0.0);  // the bits are there
  grinds.back() = Grind(0.01, 0.1006, 0.0);                // a spread the page prints
  EXPECT_FALSE(CapabilityOf(grinds).crownError.noSpread);
}

// No spread is told from the values as printed, wherever in the series the one that
// differs stands, and a sign the print shows ("-0.000" against "0.000") is a spread.
TEST(Capability, NoSpreadIsWhatThePrintShows) {
  const struct {
    std::vector<double> shares;
    bool noSpread;
  } cases[] = {
      {{0.5, 0.5004, 0.4996, 0.5}, true},  {{0.5, 0.5, 0.5006, 0.5}, false},
      {{0.5, 0.9, 0.5, 0.5}, false},       {{-0.0001, -0.0001, 0.0001}, false},
      {{-0.0001, -0.0002, -0.0003}, true},
  };
  for (const auto& c : cases) {
    std::vector<CapabilityGrind> grinds;
    for (int i = 0; i < 30; ++i) {
      const double share = c.shares[static_cast<std::size_t>(i) % c.shares.size()];
      grinds.push_back(Grind(0.01, 0.1 + share * 0.01, 0.0));
    }
    EXPECT_EQ(CapabilityOf(grinds).crownError.noSpread, c.noSpread) << c.shares[1];
  }
}

// A grind whose figures are beyond reason (a crown of 1e300, a tolerance of 1e-300, a
// figure that is not finite) is left out and named; the rest are studied as ever.
TEST(Capability, AGrindBeyondReasonIsLeftOutAndNamed) {
  std::vector<CapabilityGrind> grinds;
  for (int i = 0; i < 30; ++i) grinds.push_back(Grind(0.01, 0.1 + (i % 5) * 0.001, 0.0));
  CapabilityGrind huge = Grind(0.01, 1e300, 0.0);
  huge.rollId = "W-HUGE";
  CapabilityGrind tiny = Grind(1e-300, 0.101, 0.0);
  tiny.rollId = "W-TINY";
  CapabilityGrind nan = Grind(0.01, 0.1, std::numeric_limits<double>::quiet_NaN());
  nan.rollId = "W-NAN";
  // A share within reason, but figures of 300 digits in mm.
  CapabilityGrind vast = Grind(1e300, 0.1, 0.0);
  vast.crownError = 5e299;
  vast.rollId = "W-VAST";
  grinds.insert(grinds.begin() + 3, huge);
  grinds.insert(grinds.begin() + 7, tiny);
  grinds.push_back(nan);
  grinds.push_back(vast);
  const Capability capability = CapabilityOf(grinds);
  EXPECT_EQ(capability.counted, 30u);
  EXPECT_EQ(capability.beyondReason, 4u);
  ASSERT_EQ(capability.leftOut.size(), 4u);
  EXPECT_EQ(capability.leftOut[0].rollId, "W-HUGE");
  EXPECT_EQ(capability.leftOut[1].rollId, "W-TINY");
  EXPECT_EQ(capability.leftOut[2].rollId, "W-NAN");
  EXPECT_EQ(capability.leftOut[3].rollId, "W-VAST");
  for (const LeftOutGrind& g : capability.leftOut) {
    EXPECT_EQ(g.reason, LeftOutReason::kBeyondReason);
  }
  ASSERT_TRUE(capability.crownError.indices);
  EXPECT_TRUE(capability.crownError.indices->ppk);
  EXPECT_LT(*capability.crownError.indices->ppk, 100.0);
}

TEST(Capability, NoGrindsAndOneGrindGiveEmptyChartsWithoutDividingByZero) {
  const Capability none = CapabilityOf(CapabilitySample{});
  EXPECT_EQ(none.counted, 0u);
  EXPECT_TRUE(none.crownError.chart.values.empty());
  // No ranges give a mean of 0, not the NaN of 0 / 0.
  EXPECT_EQ(none.crownError.chart.meanMovingRange, 0.0);
  const Capability one = CapabilityOf({Grind(0.01, 0.105, 0.001)});
  // 0.005 mm of a 0.01 mm tolerance is 0.5. One value has no neighbour to form a range with, and
  // its deviation is 0 although n - 1 is 0.
  EXPECT_NEAR(one.crownError.chart.mean, 0.5, 1e-12);
  EXPECT_TRUE(one.crownError.chart.movingRanges.empty());
  EXPECT_EQ(one.crownError.overallDeviation, 0.0);
}

}  // namespace
}  // namespace brimtal
