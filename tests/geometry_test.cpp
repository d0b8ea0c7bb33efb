/*
 * Checks the arithmetic behind the crown: the rows typed in, the values derived from them and the
 * table of measuring points. ValidateRow takes the text of a row and keeps value and flag in a
 * CrownState, which carries them to the next call, so the order of the calls matters: accepting L
 * judges M again. UpdateResultRows reads the same state and writes a derived value back into it.
 * The formulas and the points take plain numbers, and many cases compare doubles exactly, because
 * a single last bit can change a printed digit or drop an M.
 */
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

TEST(ValidateRow, DerivedRowsAndUnknownTagsChangeNothing) {
  // The flag of M is set beforehand so that a stray write would show. The int{} around the
  // enumerators gives the list a single type, without which it would not compile.
  for (int tag : {int{kRowR}, int{kRowVK}, int{kRowRK}, -1, 7}) {
    CrownState state;
    state.OkM = 1;
    const RowValidation result = ValidateRow(state, tag, "5");
    EXPECT_FALSE(result.validated);
    EXPECT_EQ(state.OkM, 1);
  }
}

// Accepting L re-checks M: a sequence of exits, then what the last exit of L does to M.
struct ReCheckCase {
  const char* name;
  std::vector<std::pair<int, const char*>> before;  // exits before the last one
  const char* lastL;
  bool mDropped;
  std::uint8_t okM;
};

void PrintTo(const ReCheckCase& c, std::ostream* os) {
  *os << c.name;
}

class ReCheckOfM : public ::testing::TestWithParam<ReCheckCase> {};

TEST_P(ReCheckOfM, FollowsTheNewL) {
  const ReCheckCase& c = GetParam();
  CrownState state;
  // The earlier exits only build up the state; their outcomes are not checked, as one of the cases
  // wants a bad M.
  for (const auto& [row, text] : c.before) ValidateRow(state, row, text);
  const RowValidation result = ValidateRow(state, kRowL, c.lastL);
  EXPECT_TRUE(result.mRechecked);
  EXPECT_EQ(result.mDropped, c.mDropped);
  EXPECT_EQ(state.OkM, c.okM);
}

// The maximum of M is L*500. M 400 fits under 500 for L 1 but not under 250 for L 0.5, so it is
// dropped; M 300 still fits under 500 when L goes from 2 to 1.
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
  // The double nearest to 0.3 is slightly smaller than 0.3, so its exact product with 500 is just
  // under 150 but rounds to 150. M 150 is therefore accepted when typed, and dropped when the same
  // L is left again.
  for (const char* length : {"0.3", "0.6", "0.7", "2.3"}) {
    CrownState state;
    ASSERT_EQ(ValidateRow(state, kRowL, length).outcome, kAccepted);
    const std::string m = std::to_string(SpacingMaximum(state.ValL));
    EXPECT_EQ(ValidateRow(state, kRowM, m).outcome, kAccepted) << length;
    EXPECT_TRUE(ValidateRow(state, kRowL, length).mDropped) << length;
    EXPECT_EQ(state.OkM, 0) << length;
  }
  CrownState state;
  // 0.5 is exact in binary, so both comparisons use 250 and M stays.
  ValidateRow(state, kRowL, "0.5");
  ValidateRow(state, kRowM, "250");
  EXPECT_FALSE(ValidateRow(state, kRowL, "0.5").mDropped);
  EXPECT_EQ(state.OkM, 1);
}

TEST(FieldNumber, StopsAtTheFirstNul) {
  // The literal is split because "\03" would be read as one octal character; the count of 4 takes
  // in the NUL and the 3 behind it.
  EXPECT_EQ(ParseFieldNumber(std::string("12\0"
                                         "3",
                                         4)),
            12.0);
  EXPECT_EQ(SetWorkText(std::string(2000, '7')).size(), kWorkTextMaxLength);
}

// The two worked values where doubles alone print the other neighbour: a doubles-only
// evaluation would fail the cases above.
TEST(CrownFormulas, DoublesAloneWouldPrintTheOtherDigit) {
  volatile double l = 1.3, v = 0.2;  // volatile: nothing folded at compile time
  const double doublesD = (l * l) / (4 * v);
  // 1.69/0.8 is 2.1125, halfway between two printed values, so the last bit decides. CrownDiameter
  // must lie exactly one double below the plain result.
  EXPECT_EQ(std::nextafter(CrownDiameter(1.3, 0.2), 10.0), doublesD);
  EXPECT_EQ(FormatClassic("%5.3lf", doublesD), "2.113");

  volatile double s = 45, v2 = 7.75, l2 = 0.9;
  const double a = s * 0.001;
  // 0.045*7.75/0.9 is 0.3875, again a tie at three decimals.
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
  // The value and flag of V are still missing, and an accepted M does not make up for them.
  ResultRows rows = UpdateResultRows(state);
  EXPECT_FALSE(rows.derivedKnown);
  EXPECT_FALSE(rows.computed);
  EXPECT_FALSE(rows.readyToCalculate);
  state.ValV = 0.5;
  state.OkV = 1;
  rows = UpdateResultRows(state);
  EXPECT_TRUE(rows.derivedKnown);
  EXPECT_TRUE(rows.readyToCalculate);
  // The update writes into the state it is given: 2*2/(4*0.5) is 2.0.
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

// The end point is l*500, here 50. A point at 47 is three short and keeps its row; one at 48 is
// two short and gives way to the end. For 0.004 the end is 2, so even the point at 0 gives way.
INSTANTIATE_TEST_SUITE_P(
    Rows, MeasuringPointsTest,
    ::testing::Values(PointsCase{"PointThreeShortKeepsItsRow", 0.1, 47, {0, 47, 50}},
                      PointsCase{"PointTwoShortMerges", 0.1, 48, {0, 50}},
                      PointsCase{"EvenSteps", 0.1, 10, {0, 10, 20, 30, 40, 50}},
                      PointsCase{"FractionalStep", 0.1, 12.5, {0, 12.5, 25, 37.5, 50}},
                      PointsCase{"ShorterThanThreeOnlyEndRow", 0.004, 10, {2}}),
    [](const auto& info) { return info.param.name; });

TEST(MeasuringPoints, StopAtAThousandWithoutTheEndPoint) {
  // Steps of 1 up to 3000 would need 3001 points; the cap stops them at 0 to 999.
  const auto points = MeasuringPoints(6, 9000, 1);
  ASSERT_EQ(points.size(), kMaxMeasuringPoints);
  EXPECT_EQ(points.back().x, 999);
}

TEST(MeasuringPoints, LargestValidTableEndsAtTheEnd) {
  const auto points = MeasuringPoints(6, 9000, 10);
  // 300 steps of 10 and the point at 0; the last step lands on the end, which is not added twice.
  ASSERT_EQ(points.size(), 301u);
  EXPECT_EQ(points.back().x, 3000);
}

}  // namespace
}  // namespace brimtal
