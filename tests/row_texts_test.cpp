// The rows in words: the limit messages beside refused values and the derived values as
// their edits show them, composed from what validation and the formulas give.

#include "session/row_texts.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "geometry/result_rows.h"
#include "geometry/validation.h"
#include "texts/text_table.h"

namespace brimtal {
namespace {

// The second member picks the unit system: with 0 the limits are named in m and mm, with 1 in
// inches, as the 236.22 inch case below shows.
constexpr TextChoice kEnglishMetric{kEnglish, 0};

// One text typed into one row and what must come of it. A refused or empty text has no stored
// value to compare, so its value is a filler 0 that the test does not read.
struct ValidationCase {
  const char* name;
  int tag;
  std::string text;
  int outcome;
  std::string message;  // English
  double value;         // stored when accepted
};

// GoogleTest finds this overload by the argument's type, so a failure names the case instead of
// dumping the struct's bytes. It must stay in the same namespace as the struct to be found.
void PrintTo(const ValidationCase& c, std::ostream* os) {
  *os << c.name;
}

class ValidateRowTest : public ::testing::TestWithParam<ValidationCase> {};

// Each case starts from a fresh CrownState, so no row has been accepted before it. That is why the
// M cases meet the limit that holds without an L, 200 mm.
TEST_P(ValidateRowTest, ChecksTheRangeAndComposesTheLimitMessage) {
  const ValidationCase& c = GetParam();
  CrownState state;
  const RowValidation result = ValidateRow(state, c.tag, c.text);
  ASSERT_TRUE(result.validated);
  EXPECT_EQ(result.outcome, c.outcome);
  // The maximum is passed before the minimum; both are doubles, so swapping them would compile and
  // name the wrong bound. For an accepted or an empty text the message is itself empty.
  EXPECT_EQ(Zobr4(result.outcome, c.tag, result.maximum, result.minimum, kEnglishMetric),
            c.message);
  // Indexed by row tag: L, S and V at 0 to 2, M at 6, with zeros filling the tags no case uses.
  // The arrays copy the state, so they have to be built after ValidateRow has run.
  const double stored[] = {state.ValL, state.ValS, state.ValV, 0, 0, 0, state.ValM};
  const int flags[] = {state.OkL, state.OkS, state.OkV, 0, 0, 0, state.OkM};
  EXPECT_EQ(flags[c.tag], c.outcome == kAccepted ? 1 : 0);
  if (c.outcome == kAccepted) {
    // Compared exactly, without a tolerance: the text must parse to the very double the literal in
    // the table gives.
    EXPECT_EQ(stored[c.tag], c.value);
  }
}

// The bounds themselves are accepted, though the message writes them with > and <. A decimal comma
// counts only within the first twenty characters: after 17 blanks "1,5" gives 1.5, after 20 the
// number ends at the comma and gives 1. Only 1009 characters are read, so 1008 blanks and "12"
// give 1, and one blank more leaves no digit. Text without a number is refused as below the
// minimum, as are NaN and 1e-999; only a text of no characters at all is kEmpty.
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

// The message beside a row, composed from the outcome and the bound it broke.
std::string Message(CrownState& state, int tag, const char* text, TextChoice texts) {
  // This validates for real, so it changes the state it is given; a message for M also depends on
  // the L accepted in that state before.
  const RowValidation v = ValidateRow(state, tag, text);
  return Zobr4(v.outcome, tag, v.maximum, v.minimum, texts);
}

TEST(ValidateRow, MessagesFollowLanguageAndUnitSystem) {
  CrownState state;
  EXPECT_EQ(Message(state, kRowV, "0", {kCzech, 0}), "Min. hodnota  >  0.001 mm");
  EXPECT_EQ(Message(state, kRowL, "9", {kGerman, 0}), "Max. Wert  <  6.000 m");
  // In inches the bound is converted too: 6 m is 6000 / 25.4 = 236.2204...", named
  // at the figure L shows in inches and rounded down so that the figure named is taken.
  EXPECT_EQ(Message(state, kRowL, "9", {kEnglish, 1}), "Max. value  <  236.22 inch");
}

TEST(ValidateRow, MessagesUseAFullStopUnderAnyLocale) {
  // Glibc and Windows name the locales differently; each system skips the names it lacks.
  for (const char* locale : {"cs_CZ.UTF-8", "de_DE.UTF-8", "cs-CZ", "de-DE"}) {
    // A null return means the system lacks the locale and has left the current one in place, so
    // there is nothing new to check.
    if (std::setlocale(LC_ALL, locale) == nullptr) continue;
    CrownState state;
    // One call covers both directions: the typed comma is read as a decimal sign, and the bound is
    // still written with a full stop.
    EXPECT_EQ(Message(state, kRowL, "0,05", kEnglishMetric), "Min. value  >  0.100 m");
    EXPECT_EQ(ValidateRow(state, kRowL, "1.25").outcome, kAccepted);
    // Had the parsing followed a locale whose decimal sign is the comma, it would have stopped at
    // the full stop and stored 1.
    EXPECT_EQ(state.ValL, 1.25);
    // Adds S and V to the state that already holds L = 1.25 from the check above; the derived
    // values need all three.
    const ResultRows rows = [&] {
      ValidateRow(state, kRowS, "100");
      ValidateRow(state, kRowV, "0.5");
      return UpdateResultRows(state);
    }();
    ASSERT_TRUE(rows.computed);
    // 1.25 * 1.25 / (4 * 0.5) = 0.78125, shown to three decimals with a full stop.
    EXPECT_EQ(FormatResultRows(state).textR, "0.781");
  }
  std::setlocale(LC_ALL, "C");
}

// With L = 1 m accepted, M may reach 500 mm, half of the 1000 mm; without an accepted L it may
// reach 200 mm.
TEST(MaximumOfM, FollowsTheAcceptedL) {
  CrownState state;
  EXPECT_EQ(ValidateRow(state, kRowL, "1").outcome, kAccepted);
  EXPECT_EQ(ValidateRow(state, kRowM, "500").outcome, kAccepted);
  EXPECT_EQ(Message(state, kRowM, "500.5", kEnglishMetric), "Max. value  <  500.000 mm");
  // Rejecting L leaves M accepted and its maximum falls back to 200.
  EXPECT_EQ(ValidateRow(state, kRowM, "400").outcome, kAccepted);
  // Emptying the row withdraws the L accepted earlier, which is what moves M's maximum.
  EXPECT_EQ(ValidateRow(state, kRowL, "").outcome, kEmpty);
  // M still holds 400, now over the maximum of 200: a change of L does not check M again. The new
  // maximum counts from the next time M is validated.
  EXPECT_EQ(state.OkM, 1);
  // 250 lies between the two maxima, so it would have been accepted while L = 1 stood.
  EXPECT_EQ(Message(state, kRowM, "250", kEnglishMetric), "Max. value  <  200.000 mm");
}

// L in metres, S and V in millimetres, then the three derived values as text; d is compared with
// textR.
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
  // The values are written straight into the state, past ValidateRow, so their accepted flags have
  // to be set by hand. M is not given, and the rows are accordingly not ready to calculate
  // although the derived values are known.
  state.OkL = state.OkS = state.OkV = 1;
  const ResultRows rows = UpdateResultRows(state);
  EXPECT_TRUE(rows.derivedKnown);
  EXPECT_FALSE(rows.readyToCalculate);
  // Formatting takes the state, not the rows returned above, so the update comes first here as in
  // the locale test.
  const ResultRowTexts texts = FormatResultRows(state);
  EXPECT_EQ(texts.textR, c.d);
  EXPECT_EQ(texts.textVK, c.vk);
  EXPECT_EQ(texts.textRK, c.rk);
}

// The texts fit L * L / (4 * V), S * V / (1000 * L) and L * S / (4000 * V). Typical: 4 / 2 =
// 2.000, 50 / 2000 = 0.025, 200 / 2000 = 0.100. The last three cases sit halfway between two shown
// figures: 0.25 / 4 = 0.0625 is shown as 0.062, 1.69 / 0.8 = 2.1125 as 2.112 and 348.75 / 900 =
// 0.3875 as 0.387. Their last digit depends on the precision and order of the arithmetic, so
// rearranging a formula can change it.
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

// A table's count may be its bound itself, 2 or 500 points: the message says so, in each
// language, rather than "Min. value > 2" that refuses the 2 it allows.
TEST(ShapeProblemText, ATablesCountNamesABoundThatIsAllowed) {
  struct Case {
    ShapeProblem problem;
    double bound;
    Language language;
    std::string message;  // Windows-1250
  };
  // The Czech and German literals are split after some escapes because a hex escape takes in every
  // hex digit that follows: "\xE8" joined to "et" would swallow the e.
  for (const Case& c : {
           Case{ShapeProblem::kTooFewPoints, 2, kCzech,
                "Po\xE8"
                "et bod\xF9: nejm\xE9n\xEC 2"},
           Case{ShapeProblem::kTooFewPoints, 2, kEnglish, "Number of points: at least 2"},
           Case{ShapeProblem::kTooFewPoints, 2, kGerman, "Punktanzahl: mindestens 2"},
           Case{ShapeProblem::kTooManyPoints, 500, kCzech,
                "Po\xE8"
                "et bod\xF9: nejv\xFD\x9A"
                "e 500"},
           Case{ShapeProblem::kTooManyPoints, 500, kEnglish, "Number of points: at most 500"},
           Case{ShapeProblem::kTooManyPoints, 500, kGerman,
                "Punktanzahl: h\xF6"
                "chstens 500"},
       }) {
    // The bound is a double but is written as a whole number, 2 and not 2.000 as a row's limit
    // would be.
    EXPECT_EQ(ShapeProblemText({c.problem, c.bound}, {c.language, 0}), c.message);
  }
}

}  // namespace
}  // namespace brimtal
