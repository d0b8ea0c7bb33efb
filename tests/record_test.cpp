// The protocol as a record of the measurement: readings in their columns, the summary,
// reading it back, and the spreadsheet formats.

#include <gtest/gtest.h>

#include "crlf_lines.h"

#include <cmath>
#include <string>
#include <vector>

#include "geometry/crown_formulas.h"
#include "geometry/measuring_points.h"
#include "report/protocol.h"
#include "report/protocol_path.h"
#include "report/protocol_reader.h"
#include "texts/text_table.h"

namespace brimtal {
namespace {

// L 2 m, h 0.1 mm, M 300 mm: points 0, 300, 600, 900 and 1000.
const ProtocolValues kExample{2, 0.1, CrownDiameter(2, 0.1), 0.5, 300};

Measurements Example() {
  Measurements m;
  m.tolerance = 0.005;
  m.readings = {{0.001, -0.001},
                {0.012, 0.008},
                {std::nullopt, 0.036},
                {0.121, 0.080},
                {0.100, std::nullopt}};
  return m;
}

std::vector<std::string> Lines(const std::string& bytes) {
  return testing::CrLfLines(bytes);
}

TEST(ProtocolWithReadings, PutsEachReadingInItsBlanksTenColumns) {
  const auto lines = Lines(FormatProtocol(kExample, kEnglish, Example()));
  EXPECT_EQ(lines[15], "                           0.001   |       -0.001");
  EXPECT_EQ(lines[18], "                           0.012   |        0.008");
  EXPECT_EQ(lines[21], "                      __________   |        0.036");
  EXPECT_EQ(lines[27], "                           0.100   |   __________");
  // The layout stays: the centre line's '|' at column 36.
  for (int row : {15, 18, 21, 24, 27}) EXPECT_EQ(lines[static_cast<std::size_t>(row)][35], '|');
}

TEST(ProtocolWithReadings, EndsWithTheSummaryInTheProtocolsLanguage) {
  const auto lines = Lines(FormatProtocol(kExample, kEnglish, Example()));
  const std::vector<std::string> summary(lines.end() - 7, lines.end());
  EXPECT_EQ(summary[0], "");
  EXPECT_EQ(summary[1], "   Tolerance \xB1              [mm] =   0.005");
  EXPECT_EQ(summary[2], "   Largest deviation        [mm] =   0.040    900 left");
  EXPECT_EQ(summary[3].substr(0, 34), "   Achieved crown           [mm] =");
  EXPECT_EQ(summary[3].substr(42), "   (h =   0.100)");
  EXPECT_EQ(summary[4].substr(0, 34), "   Taper right-left         [mm] =");
  EXPECT_EQ(summary[6], "   Verdict                       : Out of tolerance    900 left");
  const auto german = Lines(FormatProtocol(kExample, kGerman, Example()));
  EXPECT_EQ(german.back(),
            "   Ergebnis                      : Au\xDF"
            "er Toleranz    900 links");
}

TEST(ProtocolWithReadings, WithoutAnyReadingIsTheBlankProtocol) {
  Measurements none;
  none.tolerance = 0.01;
  none.readings.resize(5);
  EXPECT_EQ(FormatProtocol(kExample, kCzech, none), FormatProtocol(kExample, kCzech));
}

TEST(ProtocolWithReadings, NoToleranceAndTooFewReadingsShowDashes) {
  Measurements m;
  m.readings = {{0.001, std::nullopt}};
  const auto lines = Lines(FormatProtocol(kExample, kEnglish, m));
  const std::vector<std::string> summary(lines.end() - 4, lines.end());
  EXPECT_EQ(summary[0], "   Tolerance \xB1              [mm] =     ---");
  EXPECT_EQ(summary[2], "   Achieved crown           [mm] =     ---");
  EXPECT_EQ(summary[3], "   Verdict                       : No tolerance");
}

// A symmetric roll whose fitted taper is a hair below zero: printed without a sign, and a
// protocol written before that, with "-0.000", still reopens, in every language.
TEST(ProtocolWithReadings, ATaperOfZeroHasNoSignAndOldProtocolsWithOneReopen) {
  // L 2 m, h 0.1 mm, M 10 mm: 101 points, every reading on its target but one, 0.001 mm
  // higher on the left near the middle. The fitted taper is about -3e-7 mm.
  const ProtocolValues values{2, 0.1, CrownDiameter(2, 0.1), 0.5, 10};
  const std::vector<MeasuringPoint> points = MeasuringPoints(2, values.ValR, 10);
  Measurements m;
  m.tolerance = 0.005;
  for (const MeasuringPoint& p : points) {
    const double onTarget = std::round(p.depth * 1000) / 1000;
    m.readings.push_back({onTarget, onTarget});
  }
  *m.readings[1].left += 0.001;
  const Evaluation e = Evaluate(points, m.readings, m.tolerance, 1000);
  ASSERT_TRUE(e.fit);
  ASSERT_LT(e.fit->taper, 0);
  ASSERT_GT(e.fit->taper, -0.0005);
  for (std::uint32_t language : {kCzech, kEnglish, kGerman}) {
    const std::string bytes = FormatProtocol(values, language, m);
    ASSERT_TRUE(ParseProtocol(bytes));
    const std::string taper = std::string(TextTable(txRepTaper, language)) + " [mm] =";
    const std::size_t at = bytes.find(taper);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(bytes.substr(at + taper.size(), 10), "   0.000\r\n");
    std::string old = bytes;
    old.replace(at + taper.size(), 8, "  -0.000");
    const auto read = ParseProtocol(old);
    ASSERT_TRUE(read) << language;
    EXPECT_EQ(read->measurements.readings, m.readings);
    // Any other edit of that line is still refused.
    old.replace(at + taper.size(), 8, "  -0.001");
    EXPECT_FALSE(ParseProtocol(old));
  }
}

class ReopenTest : public ::testing::TestWithParam<std::uint32_t> {};

// Write, read back, write again: the same bytes, in every language.
TEST_P(ReopenTest, GivesBackWhatWasWritten) {
  const std::uint32_t language = GetParam();
  for (const Measurements& m : {Example(), Measurements{}}) {
    const std::string bytes = FormatProtocol(kExample, language, m);
    const auto read = ParseProtocol(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->language, language);
    EXPECT_EQ(read->ValL, 2.0);
    EXPECT_EQ(read->ValV, 0.1);
    EXPECT_EQ(read->ValM, 300.0);
    if (m.AnyReading()) {
      EXPECT_EQ(read->measurements.readings, m.readings);
      EXPECT_EQ(read->measurements.tolerance, m.tolerance);
    }
    const ProtocolValues again{read->ValL, read->ValV, CrownDiameter(read->ValL, read->ValV),
                               kExample.ValRK, read->ValM};
    EXPECT_EQ(FormatProtocol(again, read->language, read->measurements), bytes);
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, ReopenTest, ::testing::Values(kCzech, kEnglish, kGerman));

struct DamageCase {
  const char* name;
  std::function<std::string(std::string)> damage;
};

void PrintTo(const DamageCase& c, std::ostream* os) {
  *os << c.name;
}

class NotAProtocolTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(NotAProtocolTest, IsRefused) {
  EXPECT_FALSE(ParseProtocol(GetParam().damage(FormatProtocol(kExample, kEnglish, Example()))));
}

std::string Replace(std::string s, const std::string& from, const std::string& to) {
  s.replace(s.find(from), from.size(), to);
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Damage, NotAProtocolTest,
    ::testing::Values(
        DamageCase{"Empty", [](std::string) { return std::string(); }},
        DamageCase{"LinuxLineEnds",
                   [](std::string s) {
                     std::string out;
                     for (char c : s)
                       if (c != '\r') out += c;
                     return out;
                   }},
        DamageCase{"Truncated", [](std::string s) { return s.substr(0, s.size() / 2); }},
        DamageCase{
            "EditedTarget",
            [](std::string s) { return Replace(s, "   300      0.009", "   300      0.010"); }},
        DamageCase{
            "EditedVerdict",
            [](std::string s) { return Replace(s, "Out of tolerance", "Within tolerance"); }},
        DamageCase{"ReadingNotANumber",
                   [](std::string s) { return Replace(s, "     0.012", "     0.0x2"); }},
        DamageCase{"ExtraLine", [](std::string s) { return s + "more\r\n"; }},
        DamageCase{"OtherText", [](std::string) { return std::string("hello\r\nworld\r\n"); }}),
    [](const auto& info) { return info.param.name; });

struct ExtensionCase {
  const char* path;
  const char* result;
};

TEST(WithExtension, ReplacesTheFileNamesOwnExtension) {
  for (const ExtensionCase& c :
       {ExtensionCase{"/srv/p.TXT", "/srv/p.csv"}, ExtensionCase{"/srv/p", "/srv/p.csv"},
        ExtensionCase{"/srv.d/p", "/srv.d/p.csv"}, ExtensionCase{"/srv/.p", "/srv/.p.csv"},
        ExtensionCase{"p.a.b", "p.a.csv"}, ExtensionCase{"Brimtal.TXT", "Brimtal.csv"}}) {
    EXPECT_EQ(WithExtension(c.path, ".csv"), c.result) << c.path;
  }
}

}  // namespace
}  // namespace brimtal
