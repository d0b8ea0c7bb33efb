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
  options.language = 1;
  return options;
}

TEST(Dfq, OneGrindNamesItsRollAndCarriesFourCharacteristicsWithTheirLimits) {
  GrindRecord r = testing::FullRecord("W-4711", 1'800'000'000, Verdict::kOut);
  const DfqFields f = ReadDfq(DfqFile({{r, 600.0}}, Options()));
  ASSERT_TRUE(f.problems.empty()) << f.problems.front();
  EXPECT_EQ(f.one("K0100", 0), "4");
  EXPECT_EQ(f.one("K1001", 1), "W-4711");
  EXPECT_EQ(f.one("K1002", 1), "Roll");
  EXPECT_EQ(f.one("K1081", 1), "3");
  EXPECT_EQ(f.one("K1082", 1), "Herkules WS 2");
  struct Want {
    const char* description;
    const char* nominal;
    const char* lower;  // "" where there is none
    const char* upper;
    const char* value;
  };
  const Want want[] = {{"Achieved crown", "0.100", "0.090", "0.110", "0.085"},
                       {"Taper", "0.000", "-0.010", "0.010", "-0.006"},
                       {"Largest deviation", "0.000", "", "0.010", "0.012"},
                       {"Diameter after", "612.345", "600.000", "", "611.995"}};
  for (int k = 1; k <= 4; ++k) {
    const Want& w = want[k - 1];
    SCOPED_TRACE(k);
    EXPECT_EQ(f.one("K2001", k), std::to_string(k));
    EXPECT_EQ(f.one("K2002", k), w.description);
    EXPECT_EQ(f.one("K2004", k), "0");
    EXPECT_EQ(f.one("K2022", k), "3");
    EXPECT_EQ(f.one("K2142", k), "mm");
    EXPECT_EQ(f.one("K2101", k), w.nominal);
    EXPECT_EQ(f.at("K2110", k),
              *w.lower ? std::vector<std::string>{w.lower} : std::vector<std::string>{});
    EXPECT_EQ(f.at("K2111", k),
              *w.upper ? std::vector<std::string>{w.upper} : std::vector<std::string>{});
    EXPECT_EQ(f.one("K0001", k), w.value);
    EXPECT_TRUE(f.at("K0002", k).empty());
    EXPECT_TRUE(
        std::regex_match(f.one("K0004", k), std::regex(R"(\d\d\.\d\d\.\d{4}/\d\d:\d\d:\d\d)")));
    EXPECT_EQ(f.one("K0008", k), "4711");
    EXPECT_EQ(f.one("K0010", k), "3");
    EXPECT_EQ(f.one("K0014", k), "W-4711");
  }
  EXPECT_EQ(f.values.size(), 5u + 4u * 13u - 2u);  // two limits are not there
}

TEST(Dfq, AValueThatIsNotThereIsMarkedAndNoLimitIsInvented) {
  GrindRecord r = testing::BareRecord();
  r.h = 0.1;
  const DfqFields f = ReadDfq(DfqFile({{r, std::nullopt}}, Options()));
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

TEST(Dfq, SeveralGrindsFollowInBlocksAndOnlyOneRollIsNamedAsThePart) {
  const GrindRecord a = testing::FullRecord("W-1", 1'800'000'000, Verdict::kWithin);
  GrindRecord b = testing::FullRecord("W-1", 1'800'086'400, Verdict::kWithin);
  b.achievedCrown.reset();
  const DfqFields same = ReadDfq(DfqFile({{a, {}}, {b, {}}, {a, {}}}, Options()));
  EXPECT_EQ(same.one("K1001", 1), "W-1");
  EXPECT_EQ(same.at("K0001", 1).size(), 2u);
  EXPECT_EQ(same.at("K0002", 1).size(), 1u);
  EXPECT_EQ(same.at("K0004", 2).size(), 3u);
  const GrindRecord c = testing::FullRecord("W-2", 1'800'000'000, Verdict::kWithin);
  const DfqFields mixed = ReadDfq(DfqFile({{a, {}}, {c, {}}}, Options()));
  EXPECT_TRUE(mixed.at("K1001", 1).empty());
  EXPECT_EQ(mixed.at("K0014", 1), (std::vector<std::string>{"W-1", "W-2"}));
}

// An export of one roll ground on several machines by several operators: each value
// carries the numbers its own grind was recorded with, a grind recorded before numbers
// were kept carries none, and the part names a machine only where all share it.
TEST(Dfq, EachValueCarriesItsOwnGrindsNumbers) {
  GrindRecord a = testing::FullRecord("W-4703", 1'800'000'000, Verdict::kWithin);
  GrindRecord b = testing::FullRecord("W-4703", 1'800'086'400, Verdict::kWithin);
  b.grinderNumber = "12";
  b.operatorNumber = "6";
  GrindRecord old = testing::FullRecord("W-4703", 1'700'000'000, Verdict::kWithin);
  old.grinderNumber.reset();
  old.operatorNumber.reset();
  const DfqFields f = ReadDfq(DfqFile({{a, {}}, {b, {}}, {old, {}}}, Options()));
  ASSERT_TRUE(f.problems.empty()) << f.problems.front();
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(f.at("K0010", k), (std::vector<std::string>{"3", "12"}));
    EXPECT_EQ(f.at("K0008", k), (std::vector<std::string>{"4711", "6"}));
    EXPECT_EQ(f.at("K0001", k).size(), 3u);
  }
  EXPECT_TRUE(f.at("K1081", 1).empty());
  EXPECT_EQ(ReadDfq(DfqFile({{a, {}}, {a, {}}}, Options())).one("K1081", 1), "3");
}

TEST(Dfq, TextsInEachEncodingAndWhatOneCannotHoldBecomesAQuestionMark) {
  GrindRecord r = testing::FullRecord("W-1", 1'800'000'000, Verdict::kWithin);
  r.grinder = "Bruska Škoda №3 ö";
  struct Case {
    TextEncoding encoding;
    std::string grinder;
    std::string description;  // of the first characteristic, in Czech
  };
  const Case cases[] = {{TextEncoding::kWindows1252, "Bruska \x8Akoda ?3 \xF6",
                         "Dosa\x9E"
                         "en\xE9 p?ev\xFD\x9A"
                         "en\xED"},
                        {TextEncoding::kWindows1250, "Bruska \x8Akoda ?3 \xF6",
                         "Dosa\x9E"
                         "en\xE9 p\xF8"
                         "ev\xFD\x9A"
                         "en\xED"},
                        {TextEncoding::kUtf8, "Bruska Škoda №3 ö", "Dosažené převýšení"}};
  for (const Case& c : cases) {
    DfqOptions options = Options(c.encoding);
    options.language = 0;
    const DfqFields f = ReadDfq(DfqFile({{r, {}}}, options));
    ASSERT_TRUE(f.problems.empty()) << f.problems.front();
    EXPECT_EQ(f.one("K1082", 1), c.grinder);
    EXPECT_EQ(f.one("K2002", 1), c.description);
  }
}

TEST(Dfq, NumbersKeepTheirPointUnderACzechLocale) {
  const char* before = std::setlocale(LC_ALL, nullptr);
  const std::string saved = before ? before : "C";
  if (std::setlocale(LC_ALL, "cs_CZ.UTF-8") == nullptr) GTEST_SKIP() << "no Czech locale";
  const GrindRecord r = testing::FullRecord("W-1", 1'800'000'000, Verdict::kWithin);
  const DfqFields f = ReadDfq(DfqFile({{r, 600.5}}, Options()));
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(f.one("K2110", 4), "600.500");
  EXPECT_EQ(f.one("K0001", 4), "611.995");
}

TEST(Dfq, TheFileNameIsTheGrindsUuid) {
  GrindRecord r = testing::BareRecord();
  r.uuid = "0b7c1e52-3f5a-4c1e-9d2a-5b8f6e4a1c3d";
  EXPECT_EQ(DfqFileName(r), "0b7c1e52-3f5a-4c1e-9d2a-5b8f6e4a1c3d.dfq");
}

TEST(Dfq, TimesOnTheCalendarAndBeyondIt) {
  EXPECT_TRUE(
      std::regex_match(DfqTime(0), std::regex(R"((31\.12\.1969|01\.01\.1970)/\d\d:\d\d:00)")));
  EXPECT_EQ(DfqTime(std::int64_t{1} << 60), "");
}

}  // namespace
}  // namespace brimtal
