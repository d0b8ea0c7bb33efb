// The protocol as a record of the measurement: readings in their columns, the summary,
// reading it back, and the spreadsheet formats.

#include <gtest/gtest.h>

#include "crlf_lines.h"

#include <algorithm>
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

// Readings, left then right, for the five points of kExample, whose targets are 0, 0.009, 0.036,
// 0.081 and 0.100. One reading is missing on each side, at 600 left and at the right end, so both
// columns meet a blank.
Measurements Example() {
  Measurements m;
  m.tolerance = 0.005;
  // The deciding reading is 900 left: 0.121 less its target 0.081 is 0.040, eight times the
  // tolerance. It gives the summary both its largest deviation and its verdict.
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

// Fourteen lines of heading come first, then three lines for each point with the readings on the
// second. Point k, counted from 0, therefore has its readings at index 15 + 3k: 600 mm is k = 2,
// index 21.
TEST(ProtocolWithReadings, PutsEachReadingInItsBlanksTenColumns) {
  const auto lines = Lines(FormatProtocol(kExample, kEnglish, Example()));
  EXPECT_EQ(lines[15], "                           0.001   |       -0.001");
  EXPECT_EQ(lines[18], "                           0.012   |        0.008");
  EXPECT_EQ(lines[21], "                      __________   |        0.036");
  EXPECT_EQ(lines[27], "                           0.100   |   __________");
  // The layout stays: the centre line's '|' at column 36.
  for (int row : {15, 18, 21, 24, 27}) EXPECT_EQ(lines[static_cast<std::size_t>(row)][35], '|');
}

// With a fit the summary is nine lines: an empty one, five of figures, the verdict and the two
// lines of the next pass. They are taken from the end, so their indexes do not depend on the
// number of points.
TEST(ProtocolWithReadings, EndsWithTheSummaryInTheProtocolsLanguage) {
  const auto lines = Lines(FormatProtocol(kExample, kEnglish, Example()));
  const std::vector<std::string> summary(lines.end() - 9, lines.end());
  EXPECT_EQ(summary[0], "");
  EXPECT_EQ(summary[1], "   Tolerance \xB1              [mm] =   0.005");
  EXPECT_EQ(summary[2], "   Largest deviation        [mm] =   0.040    900 left");
  EXPECT_EQ(summary[3], "   Achieved crown           [mm] =   0.108   (h =   0.100)");
  EXPECT_EQ(summary[4], "   Taper right-left         [mm] =  -0.020");
  EXPECT_EQ(summary[6], "   Verdict                       : Out of tolerance    900 left");
  // The next pass: h less what was achieved, and the end the fit left shallower ground
  // deeper, each sign said in words.
  EXPECT_EQ(summary[7], "   Crown to add             [mm] =  -0.008   grind 0.008 mm less crown");
  // The taper is right less left, so -0.020 is taken out as 0.020 at the right end. The crown
  // above is 0.100 - 0.108 = -0.008 in the same way.
  EXPECT_EQ(summary[8],
            "   Taper to take out        [mm] =   0.020   grind the right end 0.020 mm deeper over "
            "L = 2.000 m");
  const auto german = Lines(FormatProtocol(kExample, kGerman, Example()));
  // The literal is split after \xDF because a hex escape swallows the hex digits that follow it,
  // and the e of "er" is one. The b after \xFC below needs the same split.
  EXPECT_EQ(german[german.size() - 3],
            "   Ergebnis                      : Au\xDF"
            "er Toleranz    900 links");
  EXPECT_EQ(german.back(),
            "   Konizit\xE4t abnehmen       [mm] =   0.020   rechtes Ende 0.020 mm tiefer "
            "schleifen, \xFC"
            "ber L = 2.000 m");
  // As protocols were written before the next pass was said: they end at the verdict.
  const auto before = Lines(
      FormatProtocol(kExample, kEnglish, Example(), {}, nullptr, SummaryForm::kBeforeNextPass));
  // The older form lacks just the crown to add and the taper to take out, which leaves the verdict
  // as its last line.
  EXPECT_EQ(before.size(), lines.size() - 2);
  EXPECT_EQ(before.back(), summary[6]);
}

// A protocol written before the next pass was said reopens as that form and writes back as
// it was, byte for byte; one written now reopens as now. Neither reads as the other.
TEST(ProtocolWithReadings, OneWrittenBeforeTheNextPassReopensAndWritesBackAsItWas) {
  for (const Language language : kLanguages) {
    for (const SummaryForm form : {SummaryForm::kWithNextPass, SummaryForm::kBeforeNextPass}) {
      const std::string bytes = FormatProtocol(kExample, language, Example(), {}, nullptr, form);
      const auto read = ParseProtocol(bytes);
      ASSERT_TRUE(read) << language;
      EXPECT_EQ(read->summaryForm, form);
      // L, h and M are taken as read, the diameter and ValRK from kExample, so equal bytes vouch
      // for those three values, the readings and the form.
      const ProtocolValues values{read->ValL, read->ValV, kExample.ValR, kExample.ValRK,
                                  read->ValM};
      EXPECT_EQ(FormatProtocol(values, language, read->measurements, {}, nullptr, form), bytes);
    }
    // A next pass that says another figure than the fit's is no protocol Brimtal wrote.
    std::string forged = FormatProtocol(kExample, language, Example());
    // rfind takes the last 0.020 in the protocol. In English that is the one in the words "grind
    // the right end 0.020 mm deeper", so after the edit the words and the figure before them
    // disagree by 0.001.
    const std::size_t at = forged.rfind("0.020");
    ASSERT_NE(at, std::string::npos);
    forged.replace(at, 5, "0.021");
    EXPECT_FALSE(ParseProtocol(forged)) << language;
  }
}

// A tolerance alone adds nothing. With five empty pairs no summary is written, so the 0.01 appears
// nowhere.
TEST(ProtocolWithReadings, WithoutAnyReadingIsTheBlankProtocol) {
  Measurements none;
  none.tolerance = 0.01;
  none.readings.resize(5);
  EXPECT_EQ(FormatProtocol(kExample, kCzech, none), FormatProtocol(kExample, kCzech));
}

// One reading is too few for a fit. The last four lines are then tolerance, deviation, crown and
// verdict: the taper and the next pass are left out, not dashed. The list also holds one pair for
// five points, so a short list has to be accepted.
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
    // Rounded to the three decimals the protocol prints. With the bare depths, such as 0.00001 at
    // 10 mm, the readings parsed back below would not equal these.
    const double onTarget = std::round(p.depth * 1000) / 1000;
    m.readings.push_back({onTarget, onTarget});
  }
  *m.readings[1].left += 0.001;
  const Evaluation e = Evaluate(points, m.readings, m.tolerance, 1000);
  ASSERT_TRUE(e.fit);
  // The two bounds keep the example to the point: a negative taper nearer to zero than -0.0005
  // rounds to zero at three decimals, which printf would show as -0.000.
  ASSERT_LT(e.fit->taper, 0);
  ASSERT_GT(e.fit->taper, -0.0005);
  for (const Language language : kLanguages) {
    const std::string bytes = FormatProtocol(values, language, m);
    ASSERT_TRUE(ParseProtocol(bytes));
    const std::string taper = std::string(TextTable(txRepTaper, language)) + " [mm] =";
    const std::size_t at = bytes.find(taper);
    ASSERT_NE(at, std::string::npos);
    // Ten characters: the number right-aligned in eight, then CR LF. The replacements below are
    // eight wide as well, so they change the number and shift nothing.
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

// Each test of this suite runs once for each language listed in its INSTANTIATE_TEST_SUITE_P.
class ReopenTest : public ::testing::TestWithParam<Language> {};

// Write, read back, write again: the same bytes, in every language.
TEST_P(ReopenTest, GivesBackWhatWasWritten) {
  const Language language = GetParam();
  for (const Measurements& m : {Example(), Measurements{}}) {
    const std::string bytes = FormatProtocol(kExample, language, m);
    const auto read = ParseProtocol(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->language, language);
    EXPECT_EQ(read->ValL, 2.0);
    EXPECT_EQ(read->ValV, 0.1);
    EXPECT_EQ(read->ValM, 300.0);
    // Without readings the protocol is the blank one, which carries no tolerance, so for the empty
    // Measurements only the values and the bytes can be compared.
    if (m.AnyReading()) {
      EXPECT_EQ(read->measurements.readings, m.readings);
      EXPECT_EQ(read->measurements.tolerance, m.tolerance);
    }
    // Here the diameter is computed again from L and h as read, so the values read back must be
    // exact enough to give the same table.
    const ProtocolValues again{read->ValL, read->ValV, CrownDiameter(read->ValL, read->ValV),
                               kExample.ValRK, read->ValM};
    EXPECT_EQ(FormatProtocol(again, read->language, read->measurements), bytes);
  }
}

// A recorded grind's protocol names its roll after the summary, in every language.
GrindRoll ExampleRoll() {
  // The diameters differ by 0.6, the stock removed that the tests expect. The operator's name
  // holds a byte above 0x7F, so the round trips also show that such a byte comes back unchanged.
  return {"W-4711", 812.5, 811.9, "SB-2", "Nov\xE1k"};
}

TEST(ProtocolOfARoll, NamesTheRollItsDiametersAndWhoGroundIt) {
  const auto lines = Lines(FormatProtocol(kExample, kEnglish, Example(), ExampleRoll()));
  const std::vector<std::string> roll(lines.end() - 7, lines.end());
  EXPECT_EQ(roll[0], "");
  EXPECT_EQ(roll[1], "   Roll ID                       : W-4711");
  EXPECT_EQ(roll[2], "   Diameter before          [mm] = 812.500");
  EXPECT_EQ(roll[3], "   Diameter after           [mm] = 811.900");
  EXPECT_EQ(roll[4], "   Stock removed            [mm] =   0.600");
  EXPECT_EQ(roll[5], "   Grinder                       : SB-2");
  EXPECT_EQ(roll[6], "   Operator                      : Nov\xE1k");
  // The summary is as it was, before them.
  const auto plain = Lines(FormatProtocol(kExample, kEnglish, Example()));
  // The protocol without a roll must be a prefix of the one with it: naming a roll only appends
  // its seven lines.
  EXPECT_TRUE(std::equal(plain.begin(), plain.end(), lines.begin()));
  EXPECT_EQ(lines.size(), plain.size() + 7);
  // Without the diameters: dashes, and no stock removed.
  GrindRoll bare = ExampleRoll();
  // One missing diameter is enough to make the stock removed unknown, even though the diameter
  // after is still there.
  bare.diameterBefore.reset();
  const auto dashes = Lines(FormatProtocol(kExample, kCzech, Example(), bare));
  EXPECT_EQ(dashes[dashes.size() - 5],
            "      Pr\xF9m\xECr p\xF8"
            "ed           [mm] =     ---");
  EXPECT_EQ(dashes[dashes.size() - 3],
            "      \xDA"
            "b\xECr                  [mm] =     ---");
  // A control character in a name cannot start a line of its own.
  GrindRoll twoLines = ExampleRoll();
  // CR and LF each become one '?', so the text stays on the operator's line and cannot pass for a
  // verdict.
  twoLines.operatorName = "A\r\nVerdict: Within";
  const auto one = Lines(FormatProtocol(kExample, kGerman, Example(), twoLines));
  EXPECT_EQ(one.back(), "   Bediener                      : A??Verdict: Within");
}

// The roll's lines need both a roll ID and a reading. If either is missing, the diameters, grinder
// and operator are dropped with them and the bytes are those of a protocol without a roll.
TEST(ProtocolOfARoll, WithoutARollIdOrReadingsStaysAsItWas) {
  GrindRoll noId = ExampleRoll();
  noId.rollId.clear();
  for (const Language language : kLanguages) {
    EXPECT_EQ(FormatProtocol(kExample, language, Example(), noId),
              FormatProtocol(kExample, language, Example()));
    EXPECT_EQ(FormatProtocol(kExample, language, {}, ExampleRoll()),
              FormatProtocol(kExample, language));
  }
}

// Write, read back, write again: the same bytes, with the roll, in every language and shape.
TEST_P(ReopenTest, GivesBackTheRollItNames) {
  const Language language = GetParam();
  // Missing diameters and an empty operator must be read back as missing and empty, not as the
  // dashes printed for a diameter.
  GrindRoll noDiameters = ExampleRoll();
  noDiameters.diameterBefore.reset();
  noDiameters.diameterAfter.reset();
  noDiameters.operatorName.clear();
  ProtocolValues cosine = kExample;
  cosine.shape.kind = ShapeKind::kCosine;
  cosine.shape.angle = 60;
  for (const ProtocolValues& values : {kExample, cosine}) {
    for (const GrindRoll& roll : {ExampleRoll(), noDiameters}) {
      const std::string bytes = FormatProtocol(values, language, Example(), roll);
      const auto read = ParseProtocol(bytes);
      ASSERT_TRUE(read) << bytes;
      EXPECT_EQ(read->roll, roll);
      EXPECT_EQ(read->measurements.readings, Example().readings);
      // The shape is passed on as read. Left to its default, the cosine roll would be written
      // again as a roll of kExample's shape.
      ProtocolValues again{read->ValL,   read->ValV, CrownDiameter(read->ValL, read->ValV),
                           values.ValRK, read->ValM, read->shape};
      EXPECT_EQ(FormatProtocol(again, read->language, read->measurements, read->roll), bytes);
    }
  }
  // Without a roll: no roll read.
  const auto plain = ParseProtocol(FormatProtocol(kExample, language, Example()));
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->roll, GrindRoll{});
}

