// The Q-DAS files a grind is written to, read back field by field as SPC software reads
// them: numbers with '.', whatever the locale; dates DD.MM.YYYY/HH:MM:SS; limits from the
// tolerance; a missing value marked, never invented; texts in the chosen encoding.

#include <gtest/gtest.h>

#include <clocale>
#include <regex>

#include "dfq_reader.h"
#include "qdas/dfq_file.h"
#include "sample_grinds.h"

namespace brimtal {
namespace {

using testing::DfqFields;
using testing::ReadDfq;

DfqOptions Options(TextEncoding encoding = TextEncoding::kWindows1252) {
  DfqOptions options;
  options.encoding = encoding;
  options.language = kEnglish;
  return options;
}

// One grind: the shop's part with the grinder as its machine, and four characteristics
// whose nominal and limits are the same for every grind of that tolerance; the roll is a
// value's, in K0014.
TEST(Dfq, OneGrindIsAValueOfThePartItsGrinderAndLimitsShare) {
  GrindRecord r = testing::FullRecord("W-4711", 1'800'000'000, Verdict::kOut);
  const DfqFields f = ReadDfq(DfqFile({r}, Options()));
  ASSERT_TRUE(f.problems.empty()) << f.problems.front();
  EXPECT_EQ(f.one("K0100", 0), "4");
  EXPECT_EQ(f.one("K1001", 1), "ROLL");
  EXPECT_EQ(f.one("K1002", 1), "Roll");
  EXPECT_EQ(f.one("K1081", 1), "Herkules WS 2");
  EXPECT_EQ(f.one("K1082", 1), "Herkules WS 2");
  struct Want {
    const char* description;
    const char* nominal;  // "" where there is none
    const char* lower;
    const char* naturalBound;
    const char* upper;
    const char* value;
  };
  const Want want[] = {{"Crown error (achieved - h)", "0.000", "-0.010", "", "0.010", "-0.015"},
                       {"Taper", "0.000", "-0.010", "", "0.010", "-0.006"},
                       {"Largest deviation", "0.000", "0.000", "3", "0.010", "0.012"},
                       {"Stock removed", "", "", "", "", "0.350"}};
  const auto maybe = [](const char* v) {
    return *v ? std::vector<std::string>{v} : std::vector<std::string>{};
  };
  for (int k = 1; k <= 4; ++k) {
    const Want& w = want[k - 1];
    SCOPED_TRACE(k);
    EXPECT_EQ(f.one("K2001", k), std::to_string(k));
    EXPECT_EQ(f.one("K2002", k), w.description);
    EXPECT_EQ(f.one("K2004", k), "0");
    EXPECT_EQ(f.one("K2022", k), "3");
    EXPECT_EQ(f.one("K2142", k), "mm");
    EXPECT_EQ(f.at("K2101", k), maybe(w.nominal));
    EXPECT_EQ(f.at("K2110", k), maybe(w.lower));
    EXPECT_EQ(f.at("K2120", k), maybe(w.naturalBound));
    EXPECT_EQ(f.at("K2111", k), maybe(w.upper));
    EXPECT_EQ(f.one("K0001", k), w.value);
    EXPECT_TRUE(f.at("K0002", k).empty());
    EXPECT_TRUE(
        std::regex_match(f.one("K0004", k), std::regex(R"(\d\d\.\d\d\.\d{4}/\d\d:\d\d:\d\d)")));
    EXPECT_EQ(f.one("K0008", k), "4711");
    EXPECT_EQ(f.one("K0010", k), "3");
    EXPECT_EQ(f.one("K0014", k), "W-4711");
  }
  // The diameters are the roll's, not characteristics with a nominal moving per roll.
  for (const auto& [key, values] : f.values) {
    for (const std::string& v : values)
      EXPECT_EQ(v.find("611.995"), std::string::npos) << key.first;
  }
}

// The shop's part number from Settings, and a machine number cut to the 24 characters the
// format allows, never inside a letter.
TEST(Dfq, ThePartNumberIsTheShopsAndTheMachineNumberFitsItsField) {
  GrindRecord r = testing::FullRecord("W-1", 1'800'000'000, Verdict::kWithin);
  r.grinder = "Walzenschleifmaschine Nr. 3 (Halle Süd)";
  DfqOptions options = Options(TextEncoding::kUtf8);
  options.partNumber = "AW-1200";
  const DfqFields f = ReadDfq(DfqFile({r}, options));
  ASSERT_TRUE(f.problems.empty()) << f.problems.front();
  EXPECT_EQ(f.one("K1001", 1), "AW-1200");
  EXPECT_EQ(f.one("K1081", 1), "Walzenschleifmaschine Nr");
  r.grinder = "Bruska č. 3 – hala jih, u okna";
  const DfqFields czech = ReadDfq(DfqFile({r}, options));
  EXPECT_EQ(czech.one("K1081", 1), "Bruska č. 3 – hala jih, ");
  EXPECT_EQ(czech.one("K1082", 1), "Bruska č. 3 – hala jih, u okna");
}

// An export of two grinders with two tolerances: a part for each grinder and set of
// limits, in the order they first come, the characteristics numbered on across the file;
// each grind's values under its own part's numbers.
TEST(Dfq, GrindsWhoseLimitsOrGrinderDifferGoIntoPartsOfTheirOwn) {
  GrindRecord a = testing::FullRecord("W-1", 1'800'000'000, Verdict::kWithin);
  GrindRecord b = testing::FullRecord("W-2", 1'800'000'100, Verdict::kWithin);
  b.tolerance = 0.02;
  GrindRecord c = testing::FullRecord("W-3", 1'800'000'200, Verdict::kWithin);
  c.grinder = "WS 4";
  GrindRecord d = testing::FullRecord("W-4", 1'800'000'300, Verdict::kWithin);
  const DfqFields f = ReadDfq(DfqFile({a, b, c, d}, Options()));
  ASSERT_TRUE(f.problems.empty()) << f.problems.front();
  EXPECT_EQ(f.one("K0100", 0), "12");
  EXPECT_EQ(f.partOf, (std::vector<int>{1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3}));
  EXPECT_EQ(f.one("K1082", 1), "Herkules WS 2");
  EXPECT_EQ(f.one("K1082", 2), "Herkules WS 2");
  EXPECT_EQ(f.one("K1082", 3), "WS 4");
  EXPECT_EQ(f.one("K2111", 1), "0.010");
  EXPECT_EQ(f.one("K2111", 5), "0.020");
  EXPECT_EQ(f.one("K2111", 9), "0.010");
  EXPECT_EQ(f.at("K0014", 1), (std::vector<std::string>{"W-1", "W-4"}));
  EXPECT_EQ(f.at("K0014", 5), (std::vector<std::string>{"W-2"}));
  EXPECT_EQ(f.at("K0014", 12), (std::vector<std::string>{"W-3"}));
}

TEST(Dfq, AValueThatIsNotThereIsMarkedAndNoLimitIsInvented) {
  GrindRecord r = testing::BareRecord();
  r.h = 0.1;
  const DfqFields f = ReadDfq(DfqFile({r}, Options()));
  ASSERT_TRUE(f.problems.empty()) << f.problems.front();
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(f.at("K0001", k).empty());
    EXPECT_EQ(f.one("K0002", k), "255");
    EXPECT_TRUE(f.at("K2110", k).empty());
    EXPECT_TRUE(f.at("K2111", k).empty());
  }
  EXPECT_TRUE(f.at("K1082", 1).empty());  // an empty text is left out, not written empty
}

TEST(Dfq, SeveralGrindsOfOnePartFollowInBlocks) {
  const GrindRecord a = testing::FullRecord("W-1", 1'800'000'000, Verdict::kWithin);
  GrindRecord b = testing::FullRecord("W-2", 1'800'086'400, Verdict::kWithin);
  b.achievedCrown.reset();
  const DfqFields f = ReadDfq(DfqFile({a, b, a}, Options()));
  ASSERT_TRUE(f.problems.empty()) << f.problems.front();
  EXPECT_EQ(f.one("K0100", 0), "4");
  EXPECT_EQ(f.at("K0001", 1).size(), 2u);
  EXPECT_EQ(f.at("K0002", 1).size(), 1u);
  EXPECT_EQ(f.at("K0004", 2).size(), 3u);
  EXPECT_EQ(f.at("K0014", 1), (std::vector<std::string>{"W-1", "W-2", "W-1"}));
}

// An export of one roll ground by several operators under several machine numbers: each
// value carries the numbers its own grind was recorded with, and a grind recorded before
// numbers were kept carries none.
TEST(Dfq, EachValueCarriesItsOwnGrindsNumbers) {
  GrindRecord a = testing::FullRecord("W-4703", 1'800'000'000, Verdict::kWithin);
  GrindRecord b = testing::FullRecord("W-4703", 1'800'086'400, Verdict::kWithin);
  b.grinderNumber = "12";  // the same grinder's name, another machine number set since
  b.operatorNumber = "6";
  GrindRecord old = testing::FullRecord("W-4703", 1'700'000'000, Verdict::kWithin);
  old.grinderNumber.reset();
  old.operatorNumber.reset();
  const DfqFields f = ReadDfq(DfqFile({a, b, old}, Options()));
  ASSERT_TRUE(f.problems.empty()) << f.problems.front();
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(f.at("K0010", k), (std::vector<std::string>{"3", "12"}));
    EXPECT_EQ(f.at("K0008", k), (std::vector<std::string>{"4711", "6"}));
    EXPECT_EQ(f.at("K0001", k).size(), 3u);
  }
}

TEST(Dfq, TextsInEachEncodingAndWhatOneCannotHoldBecomesAQuestionMark) {
  GrindRecord r = testing::FullRecord("W-1", 1'800'000'000, Verdict::kWithin);
  r.grinder = "Bruska Škoda №3 ö";
  struct Case {
    TextEncoding encoding;
    std::string grinder;
    std::string description;  // of the stock removed, in Czech
  };
  const Case cases[] = {{TextEncoding::kWindows1252, "Bruska \x8Akoda ?3 \xF6",
                         "\xDA"
                         "b?r"},
                        {TextEncoding::kWindows1250, "Bruska \x8Akoda ?3 \xF6",
                         "\xDA"
                         "b\xEC"
                         "r"},
                        {TextEncoding::kUtf8, "Bruska Škoda №3 ö", "Úběr"}};
  for (const Case& c : cases) {
    DfqOptions options = Options(c.encoding);
    options.language = kCzech;
    const DfqFields f = ReadDfq(DfqFile({r}, options));
    ASSERT_TRUE(f.problems.empty()) << f.problems.front();
    EXPECT_EQ(f.one("K1082", 1), c.grinder);
    EXPECT_EQ(f.one("K2002", 4), c.description);
  }
}

TEST(Dfq, NumbersKeepTheirPointUnderACzechLocale) {
  const char* before = std::setlocale(LC_ALL, nullptr);
  const std::string saved = before ? before : "C";
  if (std::setlocale(LC_ALL, "cs_CZ.UTF-8") == nullptr) GTEST_SKIP() << "no Czech locale";
  const GrindRecord r = testing::FullRecord("W-1", 1'800'000'000, Verdict::kWithin);
  const DfqFields f = ReadDfq(DfqFile({r}, Options()));
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(f.one("K2110", 1), "-0.010");
  EXPECT_EQ(f.one("K0001", 4), "0.350");
}

TEST(Dfq, TheFileNameIsTheGrindsUuid) {
  GrindRecord r = testing::BareRecord();
  r.uuid = "0b7c1e52-3f5a-4c1e-9d2a-5b8f6e4a1c3d";
  EXPECT_EQ(DfqFileName(r), "0b7c1e52-3f5a-4c1e-9d2a-5b8f6e4a1c3d.dfq");
}

TEST(Dfq, TimesOnTheCalendarAndBeyondIt) {
  // Second 0 falls on the last day of 1969 west of Greenwich and on the first of 1970 elsewhere,
  // so both dates are accepted.
  EXPECT_TRUE(
      std::regex_match(DfqTime(0), std::regex(R"((31\.12\.1969|01\.01\.1970)/\d\d:\d\d:00)")));
  // 2^60 seconds is more than 36 billion years, a year too large for the int in the C library's
  // calendar struct. The result is an empty text, not a wrong date.
  EXPECT_EQ(DfqTime(std::int64_t{1} << 60), "");
}

}  // namespace
}  // namespace brimtal
