// The server's answers in text, without a server: numbers as PostgreSQL writes them read
// back exactly, anything else is refused with the row it stood in.

#include "history_server/pg_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

namespace brimtal {
namespace {

// One text as the server might send it and the double it must become. The test first compares
// whether there is a value at all, and only then the value itself.
struct NumberText {
  const char* text;
  std::optional<double> value;  // nothing: refused
};

// GoogleTest finds this by argument lookup and names a failing case by its text instead of dumping
// the struct's bytes.
void PrintTo(const NumberText& c, std::ostream* os) {
  *os << '"' << c.text << '"';
}

class PgDoubleTest : public ::testing::TestWithParam<NumberText> {};

TEST_P(PgDoubleTest, ReadsWhatTheServerWritesAndRefusesTheRest) {
  const std::optional<double> read = PgDouble(GetParam().text);
  // Covers the refused texts completely; what follows runs only where both sides hold a value.
  ASSERT_EQ(read.has_value(), GetParam().value.has_value());
  if (!read) return;
  // NaN is unequal even to itself and has many bit patterns, so it is only asked whether it is
  // one.
  if (std::isnan(*GetParam().value)) {
    EXPECT_TRUE(std::isnan(*read));
  } else {
    // Bit for bit: -0 is not 0.
    EXPECT_EQ(std::memcmp(&*read, &*GetParam().value, sizeof(double)), 0) << *read;
  }
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The accepted texts include the smallest and largest doubles. 1e400 and 1e-400 lie outside that
// range and are refused, not turned into infinity or 0. A blank, a plus sign, hex digits or "inf",
// which C's strtod would take, are refused too.
INSTANTIATE_TEST_SUITE_P(
    Texts, PgDoubleTest,
    ::testing::Values(NumberText{"0.1", 0.1}, NumberText{"-0", -0.0}, NumberText{"1e+300", 1e300},
                      NumberText{"5e-324", std::numeric_limits<double>::denorm_min()},
                      NumberText{"1.7976931348623157e+308", std::numeric_limits<double>::max()},
                      NumberText{"NaN", std::numeric_limits<double>::quiet_NaN()},
                      NumberText{"Infinity", kInfinity}, NumberText{"-Infinity", -kInfinity},
                      NumberText{"612.500000", 612.5},  // a numeric column
                      // Once read as 0, or as the digits they start with.
                      NumberText{"", std::nullopt}, NumberText{"W-4711", std::nullopt},
                      NumberText{"12abc", std::nullopt}, NumberText{"0x1p3", std::nullopt},
                      NumberText{"1e400", std::nullopt}, NumberText{"1e-400", std::nullopt},
                      NumberText{" 1", std::nullopt}, NumberText{"1 ", std::nullopt},
                      NumberText{"+1", std::nullopt}, NumberText{"inf", std::nullopt},
                      NumberText{"nan", std::nullopt}, NumberText{"-", std::nullopt}));

TEST(PgInteger, ReadsTheWholeRangeAndNothingElse) {
  EXPECT_EQ(PgInteger("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(PgInteger("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
  // 2^32 + 2: cut to 32 bits it would read as 2.
  EXPECT_EQ(PgInteger("4294967298"), 4294967298);
  // The second is one above the largest value. "3.0" and "1e3" are whole in value but not written
  // as integers.
  for (const char* refused : {"", "9223372036854775808", "3.0", "1e3", "3 ", "-", "x"}) {
    EXPECT_EQ(PgInteger(refused), std::nullopt) << refused;
  }
}

// A row of 11 columns, found by position. The tenth, the taper, is NULL; the last is the verdict's
// number, 3 for out of tolerance.
PgTextRow Summary(std::optional<std::string> h, std::optional<std::string> crown) {
  return {"6f1c2d9e", "1797500000", "W-4711",     "WS 2", "Jana", "612.5", "612.345",
          h,          crown,        std::nullopt, "3"};
}

TEST(PgSummary, HoldsOnlyWhatTheColumnsSayOrSaysWhichColumnSaysNone) {
  std::string problem;
  const std::optional<GrindSummary> read = PgSummary(Summary("0.1", "0.085"), problem);
  ASSERT_TRUE(read) << problem;
  EXPECT_EQ(read->time, 1797500000);
  EXPECT_EQ(read->h, 0.1);
  EXPECT_EQ(read->achievedCrown, 0.085);
  // A NULL taper is simply absent, whereas a NULL h below refuses the whole row.
  EXPECT_EQ(read->taper, std::nullopt);
  // 612.5 - 612.345; the binary difference is not exactly 0.155, hence the margin.
  EXPECT_NEAR(*read->stockRemoved, 0.155, 1e-12);
  EXPECT_EQ(read->verdict, Verdict::kOut);
  EXPECT_EQ(problem, "");

  // The problem string is reused from row to row, so each refusal must replace the text of the one
  // before. An empty text and a NULL are told apart, and a decimal comma is no number.
  for (const auto& [row, why] : {std::pair{Summary("", "0.085"), "crown_rise_h is no number"},
                                 std::pair{Summary(std::nullopt, "0.085"), "crown_rise_h is NULL"},
                                 std::pair{Summary("0.1", "0,085"), "achieved_crown is no number"},
                                 std::pair{PgTextRow{"6f1c2d9e"}, "11 columns expected, 1 came"}}) {
    EXPECT_FALSE(PgSummary(row, problem));
    EXPECT_EQ(problem, why);
  }
}

TEST(PgRows, RollsReadingsAndColumnsAreReadOrRefusedTheSameWay) {
  std::string problem;
  // The outer parentheses around the expected value keep the macro from splitting it at the commas
  // inside its braces.
  EXPECT_EQ(PgRoll({"W-4711", std::nullopt, "12"}, problem),
            (RollInfo{"W-4711", std::nullopt, 12}));
  // -1 reads well as an integer; it is the range check that refuses it.
  EXPECT_FALSE(PgRoll({"W-4711", "600", "-1"}, problem));
  EXPECT_EQ(problem, "count is below 0");
  EXPECT_EQ(PgReading({"300", "1", "-0.001"}, problem), (GrindReading{300, Side::kRight, -0.001}));
  // The side is stored as a number, 1 for right, so the word is refused.
  EXPECT_FALSE(PgReading({"300", "right", "-0.001"}, problem));
  EXPECT_EQ(problem, "side is no whole number");
  const std::optional<ColumnValue> tolerance =
      PgColumn(std::string("0.010"), ColumnKind::kReal, "tolerance", problem);
  ASSERT_TRUE(tolerance);
  EXPECT_EQ(tolerance->real, 0.01);
  // A NULL comes back as a value with null set, so an empty result is left to mean refusal.
  EXPECT_TRUE(PgColumn(std::nullopt, ColumnKind::kReal, "tolerance", problem)->null);
  // The number has to fill the whole text, and the name passed in opens the message.
  EXPECT_FALSE(PgColumn(std::string("0.010 mm"), ColumnKind::kReal, "tolerance", problem));
  EXPECT_EQ(problem, "tolerance is no number");
}

}  // namespace
}  // namespace brimtal