INSTANTIATE_TEST_SUITE_P(Languages, ReopenTest, ::testing::Values(kCzech, kEnglish, kGerman));

// One way to spoil a protocol: a function from the good bytes to the damaged ones, and a name for
// it. The name becomes part of the test's name, so it must be letters, digits or underscores and
// unique within its suite.
struct DamageCase {
  const char* name;
  std::function<std::string(std::string)> damage;
};

// googletest finds this through argument-dependent lookup; without it a failing case would be
// printed as the raw bytes of the struct.
void PrintTo(const DamageCase& c, std::ostream* os) {
  *os << c.name;
}

class NotAProtocolTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(NotAProtocolTest, IsRefused) {
  EXPECT_FALSE(ParseProtocol(GetParam().damage(FormatProtocol(kExample, kEnglish, Example()))));
}

class NotARollTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(NotARollTest, IsRefused) {
  const std::string bytes = FormatProtocol(kExample, kEnglish, Example(), ExampleRoll());
  // The undamaged bytes have to be accepted first, or the refusal after the damage would prove
  // nothing.
  ASSERT_TRUE(ParseProtocol(bytes));
  EXPECT_FALSE(ParseProtocol(GetParam().damage(bytes)));
}

// Replaces the first match only. If the text is not found, find gives npos and replace throws
// std::out_of_range, so a case whose pattern no longer occurs fails instead of passing on
// undamaged bytes.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
  s.replace(s.find(from), from.size(), to);
  return s;
}

