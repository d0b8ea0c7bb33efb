#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

#include "geometry/crown_formulas.h"
#include "geometry/field_number.h"
#include "geometry/measuring_points.h"
#include "geometry/result_rows.h"
#include "geometry/validation.h"
#include "platform/classic_locale.h"

namespace brimtal {
namespace {

constexpr TextChoice kEnglish{1, 0};

struct ValidationCase {
  const char* name;
  int tag;
  std::string text;
  int outcome;
  std::string message;  // English
  double value;         // stored when accepted
};

void PrintTo(const ValidationCase& c, std::ostream* os) {
  *os << c.name;
}

class ValidateRowTest : public ::testing::TestWithParam<ValidationCase> {};

TEST_P(ValidateRowTest, ChecksTheRangeAndComposesTheLimitMessage) {
  const ValidationCase& c = GetParam();
  CrownState state;
  const RowValidation result = ValidateRow(state, c.tag, c.text, kEnglish);
  ASSERT_TRUE(result.validated);
  EXPECT_EQ(result.outcome, c.outcome);
  EXPECT_EQ(result.message, c.message);
  const double stored[] = {state.ValL, state.ValS, state.ValV, 0, 0, 0, state.ValM};
  const int flags[] = {state.OkL, state.OkS, state.OkV, 0, 0, 0, state.OkM};
  EXPECT_EQ(flags[c.tag], c.outcome == kAccepted ? 1 : 0);
  if (c.outcome == kAccepted) {
    EXPECT_EQ(stored[c.tag], c.value);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, ValidateRowTest,
    ::testing::Values(
        ValidationCase{"LMinimum", kRowL, "0.1", kAccepted, "", 0.1},
        ValidationCase{"LMaximum", kRowL, "6", kAccepted, "", 6.0},
        ValidationCase{"LBelow", kRowL, "0.0999", kBelowMinimum, "Min. value  >  0.100 m", 0},
        ValidationCase{"LAbove", kRowL, "6.0001", kAboveMaximum, "Max. value  <  6.000 m", 0},
        ValidationCase{"SMinimum", kRowS, "10", kAccepted, "", 10.0},
        ValidationCase{"SMaximum", kRowS, "500", kAccepted, "", 500.0},
        ValidationCase{"SBelow", kRowS, "5", kBelowMinimum, "Min. value  >  10.000 mm", 0},
        ValidationCase{"SAbove", kRowS, "500.5", kAboveMaximum, "Max. value  <  500.000 mm", 0},
        ValidationCase{"VMinimum", kRowV, "0.001", kAccepted, "", 0.001},
        ValidationCase{"VMaximum", kRowV, "10", kAccepted, "", 10.0},
        ValidationCase{"VBelow", kRowV, "0.0009", kBelowMinimum, "Min. value  >  0.001 mm", 0},
        ValidationCase{"MWithoutL", kRowM, "200", kAccepted, "", 200.0},
        ValidationCase{"MAboveWithoutL", kRowM, "200.01", kAboveMaximum,
                       "Max. value  <  200.000 mm", 0},
        ValidationCase{"MAboveWithoutLOther", kRowM, "250", kAboveMaximum,
                       "Max. value  <  200.000 mm", 0},
        ValidationCase{"Comma", kRowL, "1,5", kAccepted, "", 1.5},
        ValidationCase{"CommaBeyondTwenty", kRowL, std::string(20, ' ') + "1,5", kAccepted, "",
                       1.0},
        ValidationCase{"CommaWithinTwenty", kRowL, std::string(17, ' ') + "1,5", kAccepted, "",
                       1.5},
        ValidationCase{"Empty", kRowL, "", kEmpty, "", 0},
        ValidationCase{"Blanks", kRowL, "   ", kBelowMinimum, "Min. value  >  0.100 m", 0},
        ValidationCase{"Letters", kRowS, "abc", kBelowMinimum, "Min. value  >  10.000 mm", 0},
        ValidationCase{"TrailingJunk", kRowS, "12abc", kAccepted, "", 12.0},
        ValidationCase{"Exponent", kRowS, "1.2e2", kAccepted, "", 120.0},
        ValidationCase{"Hex", kRowS, "0x10", kAccepted, "", 16.0},
        ValidationCase{"NaN", kRowL, "nan", kBelowMinimum, "Min. value  >  0.100 m", 0},
        ValidationCase{"Infinity", kRowL, "inf", kAboveMaximum, "Max. value  <  6.000 m", 0},
        ValidationCase{"MinusInfinity", kRowL, "-inf", kBelowMinimum, "Min. value  >  0.100 m", 0},
        ValidationCase{"Huge", kRowS, "1e999", kAboveMaximum, "Max. value  <  500.000 mm", 0},
        ValidationCase{"HugeNegative", kRowS, "-1e999", kBelowMinimum, "Min. value  >  10.000 mm",
                       0},
        ValidationCase{"Tiny", kRowV, "1e-999", kBelowMinimum, "Min. value  >  0.001 mm", 0},
        ValidationCase{"OnlyFirst1009Count", kRowL, std::string(1008, ' ') + "12", kAccepted, "",
                       1.0},
        ValidationCase{"BeyondWorkText", kRowL, std::string(1009, ' ') + "12", kBelowMinimum,
                       "Min. value  >  0.100 m", 0}),
    [](const auto& info) { return info.param.name; });

TEST(ValidateRow, DerivedRowsAndUnknownTagsChangeNothing) {
  for (int tag : {int{kRowR}, int{kRowVK}, int{kRowRK}, -1, 7}) {
    CrownState state;
    state.OkM = 1;
    const RowValidation result = ValidateRow(state, tag, "5", kEnglish);
    EXPECT_FALSE(result.validated);
    EXPECT_EQ(state.OkM, 1);
  }
}

TEST(ValidateRow, MessagesFollowLanguageAndUnitSystem) {
  CrownState state;
  EXPECT_EQ(ValidateRow(state, kRowV, "0", {0, 0}).message, "Min. hodnota  >  0.001 mm");
  EXPECT_EQ(ValidateRow(state, kRowL, "9", {2, 0}).message, "Max. Wert  <  6.000 m");
  EXPECT_EQ(ValidateRow(state, kRowL, "9", {1, 1}).message, "Max. value  <  6.000 inch");
}

TEST(ValidateRow, MessagesUseAFullStopUnderAnyLocale) {
  // Glibc and Windows name the locales differently; each system skips the names it lacks.
  for (const char* locale : {"cs_CZ.UTF-8", "de_DE.UTF-8", "cs-CZ", "de-DE"}) {
    if (std::setlocale(LC_ALL, locale) == nullptr) continue;
    CrownState state;
    EXPECT_EQ(ValidateRow(state, kRowL, "0,05", kEnglish).message, "Min. value  >  0.100 m");
    EXPECT_EQ(ValidateRow(state, kRowL, "1.25", kEnglish).outcome, kAccepted);
    EXPECT_EQ(state.ValL, 1.25);
    const ResultRows rows = [&] {
      ValidateRow(state, kRowS, "100", kEnglish);
      ValidateRow(state, kRowV, "0.5", kEnglish);
      return UpdateResultRows(state);
    }();
    EXPECT_EQ(rows.textR, "0.781");
  }
  std::setlocale(LC_ALL, "C");
}

TEST(MaximumOfM, FollowsTheAcceptedL) {
  CrownState state;
  EXPECT_EQ(ValidateRow(state, kRowL, "1", kEnglish).outcome, kAccepted);
  EXPECT_EQ(ValidateRow(state, kRowM, "500", kEnglish).outcome, kAccepted);
  EXPECT_EQ(ValidateRow(state, kRowM, "500.5", kEnglish).message, "Max. value  <  500.000 mm");
  // Rejecting L leaves M accepted and its maximum falls back to 200.
  EXPECT_EQ(ValidateRow(state, kRowM, "400", kEnglish).outcome, kAccepted);
  EXPECT_EQ(ValidateRow(state, kRowL, "", kEnglish).outcome, kEmpty);
  EXPECT_EQ(state.OkM, 1);
  EXPECT_EQ(ValidateRow(state, kRowM, "250", kEnglish).message, "Max. value  <  200.000 mm");
}

// Accepting L re-checks M: a sequence of exits, then what the last exit of L does to M.
struct ReCheckCase {
  const char* name;
  std::vector<std::pair<int, const char*>> before;  // exits before the last one
  const char* lastL;
  bool clearEdM;
  std::uint8_t okM;
};

void PrintTo(const ReCheckCase& c, std::ostream* os) {
  *os << c.name;
}

class ReCheckOfM : public ::testing::TestWithParam<ReCheckCase> {};

TEST_P(ReCheckOfM, FollowsTheNewL) {
  const ReCheckCase& c = GetParam();
  CrownState state;
  for (const auto& [row, text] : c.before) ValidateRow(state, row, text, kEnglish);
  const RowValidation result = ValidateRow(state, kRowL, c.lastL, kEnglish);
  EXPECT_TRUE(result.mRechecked);
  EXPECT_EQ(result.clearEdM, c.clearEdM);
  EXPECT_EQ(state.OkM, c.okM);
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, ReCheckOfM,
    ::testing::Values(
        ReCheckCase{"ClearsMWhenTheNewLIsTooShort", {{kRowL, "1"}, {kRowM, "400"}}, "0.5", true, 0},
        ReCheckCase{"EmptiesARejectedM", {{kRowM, "5"}}, "2", true, 0},
        ReCheckCase{"KeepsAnMThatStillFits", {{kRowL, "2"}, {kRowM, "300"}}, "1", false, 1}),
    [](const auto& info) { return info.param.name; });

// M's own maximum is L*500 rounded to a double; the re-check compares with the exact
// product, which for these lengths lies just below the rounded one.
TEST(MaximumOfM, ExactProductDecidesTheReCheck) {
  for (const char* length : {"0.3", "0.6", "0.7", "2.3"}) {
    CrownState state;
    ASSERT_EQ(ValidateRow(state, kRowL, length, kEnglish).outcome, kAccepted);
    const std::string m = std::to_string(SpacingMaximum(state.ValL));
    EXPECT_EQ(ValidateRow(state, kRowM, m, kEnglish).outcome, kAccepted) << length;
    EXPECT_TRUE(ValidateRow(state, kRowL, length, kEnglish).clearEdM) << length;
    EXPECT_EQ(state.OkM, 0) << length;
  }
  CrownState state;
  ValidateRow(state, kRowL, "0.5", kEnglish);
  ValidateRow(state, kRowM, "250", kEnglish);
  EXPECT_FALSE(ValidateRow(state, kRowL, "0.5", kEnglish).clearEdM);
  EXPECT_EQ(state.OkM, 1);
}

TEST(FieldNumber, StopsAtTheFirstNul) {
  EXPECT_EQ(ParseFieldNumber(std::string("12\0"
                                         "3",
                                         4)),
            12.0);
  EXPECT_EQ(SetWorkText(std::string(2000, '7')).size(), kWorkTextMaxLength);
}

struct FormulaCase {
  const char* name;
  double l, s, v;
  const char *d, *vk, *rk;
};

void PrintTo(const FormulaCase& c, std::ostream* os) {
  *os << c.name;
}

class ResultRowsTest : public ::testing::TestWithParam<FormulaCase> {};

TEST_P(ResultRowsTest, ShowsTheWorkedValues) {
  const FormulaCase& c = GetParam();
  CrownState state;
  state.ValL = c.l;
  state.ValS = c.s;
  state.ValV = c.v;
  state.OkL = state.OkS = state.OkV = 1;
  const ResultRows rows = UpdateResultRows(state);
  EXPECT_TRUE(rows.rowsShown);
  EXPECT_FALSE(rows.buttonShown);
  EXPECT_EQ(rows.textR, c.d);
  EXPECT_EQ(rows.textVK, c.vk);
  EXPECT_EQ(rows.textRK, c.rk);
}

INSTANTIATE_TEST_SUITE_P(
    Worked, ResultRowsTest,
    ::testing::Values(FormulaCase{"Typical", 2, 100, 0.5, "2.000", "0.025", "0.100"},
                      FormulaCase{"OneMetre", 1, 50, 0.1, "2.500", "0.005", "0.125"},
                      FormulaCase{"Shortest", 0.1, 500, 10, "0.000", "50.000", "0.001"},
                      FormulaCase{"Longest", 6, 500, 0.001, "9000.000", "0.000", "750.000"},
                      FormulaCase{"ExactTie", 0.5, 100, 1, "0.062", "0.200", "0.013"},
                      FormulaCase{"ExtendedDecidesD", 1.3, 100, 0.2, "2.112", "0.015", "0.163"},
                      FormulaCase{"ExtendedDecidesVK", 0.9, 45, 7.75, "0.026", "0.387", "0.001"}),
    [](const auto& info) { return info.param.name; });

// The two worked values where doubles alone print the other neighbour: a doubles-only
// evaluation would fail the cases above.
TEST(CrownFormulas, DoublesAloneWouldPrintTheOtherDigit) {
  volatile double l = 1.3, v = 0.2;  // volatile: nothing folded at compile time
  const double doublesD = (l * l) / (4 * v);
  EXPECT_EQ(std::nextafter(CrownDiameter(1.3, 0.2), 10.0), doublesD);
  EXPECT_EQ(FormatClassic("%5.3lf", doublesD), "2.113");

  volatile double s = 45, v2 = 7.75, l2 = 0.9;
  const double a = s * 0.001;
  const double doublesVK = (a * v2) / l2;
  EXPECT_GT(doublesVK, LeastWheelRise(WheelWidthMetres(45), 7.75, 0.9));
  EXPECT_EQ(FormatClassic("%5.3lf", doublesVK), "0.388");
}

TEST(ResultRows, FollowTheFlags) {
  CrownState state;
  state.ValL = 2;
  state.ValS = 100;
  state.OkL = state.OkS = 1;
  state.OkM = 1;
  ResultRows rows = UpdateResultRows(state);
  EXPECT_FALSE(rows.rowsShown);
  EXPECT_FALSE(rows.computed);
  EXPECT_FALSE(rows.buttonShown);
  state.ValV = 0.5;
  state.OkV = 1;
  rows = UpdateResultRows(state);
  EXPECT_TRUE(rows.rowsShown);
  EXPECT_TRUE(rows.buttonShown);
  EXPECT_EQ(state.ValR, 2.0);
}

struct PointsCase {
  const char* name;
  double l, m;
  std::vector<double> x;
};

void PrintTo(const PointsCase& c, std::ostream* os) {
  *os << c.name;
}

class MeasuringPointsTest : public ::testing::TestWithParam<PointsCase> {};

TEST_P(MeasuringPointsTest, EndWithTheEndPointUnlessAPointIsThreeMillimetresShort) {
  const PointsCase& c = GetParam();
  const double d = CrownDiameter(c.l, 1);
  std::vector<double> x;
  for (const MeasuringPoint& point : MeasuringPoints(c.l, d, c.m)) {
    x.push_back(point.x);
    EXPECT_EQ(point.depth, ProfileDepth(point.x, d));
  }
  EXPECT_EQ(x, c.x);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, MeasuringPointsTest,
    ::testing::Values(PointsCase{"PointThreeShortKeepsItsRow", 0.1, 47, {0, 47, 50}},
                      PointsCase{"PointTwoShortMerges", 0.1, 48, {0, 50}},
                      PointsCase{"EvenSteps", 0.1, 10, {0, 10, 20, 30, 40, 50}},
                      PointsCase{"FractionalStep", 0.1, 12.5, {0, 12.5, 25, 37.5, 50}},
                      PointsCase{"ShorterThanThreeOnlyEndRow", 0.004, 10, {2}}),
    [](const auto& info) { return info.param.name; });

TEST(MeasuringPoints, StopAtAThousandWithoutTheEndPoint) {
  const auto points = MeasuringPoints(6, 9000, 1);
  ASSERT_EQ(points.size(), kMaxMeasuringPoints);
  EXPECT_EQ(points.back().x, 999);
}

TEST(MeasuringPoints, LargestValidTableEndsAtTheEnd) {
  const auto points = MeasuringPoints(6, 9000, 10);
  ASSERT_EQ(points.size(), 301u);
  EXPECT_EQ(points.back().x, 3000);
}

}  // namespace
}  // namespace brimtal
