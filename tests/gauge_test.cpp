// Gauge profiles, their catalog and the decoding of a gauge's bytes into readings: no
// port, no display.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gauge/gauge_profile.h"
#include "gauge/line_decoder.h"
#include "gauge/profile_catalog.h"
#include "temp_dir.h"

namespace brimtal {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;
using namespace std::string_literals;

// The build names the folder, and a profile's id is its file name without the ending:
// Shipped("plain") reads plain.gauge from here.
const std::string kShipped = BRIMTAL_GAUGE_PROFILES;

GaugeProfile Shipped(const std::string& id) {
  const ProfileParse parse = ParseGaugeProfile(ReadFile(kShipped + "/" + id + ".gauge"), id);
  // A profile that does not parse is reported under its id, but EXPECT lets the test go on, so the
  // caller still gets whatever the parser filled in and its own checks fail beside this one.
  EXPECT_TRUE(parse.ok()) << id;
  return parse.profile;
}

TEST(GaugeProfileTest, TheShippedProfilesSayWhatTheirGaugesDo) {
  const GaugeProfile plain = Shipped("plain");
  EXPECT_EQ(plain.baud, 9600);
  EXPECT_EQ(plain.dataBits, 8);
  EXPECT_EQ(plain.parity, Parity::kNone);
  EXPECT_EQ(plain.stopBits, 1);
  EXPECT_EQ(plain.request, "");
  EXPECT_EQ(plain.lineEnd, "\r");
  const GaugeProfile channel = Shipped("channel-header");
  EXPECT_EQ(channel.baud, 9600);
  // The number is the text of the pattern's second group: from 01A+0000.123 the decoder takes
  // +0000.123 and leaves the header out.
  EXPECT_EQ(channel.valueGroup, 2);
  const GaugeProfile onRequest = Shipped("request-7e2");
  EXPECT_EQ(onRequest.baud, 4800);
  EXPECT_EQ(onRequest.dataBits, 7);
  EXPECT_EQ(onRequest.parity, Parity::kEven);
  EXPECT_EQ(onRequest.stopBits, 2);
  EXPECT_EQ(onRequest.flowControl, FlowControl::kNone);
  EXPECT_EQ(onRequest.request, "?\r");
  EXPECT_EQ(onRequest.name, "7E2 on request, 4800");
}

TEST(GaugeProfileTest, EscapesBecomeBytesAndTheNameFallsBackToTheFile) {
  // The doubled backslashes are for C++; the parser sees \x05 as four characters. The request line
  // has blanks in front, and a blank and a CR behind, which must go before the escapes are turned
  // into bytes. Trimmed afterwards, the line end's own \r\n would be stripped away with them.
  const ProfileParse parse = ParseGaugeProfile(
      "# comment\n\n  request = \\x05R\\t\\\\ \r\nline end = \\r\\n\npattern = ^(.*)$\n", "mine");
  ASSERT_TRUE(parse.ok());
  // The count of 4 pins the bytes down: 0x05, R, a tab and a single backslash, with nothing of the
  // trailing blank or CR.
  EXPECT_EQ(parse.profile.request, std::string("\x05R\t\\", 4));
  EXPECT_EQ(parse.profile.lineEnd, "\r\n");
  EXPECT_EQ(parse.profile.name, "mine");
}

struct BadProfile {
  const char* name;
  const char* text;
  std::vector<ProfileProblem> problems;
};

// GoogleTest finds this overload through the argument's namespace and prints the case by its name;
// without it a failure would show the struct as raw bytes.
void PrintTo(const BadProfile& c, std::ostream* os) {
  *os << c.name;
}

class BadProfileTest : public ::testing::TestWithParam<BadProfile> {};

TEST_P(BadProfileTest, IsRefusedWithTheLineAndTheReason) {
  // Comparing whole lists means that a second, unexpected problem fails the case just as a missing
  // one does.
  EXPECT_EQ(ParseGaugeProfile(GetParam().text, "x").problems, GetParam().problems);
}

// A line that parses without a problem, so that a test can add one fault and be sure that nothing
// else is refused.
constexpr char kPattern[] = "pattern = ^([0-9]+)$\n";

// Values have to be right to their end: 96OO ends in two letters O, and \x0 lacks the second hex
// digit. A group fault is put on the line that chose the group, but pattern_without_groups has no
// such line, so its fault falls on the pattern's line and still names the value group. Parsing
// goes on after a fault, which is why two_faults gives two problems.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadProfileTest,
    ::testing::Values(
        BadProfile{"no_pattern", "baud = 9600\n", {{0, ProfileFault::kMissingPattern, ""}}},
        BadProfile{
            "not_key_value", "pattern = ^(1)$\nbaud 9600\n", {{2, ProfileFault::kNotKeyValue, ""}}},
        BadProfile{"unknown_key",
                   "pattern = ^(1)$\n\nspeed = 9600\n",
                   {{3, ProfileFault::kUnknownKey, "speed"}}},
        BadProfile{"baud_not_a_number",
                   "pattern = ^(1)$\nbaud = 96OO\n",
                   {{2, ProfileFault::kBadValue, "baud"}}},
        BadProfile{"data_bits_out_of_range",
                   "data bits = 9\npattern = ^(1)$\n",
                   {{1, ProfileFault::kBadValue, "data bits"}}},
        BadProfile{"parity_unknown",
                   "parity = uneven\npattern = ^(1)$\n",
                   {{1, ProfileFault::kBadValue, "parity"}}},
        BadProfile{"stop_bits_three",
                   "stop bits = 3\npattern = ^(1)$\n",
                   {{1, ProfileFault::kBadValue, "stop bits"}}},
        BadProfile{"bad_escape",
                   "request = \\q\npattern = ^(1)$\n",
                   {{1, ProfileFault::kBadValue, "request"}}},
        BadProfile{"cut_hex_escape",
                   "line end = \\x0\npattern = ^(1)$\n",
                   {{1, ProfileFault::kBadValue, "line end"}}},
        BadProfile{"pattern_does_not_compile",
                   "pattern = ^([0-9]+$\n",
                   {{1, ProfileFault::kBadPattern, "pattern"}}},
        BadProfile{"error_pattern_does_not_compile",
                   "error = [E\npattern = ^(1)$\n",
                   {{1, ProfileFault::kBadPattern, "error"}}},
        BadProfile{"value_group_beyond_the_pattern",
                   "pattern = ^([0-9]+)$\nvalue group = 2\n",
                   {{2, ProfileFault::kBadGroup, "value group"}}},
        BadProfile{"unit_group_beyond_the_pattern",
                   "pattern = ^([0-9]+)$\nunit group = 2\n",
                   {{2, ProfileFault::kBadGroup, "unit group"}}},
        BadProfile{"pattern_without_groups",
                   "pattern = ^[0-9]+$\n",
                   {{1, ProfileFault::kBadGroup, "value group"}}},
        BadProfile{
            "two_faults",
            "baud = fast\nflow control = maybe\npattern = ^([0-9]+)$\n",
            {{1, ProfileFault::kBadValue, "baud"}, {2, ProfileFault::kBadValue, "flow control"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GaugeProfileTest, APatternLongerThanAnyGaugeNeedsIsRefused) {
  // The two lengths bracket the limit: with the four characters around the digits this pattern has
  // 204 and is refused, while the one with 190 digits has 194 and is accepted.
  const std::string pattern = "^(" + std::string(200, '1') + ")$";
  EXPECT_EQ(ParseGaugeProfile("pattern = " + pattern + "\n", "x").problems,
            (std::vector<ProfileProblem>{{1, ProfileFault::kBadPattern, "pattern"}}));
  EXPECT_TRUE(ParseGaugeProfile("pattern = ^(" + std::string(190, '1') + ")$\n", "x").ok());
}

// A count of repetitions larger than any line, or a back-reference to a group no profile
// names, is a typo; the regular expression engine would overflow on a long one and build a
// state per repetition for a large count.
TEST(GaugeProfileTest, ARepeatBeyondAnyLineIsRefused) {
  // A count is checked wherever it stands: alone, as in {1001}, or as the upper bound behind a
  // small lower one, as in {2,1001}. The last two patterns do the same for the number of a
  // back-reference.
  for (const char* pattern :
       {"^([0-9]{8888888888888888888})$", "^([0-9]{1,99999999999999999999})$", "^([0-9]{1001})$",
        "^([0-9]{2,1001})$", "^(1)\\888888888888888888888$", "^(1)\\100$"}) {
    EXPECT_EQ(ParseGaugeProfile(std::string("pattern = ") + pattern + "\n", "x").problems,
              (std::vector<ProfileProblem>{{1, ProfileFault::kBadPattern, "pattern"}}))
        << pattern;
  }
  // The largest count that is accepted, one below the refused 1001.
  EXPECT_TRUE(ParseGaugeProfile("pattern = ^([0-9]{1,1000})$\n", "x").ok());
  // The escaped brace is a character to match, so the 99999 after it is no count; a check that
  // only looked for a brace and digits would refuse this pattern wrongly.
  EXPECT_TRUE(ParseGaugeProfile("pattern = ^([0-9])\\{99999}$\n", "x").ok());
  EXPECT_TRUE(ParseGaugeProfile("pattern = ^([+-][0-9]{1,4}\\.[0-9]{3})$\n", "x").ok());
}

// A repetition of something that repeats or has alternatives backtracks exponentially on
// a line that almost matches: refused, so no profile can freeze the program. Optional
// groups and lazy quantifiers, as the shipped profiles use them, stay.
TEST(GaugeProfileTest, ANestedRepetitionIsRefused) {
  // On a line of n letters a followed by an x, ^(a+)+$ can split the letters in 2^(n-1) ways, over
  // 500 million for 30. The list also has quantifiers stacked without a group, as in a+{2}, and a
  // small fixed count around a repetition, as in (a*){2}. With [] and [^] read as classes that
  // close at once, as ECMAScript reads them, the last two patterns hold a + inside a starred group
  // as well.
  for (const char* pattern :
       {"^([+-]?*W[p1-9]+)", "^(a+)+$", "^((a)*)*$", "^(a|ab)*$", "^(x(a|b))+$", "^(a*){2}$",
        "^(a?){3,}$", "^(a+)+?$", "^([0-9]+\\.?)*$", "^(a)+*$", "^(a*?)+$", "^a*??$",
        "^(u{1,30}{1,30})$", "^(a+{2})$", "^(a*?{2,})$", "^(a{2}{3})$", "^(0+[]9+)*$",
        "^([^]a+)*$"}) {
    EXPECT_EQ(ParseGaugeProfile(std::string("pattern = ") + pattern + "\n", "x").problems,
              (std::vector<ProfileProblem>{{1, ProfileFault::kBadPattern, "pattern"}}))
        << pattern;
  }
  // Each of these looks close to a refused one. A repetition inside an optional group stays, since
  // the group is taken once at most; the ? after + or {2} makes it lazy and is no second
  // repetition; * and + inside a class, and an escaped parenthesis, are plain characters; and
  // (?:ab)+ repeats a group in which nothing repeats.
  for (const char* pattern :
       {"^([+-]?[0-9]+(\\.[0-9]+)?)( ?([A-Za-z\"]+))?$", "^[Ee]([Rr][Rr])?[ -]?[0-9]*$",
        "^[+-]?(OL|OVER)$", "^(a+?)$", "^((?:ab)+)$", "^([0-9]{2})A([+-][0-9]{1,4})$", "^([*+]+)$",
        "^(\\(+)$", "^(a{2}?)$", "^([0-9]{1,3}[.]{1}[0-9]{3})$"}) {
    EXPECT_TRUE(ParseGaugeProfile(std::string("pattern = ") + pattern + "\n", "x").ok()) << pattern;
  }
}

// The matcher does not backtrack, and a back-reference cannot be matched without it; no
// gauge's line repeats a part of itself.
TEST(GaugeProfileTest, ABackReferenceIsRefused) {
  // These groups exist and their numbers are small, so unlike \100 above, it is the back-reference
  // itself that is refused and not the size of its number.
  for (const char* pattern : {"^([0-9])\\1$", "^(a)(b)\\2$", "^([+-])[0-9]+\\1$"}) {
    EXPECT_EQ(ParseGaugeProfile(std::string("pattern = ") + pattern + "\n", "x").problems,
              (std::vector<ProfileProblem>{{1, ProfileFault::kBadPattern, "pattern"}}))
        << pattern;
  }
}

TEST(GaugeProfileTest, AFileTooLargeIsNoProfile) {
  // The pattern line is good and the rest is one long comment, so the size is the only possible
  // fault. The text is over the limit by the 21 bytes of the pattern line.
  const std::string huge = std::string(kPattern) + std::string(kLargestProfile, '#');
  EXPECT_EQ(ParseGaugeProfile(huge, "x").problems,
            (std::vector<ProfileProblem>{{0, ProfileFault::kTooLarge, ""}}));
}

// The part of a GaugeLine that the tables compare: why it was refused, the number as the gauge
// wrote it, and whether it is in inches. A refused line must have an empty valueText, so no number
// can slip through beside a refusal.
struct Expected {
  GaugeRefusal refusal;
  std::string valueText;
  // The default lets a case that is not in inches leave this out.
  bool inches = false;
};

// The bytes of one transmission, the id of the shipped profile that decodes them, and the lines
// that must come out, in order. The bytes are a std::string and not a char pointer because one
// case has a NUL in the middle.
struct DecodeCase {
  const char* name;
  const char* profile;
  std::string bytes;
  std::vector<Expected> lines;
};

void PrintTo(const DecodeCase& c, std::ostream* os) {
  *os << c.name;
}

class DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

// Keeps the order and the number of the lines, so a line too many, such as a blank one let
// through, fails the comparison as a wrong value does.
std::vector<Expected> Outcomes(const std::vector<GaugeLine>& lines) {
  std::vector<Expected> outcomes;
  for (const GaugeLine& line : lines) {
    outcomes.push_back({line.refusal, line.valueText, line.inches});
  }
  return outcomes;
}

// EXPECT_EQ on the vectors needs this; it is found through the namespace of Expected, so it has to
// stay beside the type.
bool operator==(const Expected& a, const Expected& b) {
  return a.refusal == b.refusal && a.valueText == b.valueText && a.inches == b.inches;
}

// The refusal is printed as the number of its enumerator, which has to be looked up in
// GaugeRefusal when a case fails.
void PrintTo(const Expected& e, std::ostream* os) {
  *os << "{" << static_cast<int>(e.refusal) << ", \"" << e.valueText << "\""
      << (e.inches ? ", inches" : "") << "}";
}

TEST_P(DecodeTest, AllAtOnce) {
  GaugeLineDecoder decoder(Shipped(GetParam().profile));
  EXPECT_EQ(Outcomes(decoder.Feed(GetParam().bytes)), GetParam().lines);
  // Nothing may be left over, not even the LF that follows the last CR when the profile's line end
  // is the CR alone.
  EXPECT_FALSE(decoder.LineBegun());
}

// A serial port hands over bytes in pieces of any size, so the result must not depend on how they
// are divided. The decoder keeps the unfinished line between calls of Feed, and one decoder has to
// serve the whole case.
TEST_P(DecodeTest, AByteAtATime) {
  GaugeLineDecoder decoder(Shipped(GetParam().profile));
  std::vector<GaugeLine> lines;
  for (char c : GetParam().bytes) {
    for (GaugeLine& line : decoder.Feed(std::string(1, c))) lines.push_back(std::move(line));
  }
  EXPECT_EQ(Outcomes(lines), GetParam().lines);
}

// No refusal means that the line is a reading, hence the other name in the tables.
constexpr GaugeRefusal kRead = GaugeRefusal::kNone;
constexpr GaugeRefusal kNoMatch = GaugeRefusal::kNoMatch;
constexpr GaugeRefusal kOtherUnit = GaugeRefusal::kOtherUnit;
constexpr GaugeRefusal kErrorCode = GaugeRefusal::kErrorCode;
constexpr GaugeRefusal kNoise = GaugeRefusal::kNoise;

// The plain profile ends a line at CR, so in plain_cr_lf_twice each LF arrives at the head of the
// next line and must vanish: two readings, no blank line between or after them. An error status
// wins over a number that looks good, as in 01E+9999.999. Noise spoils its own line only: after
// \xfe\xfe and a CR, +0.2 is read. The s suffix on noise_bytes keeps the literal from ending at
// its NUL.
INSTANTIATE_TEST_SUITE_P(
    Lines, DecodeTest,
    ::testing::Values(
        DecodeCase{"plain_cr", "plain", "+0.123\r", {{kRead, "+0.123"}}},
        DecodeCase{"plain_cr_lf_twice",
                   "plain",
                   "-12.3456\r\n0.5\r\n",
                   {{kRead, "-12.3456"}, {kRead, "0.5"}}},
        DecodeCase{"plain_with_mm", "plain", "0.120 mm\r", {{kRead, "0.120"}}},
        // A gauge switched to inches says so; any other unit is no reading.
        DecodeCase{"plain_inch", "plain", "+0.0049 in\r", {{kRead, "+0.0049", true}}},
        DecodeCase{"plain_inch_mark", "plain", "+0.0049\"\r", {{kRead, "+0.0049", true}}},
        DecodeCase{"plain_inch_word", "plain", "-0.0125 INCH\r", {{kRead, "-0.0125", true}}},
        DecodeCase{"plain_micrometres", "plain", "+4.9 um\r", {{kOtherUnit, ""}}},
        DecodeCase{"plain_feet", "plain", "0.001 ft\r", {{kOtherUnit, ""}}},
        DecodeCase{"plain_error", "plain", "E-01\r", {{kErrorCode, ""}}},
        DecodeCase{"plain_over_range", "plain", "-OL\r", {{kErrorCode, ""}}},
        DecodeCase{"plain_words", "plain", "hello\r", {{kNoMatch, ""}}},
        DecodeCase{"plain_exponent", "plain", "1e3\r", {{kNoMatch, ""}}},
        DecodeCase{"plain_two_points", "plain", "1.2.3\r", {{kNoMatch, ""}}},
        DecodeCase{"noise_bytes", "plain", "\x13\xff\x00+0.1\r"s, {{kNoise, ""}}},
        DecodeCase{"noise_then_good", "plain", "\xfe\xfe\r+0.2\r", {{kNoise, ""}, {kRead, "+0.2"}}},
        DecodeCase{"blank_lines_pass", "plain", "\r\n \r\n+0.3\r\n", {{kRead, "+0.3"}}},
        DecodeCase{"channel", "channel-header", "01A+0000.123\r", {{kRead, "+0000.123"}}},
        DecodeCase{"channel_negative",
                   "channel-header",
                   "07A-0012.346\r12A+0000.001\r",
                   {{kRead, "-0012.346"}, {kRead, "+0000.001"}}},
        DecodeCase{"channel_error_status", "channel-header", "01E+9999.999\r", {{kErrorCode, ""}}},
        DecodeCase{"channel_over_range", "channel-header", "03O+9999.999\r", {{kErrorCode, ""}}},
        DecodeCase{"channel_unsigned", "channel-header", "01A0000.123\r", {{kNoMatch, ""}}},
        DecodeCase{"channel_plain_number", "channel-header", "+0.123\r", {{kNoMatch, ""}}},
        DecodeCase{"request_answer", "request-7e2", "+0.123\r", {{kRead, "+0.123"}}},
        DecodeCase{"request_unsigned", "request-7e2", "0.123\r", {{kNoMatch, ""}}},
        DecodeCase{"request_error", "request-7e2", "E2\r", {{kErrorCode, ""}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Adjacent repetitions of the same characters: a backtracking matcher tries every way of
// sharing a line of 80 between them (C(87, 7) for eight) before it gives up, or before it
// finds the way that leaves 30 digits to the end, and would hold the program for hours.
// These finish at once; were they to backtrack, the test would run into its time limit.
TEST(GaugeLineDecoderTest, ALineNearAStarredPatternIsDecodedWithoutBacktracking) {
  const std::string stars = "[0-9]*[0-9]*[0-9]*[0-9]*[0-9]*[0-9]*[0-9]*[0-9]*";
  struct Case {
    std::string pattern, error, line;
    Expected expected;
  };
  // Both expressions of a profile get the hard lines. The first two cases strain the pattern, once
  // without a match and once with the last 30 of 80 digits as the value; the other three strain
  // the error expression, which misses, hits, and misses a line that is then read in full. The
  // lines are 80 long and must not be refused as too long.
  for (const Case& c : std::vector<Case>{
           {"^(" + stars + ")$", "^E$", std::string(79, '1') + "x", {kNoMatch, ""}},
           {"^" + stars + "([0-9]{30})$",
            "^E$",
            std::string(80, '2'),
            {kRead, std::string(30, '2')}},
           {"^([0-9]+)$", stars + "x", std::string(79, '3') + "y", {kNoMatch, ""}},
           {"^([0-9]+)$", stars + "x", std::string(79, '4') + "x", {kErrorCode, ""}},
           {"^([0-9]+)$", stars + "x", std::string(80, '5'), {kRead, std::string(80, '5')}}}) {
    const ProfileParse parse = ParseGaugeProfile(
        "pattern = " + c.pattern + "\nerror = " + c.error + "\nvalue group = 1\n", "x");
    ASSERT_TRUE(parse.ok()) << c.pattern;
    GaugeLineDecoder decoder(parse.profile);
    EXPECT_EQ(Outcomes(decoder.Feed(c.line + "\r")), std::vector<Expected>{c.expected})
        << c.pattern << " / " << c.error;
  }
}

TEST(GaugeLineDecoderTest, HalfALineThenAPauseIsCutAndItsRestIsNoReading) {
  GaugeLineDecoder decoder(Shipped("plain"));
  EXPECT_TRUE(decoder.Feed("+0.1").empty());
  EXPECT_TRUE(decoder.LineBegun());
  // Cut hands the unfinished line over as refused, with the text that had come so far, and the
  // caller decides when the pause was long enough.
  const std::optional<GaugeLine> cut = decoder.Cut();
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->refusal, GaugeRefusal::kCut);
  EXPECT_EQ(cut->shown, "+0.1");
  // No line is begun any more, yet the decoder remembers that it has to drop bytes up to the next
  // line end.
  EXPECT_FALSE(decoder.LineBegun());
  // The rest, up to the line's end, is the cut line's tail: no line at all. The line after
  // it is a line again.
  EXPECT_EQ(Outcomes(decoder.Feed("23 in\r")), std::vector<Expected>{});
  // The refusal is the proof wanted here: the bytes were judged as a line of their own and not
  // swallowed with the tail.
  EXPECT_EQ(Outcomes(decoder.Feed(".23\r")), (std::vector<Expected>{{kNoMatch, ""}}));
}

// "+0.0", a pause, "07": the operator's +0.007 must never become 7 mm, in whatever pieces
// the tail comes, and whether its line end is one byte or two.
TEST(GaugeLineDecoderTest, TheTailOfACutLineIsNeverAReading) {
  // The line end is spelled as in a profile, with its backslashes, and is turned into bytes by the
  // parser; the pieces of the tail are real bytes, each given to Feed on its own.
  struct Case {
    const char* lineEnd;
    std::vector<std::string> tail;
    std::string next;
  };
  // With CR as the line end, the LF after 07 must not count as a line. With CR LF, the tail ends
  // only at the LF, even when that comes in the next piece; ending it at the CR would leave a
  // stray LF in front of +0.5.
  for (const Case& c : std::vector<Case>{{"\\r", {"07\r\n"}, "+0.5\r\n"},
                                         {"\\r", {"0", "7", "\r"}, "+0.5\r"},
                                         {"\\r\\n", {"07\r", "\n"}, "+0.5\r\n"},
                                         {"\\r\\n", {"07\r\n"}, "+0.5\r\n"}}) {
    // This pattern would match 07 as a number, so a tail that got through would show up as a
    // reading and not hide behind a refusal.
    const ProfileParse parse =
        ParseGaugeProfile("line end = "s + c.lineEnd + "\npattern = ^([+-]?[0-9.]+)$\n", "x");
    ASSERT_TRUE(parse.ok());
    GaugeLineDecoder decoder(parse.profile);
    EXPECT_TRUE(decoder.Feed("+0.0").empty());
    ASSERT_TRUE(decoder.Cut());
    std::vector<GaugeLine> lines;
    for (const std::string& piece : c.tail) {
      for (GaugeLine& line : decoder.Feed(piece)) lines.push_back(std::move(line));
    }
    EXPECT_EQ(Outcomes(lines), std::vector<Expected>{}) << c.lineEnd;
    EXPECT_EQ(Outcomes(decoder.Feed(c.next)), (std::vector<Expected>{{kRead, "+0.5"}}))
        << c.lineEnd;
  }
}

// The pause is measured from the last byte that came, whatever the timer or the window
// do meanwhile: a read that brings nothing does not shorten it.
TEST(GaugeLineDecoderTest, APauseLongerThanTheTimeoutCutsTheLineWhenTheNextBytesCome) {
  using std::chrono::milliseconds;
  GaugeLineDecoder decoder(Shipped("plain"));  // a line timeout of 200 ms
  EXPECT_TRUE(decoder.Feed("+0.0", milliseconds(1000)).empty());
  // An empty read at 1150 must leave the time of the last byte at 1000. Otherwise the next bytes,
  // at 1300, would seem to follow a pause of 150 ms and the line would be joined to +0.007.
  EXPECT_TRUE(decoder.Feed("", milliseconds(1150)).empty());
  // One call gives both lines: the pause of 300 ms first cuts +0.0, then 07 is dropped up to its
  // CR, and +0.5 is read.
  const std::vector<GaugeLine> lines = decoder.Feed("07\r+0.5\r", milliseconds(1300));
  EXPECT_EQ(Outcomes(lines), (std::vector<Expected>{{GaugeRefusal::kCut, ""}, {kRead, "+0.5"}}));
  // Just short of the timeout the line is whole.
  EXPECT_TRUE(decoder.Feed("+0.0", milliseconds(2000)).empty());
  // 199 ms after the last byte, one less than the timeout, the halves still belong together.
  EXPECT_EQ(Outcomes(decoder.Feed("07\r", milliseconds(2199))),
            (std::vector<Expected>{{kRead, "+0.007"}}));
}

// The LF left behind a finished line must not look like the start of a new one, or the pause after
// each reading would report a cut line.
TEST(GaugeLineDecoderTest, TheLfOfACrLfIsNoLineWhenCut) {
  GaugeLineDecoder decoder(Shipped("plain"));
  EXPECT_EQ(decoder.Feed("+0.1\r\n").size(), 1u);
  EXPECT_FALSE(decoder.LineBegun());
  EXPECT_EQ(decoder.Cut(), std::nullopt);
}

TEST(GaugeLineDecoderTest, ALineThatNeverEndsIsNoise) {
  GaugeLineDecoder decoder(Shipped("plain"));
  // One byte over the limit is enough for the refusal, without waiting for a line end that may
  // never come; this also bounds what the decoder has to hold.
  const std::vector<GaugeLine> lines = decoder.Feed(std::string(kLongestGaugeLine + 1, '1'));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].refusal, GaugeRefusal::kNoise);
  // Its rest, up to its end, is still that line; the next is a line again.
  EXPECT_EQ(Outcomes(decoder.Feed("+0.5\r+0.6\r")), (std::vector<Expected>{{kRead, "+0.6"}}));
}

TEST(GaugeLineDecoderTest, ATwoByteLineEndSplitAcrossChunks) {
  ProfileParse parse = ParseGaugeProfile("line end = \\r\\n\npattern = ^([0-9.]+)$\n", "x");
  ASSERT_TRUE(parse.ok());
  GaugeLineDecoder decoder(parse.profile);
  // The CR alone ends nothing here: the decoder has to hold it until the next byte shows whether
  // the line end is complete.
  EXPECT_TRUE(decoder.Feed("1.5\r").empty());
  EXPECT_EQ(Outcomes(decoder.Feed("\n2.5\r\n")),
            (std::vector<Expected>{{kRead, "1.5"}, {kRead, "2.5"}}));
}

TEST(GaugeLineDecoderTest, NoiseIsShownAsItsBytes) {
  GaugeLineDecoder decoder(Shipped("plain"));
  // Printable characters stay as they are, and the others become \x with two upper-case hex
  // digits, so the operator can read what came.
  const std::vector<GaugeLine> lines = decoder.Feed("A\x01\xff\r");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].shown, "A\\x01\\xFF");
}

// Folders are read in the order given and a later one replaces a profile with the same id. A
// folder that does not exist is passed over, as are files with another ending and a directory that
// is named like a profile. A broken profile stays in the list with its problems, so that it can be
// shown with its reason.
TEST(GaugeCatalogTest, TheShopsProfilesJoinAndOverrideTheShippedOnes) {
  TempDir shop;
  WriteFile(shop / "plain.gauge", "name = Our plain gauge\npattern = ^([0-9.]+)$\n");
  WriteFile(shop / "broken.gauge", "pattern = ^(\n");
  WriteFile(shop / "notes.txt", "pattern = ^(1)$\n");
  std::filesystem::create_directory(shop.path() / "folder.gauge");
  const std::vector<CatalogProfile> profiles =
      LoadGaugeProfiles({kShipped, shop / "missing", shop.path().string()});
  std::vector<std::string> ids;
  for (const CatalogProfile& p : profiles) ids.push_back(p.id);
  // The list is sorted by id across the folders; the indexes used below rely on this order.
  EXPECT_EQ(ids, (std::vector<std::string>{"broken", "channel-header", "plain", "request-7e2"}));
  EXPECT_FALSE(profiles[0].parse.ok());
  EXPECT_EQ(profiles[0].parse.problems[0].line, 1);
  EXPECT_EQ(profiles[2].parse.profile.name, "Our plain gauge");
  // The path goes with the profile that won, so it points to the shop's file.
  EXPECT_EQ(profiles[2].path, shop / "plain.gauge");
  EXPECT_TRUE(profiles[3].parse.ok());
}

}  // namespace
}  // namespace brimtal