// The edited target, verdict and reading keep the length of the text they replace, so they are
// refused for what they say and not for a shifted column. The target at 300 mm is 0.1 * 0.3² =
// 0.009, and the verdict has to follow from 0.040 against 0.005.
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

INSTANTIATE_TEST_SUITE_P(
    Damage, NotARollTest,
    ::testing::Values(
        DamageCase{"EditedStockRemoved",
                   [](std::string s) { return Replace(s, "=   0.600", "=   0.500"); }},
        DamageCase{"DiameterNotInItsField",
                   [](std::string s) { return Replace(s, "= 812.500", "=  812.50"); }},
        DamageCase{"NoRollId", [](std::string s) { return Replace(s, ": W-4711", ": "); }},
        DamageCase{"LineMissing",
                   [](std::string s) {
                     return Replace(s, "   Grinder                       : SB-2\r\n", "");
                   }},
        DamageCase{"LineAfter", [](std::string s) { return s + "   Note: x\r\n"; }},
        DamageCase{"NoBlankBefore",
                   [](std::string s) { return Replace(s, "\r\n\r\n   Roll", "\r\n   Roll"); }},
        DamageCase{
            "OtherLanguagesLabel",
            [](std::string s) { return Replace(s, "   Grinder        ", "   Schleifmaschine"); }},
        DamageCase{"TabInAName", [](std::string s) { return Replace(s, ": SB-2", ": SB\t2"); }}),
    [](const auto& info) { return info.param.name; });

struct ExtensionCase {
  const char* path;
  const char* result;
};

// Only the last dot of the file name counts, so p.a.b loses just .b. A dot in a folder's name, as
// in /srv.d/p, or at the start of the file name, as in /srv/.p, begins no extension, and .csv is
// appended.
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
