// Lengths shown, typed and printed in millimetres or inches, checked against conversions
// worked in integers here: an inch is 254 tenths of a millimetre, a mile 63360 inches.

#include "geometry/length_units.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <string>

#include "exact_decimals.h"
#include "geometry/field_number.h"

namespace brimtal {
namespace {

using exact::Decimal;
using exact::Int;
using exact::Rounded;
// A tie is no case the tests take.
constexpr auto Divide = exact::RoundedQuotient;

TEST(LengthUnits, MetricFiguresAreWrittenAsPrintfWritesThem) {
  for (double value : {0.0, 0.0005, 0.1, 1.2345, 12.5, 2500.0, -0.006, 1e-9}) {
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.3f", value);
    EXPECT_EQ(FormatLength(value, Kept::kMillimetre, LengthUnits::kMetric, {}), expected);
    std::snprintf(expected, sizeof expected, "%+8.4f", value);
    EXPECT_EQ(FormatLength(value, Kept::kMetre, LengthUnits::kMetric,
                           {.decimals = 4, .width = 8, .sign = true}),
              expected);
  }
}

TEST(LengthUnits, TenThousandthsTypedShowAgainAndInMillimetresAtTheirRounding) {
  // n ten-thousandths of an inch are n * 254 / 100000 mm: n * 254 hundred-thousandths.
  for (Int n = 0; n <= 400000; n += 37) {
    const std::string typed = Decimal(n, 4);
    const double kept = ParseLength(typed, Kept::kMillimetre, LengthUnits::kInch);
    EXPECT_EQ(FormatLength(kept, Kept::kMillimetre, LengthUnits::kInch, {}), typed);
    const Rounded micrometres = Divide(n * 254, 100);
    if (micrometres.tie) continue;
    EXPECT_EQ(FormatLength(kept, Kept::kMillimetre, LengthUnits::kMetric, {}),
              Decimal(micrometres.value, 3))
        << typed;
  }
}

TEST(LengthUnits, MillimetresTypedShowInTenThousandthsOfAnInch) {
  // m micrometres are m / 25400 inch: m * 100 / 254 ten-thousandths, never a tie (even
  // over an odd half).
  for (Int m = 0; m <= 3000000; m += 41) {
    const double kept = ParseLength(Decimal(m, 3), Kept::kMillimetre, LengthUnits::kMetric);
    EXPECT_EQ(FormatLength(kept, Kept::kMillimetre, LengthUnits::kInch, {}),
              Decimal(Divide(m * 100, 254).value, 4))
        << Decimal(m, 3);
  }
}

TEST(LengthUnits, MetresShowInHundredthsOfAnInch) {
  // L: n hundredths of an inch are n * 0.254 mm; kept in metres, shown to the millimetre.
  for (Int n = 0; n <= 24000; n += 7) {
    const std::string typed = Decimal(n, 2);
    const double kept = ParseLength(typed, Kept::kMetre, LengthUnits::kInch);
    EXPECT_EQ(FormatLength(kept, Kept::kMetre, LengthUnits::kInch, {}), typed);
    const Rounded millimetres = Divide(n * 254, 1000);
    if (millimetres.tie) continue;
    EXPECT_EQ(FormatLength(kept, Kept::kMetre, LengthUnits::kMetric, {}),
              Decimal(millimetres.value, 3))
        << typed;
  }
}

TEST(LengthUnits, KilometresShowInMiles) {
  // A mile is 63360 * 25.4 mm = 1609.344 m: k metres are k * 10^6 / 1609344 thousandths.
  for (Int k = 0; k <= 200000; k += 13) {
    const double kept = ParseLength(Decimal(k, 3), Kept::kKilometre, LengthUnits::kMetric);
    const Rounded thousandths = Divide(k * 1000000, 1609344);
    if (thousandths.tie) continue;
    EXPECT_EQ(FormatLength(kept, Kept::kKilometre, LengthUnits::kInch, {}),
              Decimal(thousandths.value, 3));
  }
}

TEST(LengthUnits, SignsAndWidthsGrowWithTheDecimals) {
  // 0.0508 mm is 2 thousandths of an inch; -0.127 mm is -5.
  EXPECT_EQ(FormatLength(0.0508, Kept::kMillimetre, LengthUnits::kInch, {.sign = true}), "+0.0020");
  EXPECT_EQ(FormatLength(-0.127, Kept::kMillimetre, LengthUnits::kInch, {.sign = true}), "-0.0050");
  EXPECT_EQ(FormatLength(0.0508, Kept::kMillimetre, LengthUnits::kInch, {.width = 8}), "   0.0020");
  // L shows a decimal fewer in inches, and its width shrinks with it.
  EXPECT_EQ(FormatLength(2.54, Kept::kMetre, LengthUnits::kInch, {.width = 8}), " 100.00");
}

struct BoundCase {
  const char* name;
  double kept;
  Kept kind;
  BoundSide side;
  const char* inches;  // worked by hand below
};

TEST(LengthUnits, BoundsAreNamedInwardsInInches) {
  const BoundCase cases[] = {
      // 6000 mm / 25.4 = 236.2204...: down to 236.22.
      {"L at most 6 m", 6.0, Kept::kMetre, BoundSide::kLargest, "236.22"},
      // 100 mm / 25.4 = 3.93700...: up to 3.94.
      {"L at least 0.1 m", 0.1, Kept::kMetre, BoundSide::kLeast, "3.94"},
      // 0.001 mm / 25.4 = 0.0000393...: up to 0.0001, the least figure there is.
      {"h at least 0.001 mm", 0.001, Kept::kMillimetre, BoundSide::kLeast, "0.0001"},
      // 10 mm / 25.4 = 0.393700...: up to 0.3938.
      {"S at least 10 mm", 10.0, Kept::kMillimetre, BoundSide::kLeast, "0.3938"},
      // 500 mm / 25.4 = 19.685039...: down to 19.6850.
      {"S at most 500 mm", 500.0, Kept::kMillimetre, BoundSide::kLargest, "19.6850"},
      // 50.8 mm is 2" exactly: neither way.
      {"an exact inch figure", 50.8, Kept::kMillimetre, BoundSide::kLeast, "2.0000"},
      {"an exact inch figure", 50.8, Kept::kMillimetre, BoundSide::kLargest, "2.0000"},
  };
  for (const BoundCase& c : cases) {
    EXPECT_EQ(FormatBound(c.kept, c.kind, LengthUnits::kInch, {}, c.side), c.inches) << c.name;
    // The figure named is one the bound takes.
    const double back = ParseLength(c.inches, c.kind, LengthUnits::kInch);
    if (c.side == BoundSide::kLeast) {
      EXPECT_GE(back, c.kept * (1 - 1e-12)) << c.name;
    } else {
      EXPECT_LE(back, c.kept * (1 + 1e-12)) << c.name;
    }
    // In millimetres a bound is written as it always was.
    char metric[32];
    std::snprintf(metric, sizeof metric, "%.3f", c.kept);
    EXPECT_EQ(FormatBound(c.kept, c.kind, LengthUnits::kMetric, {}, c.side), metric);
  }
}

TEST(LengthUnits, TypedTextIsReadAsTheRowsReadItThenConverted) {
  // Whatever the scan makes of a typo, the inch figure is that number times 25.4.
  for (const char* typed :
       {"0,002", "2e-3", "2e", "2e+", "1e400", "-1e400", "abc", "", "0.0020x", " 3"}) {
    const double number = ParseFieldNumber(typed);
    EXPECT_EQ(ParseLength(typed, Kept::kMillimetre, LengthUnits::kMetric), number) << typed;
    const double inches = ParseLength(typed, Kept::kMillimetre, LengthUnits::kInch);
    if (std::isnan(number)) {
      EXPECT_TRUE(std::isnan(inches));
    } else {
      EXPECT_EQ(inches, number * 25.4) << typed;
    }
  }
  EXPECT_EQ(ParseReadingLength("2e", Kept::kMillimetre, LengthUnits::kInch),
            ParseReadingLength("2", Kept::kMillimetre, LengthUnits::kInch));
  EXPECT_FALSE(ParseReadingLength("1e400", Kept::kMillimetre, LengthUnits::kInch));
  EXPECT_FALSE(ParseReadingLength("x", Kept::kMillimetre, LengthUnits::kInch));
}

TEST(LengthUnits, NumbersUseAFullStopUnderAnyLocale) {
  for (const char* locale : {"cs_CZ.UTF-8", "de_DE.UTF-8", "cs-CZ", "de-DE"}) {
    if (std::setlocale(LC_ALL, locale) == nullptr) continue;
    EXPECT_EQ(FormatLength(0.0508, Kept::kMillimetre, LengthUnits::kInch, {}), "0.0020");
    EXPECT_EQ(ParseLength("0.0020", Kept::kMillimetre, LengthUnits::kInch), 0.002 * 25.4);
    EXPECT_EQ(*ParseLengthChecked("0.0020", Kept::kMillimetre, LengthUnits::kInch), 0.002 * 25.4);
  }
  std::setlocale(LC_ALL, "C");
}

TEST(LengthUnits, TheChoiceIsKeptAsAWord) {
  EXPECT_EQ(UnitsOfKey(UnitsKey(LengthUnits::kInch)), LengthUnits::kInch);
  EXPECT_EQ(UnitsOfKey(UnitsKey(LengthUnits::kMetric)), LengthUnits::kMetric);
  for (const char* unknown : {"", "inches", "INCH", "in", "mm ", "1"}) {
    EXPECT_FALSE(UnitsOfKey(unknown)) << unknown;
  }
}

// Each line of the unit systems' list is a system the program can be set to: its key
// reads back from brimtal.ini, millimetres come first and stay themselves to the bit, and
// every system's kept and shown figures convert there and back.
TEST(UnitSystemList, EachLineIsASystemTheProgramCanBeSetTo) {
  ASSERT_GE(kLengthUnitsCount, 2);
  EXPECT_EQ(UnitSystemOf(LengthUnits::kMetric).key, "mm");
  EXPECT_EQ(UnitSystemOf(LengthUnits::kInch).key, "inch");
  for (std::int32_t i = 0; i < kLengthUnitsCount; ++i) {
    const auto units = static_cast<LengthUnits>(i);
    const UnitSystemEntry& system = UnitSystemOf(units);
    EXPECT_EQ(UnitsOfKey(system.key), units) << system.key;
    for (std::int32_t j = i + 1; j < kLengthUnitsCount; ++j) {
      EXPECT_NE(system.key, UnitSystemOf(static_cast<LengthUnits>(j)).key);
    }
    for (const Kept kind : {Kept::kMillimetre, Kept::kMetre, Kept::kKilometre}) {
      const auto k = static_cast<std::size_t>(kind);
      EXPECT_FALSE(system.words[k].empty()) << system.key;
      EXPECT_GT(system.shownPer[k], 0) << system.key;
      EXPECT_GT(system.keptPer[k], 0) << system.key;
      // A shown unit is keptPer / shownPer kept units.
      EXPECT_EQ(KeptLength(1.0, kind, units), system.keptPer[k] / system.shownPer[k]) << system.key;
      for (const double kept : {0.001, 0.1, 2.0, 811.5, 6000.0}) {
        EXPECT_NEAR(KeptLength(ShownLength(kept, kind, units), kind, units), kept, kept * 1e-15)
            << system.key;
      }
    }
  }
  for (const double kept : {0.0, 0.001, 0.1, 2.0, 811.5, -0.0123, 1e-300}) {
    for (const Kept kind : {Kept::kMillimetre, Kept::kMetre, Kept::kKilometre}) {
      EXPECT_EQ(ShownLength(kept, kind, LengthUnits::kMetric), kept);
      EXPECT_EQ(KeptLength(kept, kind, LengthUnits::kMetric), kept);
    }
  }
}

}  // namespace
}  // namespace brimtal
