// The session's part in a gauge on a serial port, without a port or a window: where each
// line goes, why one is refused, which profiles there are, and what is kept.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gauge/line_decoder.h"
#include "geometry/length_units.h"
#include "session/session.h"
#include "settings_bytes.h"
#include "temp_dir.h"
#include "texts/cp1250.h"
#include "texts/text_table.h"

namespace brimtal {
namespace {

using testing::ReadFile;
using testing::SettingsBytes;
using testing::TempDir;
using testing::WriteFile;

// Builds a line the decoder accepted: no refusal, the same text as the value and as what the gauge
// showed. The inch mark is left out, so it takes its default and the figure counts as millimetres.
GaugeLine Reading(const std::string& value) {
  return {GaugeRefusal::kNone, value, value};
}

class SessionGaugeTest : public ::testing::Test {
 protected:
  // English; L 2, S 100, h 0.1, M 300: points 0, 300, 600, 900, 1000.
  void StartWithExample() {
    // Written before Start, and under the stem the session was given, because Start takes its
    // settings, the language among them, from there.
    WriteFile(dir / "brimtal.CFG", SettingsBytes(1, "old.txt"));
    session.Start();
    for (auto [row, text] : {std::pair{kRowL, "2"}, {kRowS, "100"}, {kRowV, "0.1"}, {kRowM, "300"}})
      ASSERT_EQ(session.Inputs().LeaveRow(row, text).validation.outcome, kAccepted);
    // The step of 300 does not divide 1000, so the last point lies only 100 past 900. Five points
    // with a left and a right side give the ten cells the tests below count on.
    ASSERT_EQ(session.Inputs().points().size(), 5u);
  }

  // Declared before the session, so the folder exists when the session gets its path and is
  // removed only after the session is gone.
  TempDir dir;
  Session session{dir / "brimtal"};
};

// The count passed is the number of rows, so with 2 the valid rows are 0 and 1. The walk goes 0
// left, 0 right, 1 left, 1 right and then ends in nullopt.
TEST(ReadingCellsTest, LeftRightThenTheNextRowAndNothingAfterTheLast) {
  const ReadingCell first{0, Side::kLeft};
  EXPECT_EQ(NextReadingCell(first, 2), (ReadingCell{0, Side::kRight}));
  EXPECT_EQ(NextReadingCell({0, Side::kRight}, 2), (ReadingCell{1, Side::kLeft}));
  EXPECT_EQ(NextReadingCell({1, Side::kLeft}, 2), (ReadingCell{1, Side::kRight}));
  EXPECT_EQ(NextReadingCell({1, Side::kRight}, 2), std::nullopt);
  // A row already past the end has no next cell either, not even its own right side.
  EXPECT_EQ(NextReadingCell({2, Side::kLeft}, 2), std::nullopt);
}

TEST_F(SessionGaugeTest, AReadingFillsItsCellAndSaysWhereTheNextGoes) {
  StartWithExample();
  std::optional<ReadingCell> cell = ReadingCell{0, Side::kLeft};
  // Ten values for five points, left before right: value 2k goes to the left of row k and value 2k
  // + 1 to its right. "+0000.012" has index 2 and so must land at row 1, left.
  const char* values[] = {"+0.001", "-0.001", "+0000.012", "0.008", "0.036",
                          "0.030",  "0.121",  "0.080",     "0.100", "+0.1"};
  for (const char* value : values) {
    // Guards the dereference below, and fails if the walk ends before all ten values are placed.
    ASSERT_TRUE(cell);
    const GaugeReading reading = session.Measuring().TakeGaugeReading(cell, Reading(value));
    ASSERT_TRUE(reading.taken) << value;
    EXPECT_EQ(reading.cell, *cell);
    EXPECT_EQ(reading.message, "");
    // Each reading is sent to the cell the one before it named, so a wrong step anywhere puts the
    // later values in the wrong rows.
    cell = reading.next;
  }
  EXPECT_EQ(cell, std::nullopt);  // past the last: Calculate
  EXPECT_EQ(session.Measuring().measurements().readings[0].right, -0.001);
  EXPECT_EQ(session.Measuring().measurements().readings[1].left, 0.012);
  EXPECT_EQ(session.Measuring().measurements().readings[4].right, 0.1);
  // The table's text is formatted anew from the number: the plus sign and padding zeros of
  // "+0000.012" are gone.
  EXPECT_EQ(session.Measuring().Row(1).readingText[0], "0.012");
}

struct Refused {
  const char* name;
  GaugeRefusal refusal;
  // The line as quoted to the operator; it ends the expected message.
  const char* shown;
  const char* message;
};

// GoogleTest finds this by the argument's type, so it must stay in the type's namespace. Without
// it a failure would print the struct's raw bytes.
void PrintTo(const Refused& c, std::ostream* os) {
  *os << c.name;
}

class SessionGaugeRefusalTest : public SessionGaugeTest,
                                public ::testing::WithParamInterface<Refused> {};

TEST_P(SessionGaugeRefusalTest, LeavesTheCellAsItWasAndSaysWhy) {
  StartWithExample();
  // A known value goes in first. An empty cell could not show whether a refused line leaves the
  // old reading alone or wipes it.
  ASSERT_TRUE(session.Measuring().EnterReading(0, Side::kLeft, "0.005").accepted);
  const GaugeReading reading = session.Measuring().TakeGaugeReading(
      ReadingCell{0, Side::kLeft}, {GetParam().refusal, "", GetParam().shown});
  EXPECT_FALSE(reading.taken);
  EXPECT_EQ(reading.message, GetParam().message);
  EXPECT_EQ(session.Measuring().measurements().readings[0].left, 0.005);
  // Unlike a refused typed text, a refused gauge line does not count as a wrong value on show, so
  // documents can still be made.
  EXPECT_TRUE(session.Docs().EverythingShownAccepted());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SessionGaugeRefusalTest,
    ::testing::Values(
        Refused{"no_match", GaugeRefusal::kNoMatch, "hello",
                "Gauge reading refused: the line does not match the profile: hello"},
        Refused{"other_unit", GaugeRefusal::kOtherUnit, "+4.9 um",
                "Gauge reading refused: the unit is neither mm nor inch: +4.9 um"},
        Refused{"error_code", GaugeRefusal::kErrorCode, "01E+9999.999",
                "Gauge reading refused: the gauge's error or over-range code: 01E+9999.999"},
        Refused{"cut", GaugeRefusal::kCut, "+0.1",
                "Gauge reading refused: the line was cut short by a pause: +0.1"},
        Refused{"noise", GaugeRefusal::kNoise, "\\x13\\xFF",
                "Gauge reading refused: noise on the line: \\x13\\xFF"},
        Refused{"late", GaugeRefusal::kLate, "+0.011",
                "Gauge reading refused: it came after the wait was over: read again: +0.011"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SessionGaugeTest, WithoutACurrentCellAReadingGoesNowhere) {
  StartWithExample();
  // Two ways to have no cell: none chosen at all, and row 5, which is one past the last of the
  // five rows 0 to 4. Both must give the same message.
  for (std::optional<ReadingCell> cell :
       {std::optional<ReadingCell>(), std::optional<ReadingCell>(ReadingCell{5, Side::kLeft})}) {
    const GaugeReading reading = session.Measuring().TakeGaugeReading(cell, Reading("0.002"));
    EXPECT_FALSE(reading.taken);
    EXPECT_EQ(reading.message, "Gauge reading refused: no cell is chosen for it: 0.002");
  }
  EXPECT_FALSE(session.Measuring().measurements().AnyReading());
}

TEST_F(SessionGaugeTest, AReadingOverARefusedTypedTextClearsTheRefusal) {
  StartWithExample();
  // Sets up the state to be cleared: a refused typed text stays on show and blocks the documents
  // until something valid takes its place.
  ASSERT_FALSE(session.Measuring().EnterReading(0, Side::kLeft, "abc").accepted);
  ASSERT_FALSE(session.Docs().EverythingShownAccepted());
  EXPECT_TRUE(
      session.Measuring().TakeGaugeReading(ReadingCell{0, Side::kLeft}, Reading("0.003")).taken);
  EXPECT_TRUE(session.Docs().EverythingShownAccepted());
}

TEST_F(SessionGaugeTest, StatesAreSaidInTheWindowsLanguage) {
  StartWithExample();
  EXPECT_EQ(session.Gauges().StatusText(GaugeState::kNone, "/dev/ttyUSB0", "plain"), "");
  // The port by its name, without its folder; the profile in use by its id.
  EXPECT_EQ(session.Gauges().StatusText(GaugeState::kGone, "/dev/ttyUSB0", "plain"),
            "Gauge ttyUSB0 (plain): gone: unplugged, waiting for it to return");
  EXPECT_EQ(session.Gauges().StatusText(GaugeState::kBusy, "COM3", "request-7e2"),
            "Gauge COM3 (request-7e2): the port is busy: another program holds it");
  // The literal stands for \\.\COM10, the Windows device form of the name; only the part after the
  // last backslash is shown.
  EXPECT_EQ(session.Gauges().StatusText(GaugeState::kConnected, "\\\\.\\COM10", "plain"),
            "Gauge COM10 (plain): connected");
  ASSERT_TRUE(session.ChooseLanguage(kCzech));
  // Windows-1250: "Měřidlo COM3 (plain): připojeno".
  EXPECT_EQ(session.Gauges().StatusText(GaugeState::kConnected, "COM3", "plain"),
            "M\xec\xf8idlo COM3 (plain): p\xf8ipojeno");
  ASSERT_TRUE(session.ChooseLanguage(kGerman));
  EXPECT_EQ(session.Gauges().StatusText(GaugeState::kConnected, "/dev/ttyS0", "plain"),
            "Messger\xe4t ttyS0 (plain): verbunden");
}

// A profile that is not there says so once, and where it was looked for, in each language.
TEST_F(SessionGaugeTest, AMissingProfileNamesTheFoldersLookedIn) {
  StartWithExample();
  const std::vector<std::string> folders = session.Gauges().ProfileFolders();
  ASSERT_EQ(folders.size(), 3u);
  // The order matters: the message lists the folders as ProfileFolders returns them, parted by ";
  // ".
  const std::string where = folders[0] + "; " + folders[1] + "; " + folders[2];
  for (auto [language, expected] :
       {std::pair<Language, std::string>{kEnglish,
                                         "gone.gauge: no such file; looked for in: " + where},
        {kCzech, "gone.gauge: soubor nenalezen; hledáno v: " + where},
        {kGerman, "gone.gauge: Datei nicht gefunden; gesucht in: " + where}}) {
    session.ChooseLanguage(language);
    // Checked by the language now in force, since the first case asks for English, which is
    // already set.
    ASSERT_EQ(session.language(), language);
    const GaugeProfileChoice gone = session.Gauges().ProfileById("gone");
    EXPECT_FALSE(gone.profile);
    // The expected text is written in UTF-8 here, while the session speaks Windows-1250, so it is
    // converted before comparing.
    EXPECT_EQ(gone.problem, Utf8ToCp1250(expected));
    // Said once, by the state; the reason does not say it again.
    EXPECT_EQ(gone.problem.find(TextTable(txGaugeNoProfile, language)), std::string::npos);
  }
}

// A profile's name that stands for no file to read is named for what it is, with its
// path, in the window's language; "no such file" would send the shop looking for a file.
struct UnusableProfile {
  const char* name;
  // Puts the unusable thing at the path it is given, where nothing exists yet.
  std::function<void(const std::string& path)> make;
  Language language;
  const char* what;  // UTF-8, after the path
  // Set for a case that works only if the system enforces file modes; the cases that leave it out
  // run everywhere they are compiled.
  bool needsPermissionBits = false;
};

void PrintTo(const UnusableProfile& c, std::ostream* os) {
  *os << c.name;
}

class UnusableProfileTest : public SessionGaugeTest,
                            public ::testing::WithParamInterface<UnusableProfile> {};

TEST_P(UnusableProfileTest, IsNamedForWhatItIs) {
  // A process such as root's may read a file of mode 0, and then the refusal this case expects
  // would never come.
  if (GetParam().needsPermissionBits && !testing::PermissionBitsBite()) {
    GTEST_SKIP() << "permission bits do not stop this process";
  }
  StartWithExample();
  session.ChooseLanguage(GetParam().language);
  std::filesystem::create_directories(dir.path() / "gauges");
  // Written here, not copied from the source tree: nobody may not reach a clone in a
  // private folder.
  WriteFile(dir / "gauges/plain.gauge", "name = Plain\nbaud = 9600\npattern = ^([+-]?[0-9.]+)$\n");
  const std::string path = dir / "gauges/ours.gauge";
  GetParam().make(path);
  const GaugeProfileChoice ours = session.Gauges().ProfileById("ours");
  EXPECT_FALSE(ours.profile);
  // The message shows the path with the platform's own separators. u8string gives char8_t
  // characters, so they are copied into a plain string before the conversion to Windows-1250.
  const std::u8string shown = testing::Utf8(path).make_preferred().u8string();
  EXPECT_EQ(ours.problem,
            Utf8ToCp1250(std::string(shown.begin(), shown.end()) + " " + GetParam().what));
  // One unusable entry must not spoil its neighbour in the same folder.
  EXPECT_TRUE(session.Gauges().ProfileById("plain").profile);
}

// On Windows only the folder case is compiled. The link cases show that a link is judged by what
// it leads to, not by being a link.
std::vector<UnusableProfile> UnusableProfiles() {
  return {
      {"Folder", [](const std::string& p) { std::filesystem::create_directory(p); }, kCzech,
       "je složka"},
#ifndef _WIN32
      {"Fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0666), 0); }, kEnglish,
       "is not a plain file (a FIFO, a device)"},
      {"LinkToTheNullDevice",
       [](const std::string& p) { std::filesystem::create_symlink("/dev/null", p); }, kGerman,
       "ist keine normale Datei (FIFO, Gerät)"},
      {"LinkToAFolder",
       [](const std::string& p) {
         // The real folder gets another ending, so that "ours.gauge" itself is only the link to
         // it.
         std::filesystem::create_directory(p + ".d");
         std::filesystem::create_directory_symlink(p + ".d", p);
       },
       kEnglish, "is a folder"},
      {"LinkToItself", [](const std::string& p) { std::filesystem::create_symlink(p, p); },
       kEnglish, "cannot be read: too many links"},
      {"UnreadableFile",
       [](const std::string& p) {
         WriteFile(p, "pattern = ^([0-9.]+)$\n");
         // The mode is taken away only after writing, because a file of mode 0 could not be opened
         // to be filled.
         testing::SetMode(p, 0);
       },
       kEnglish, "cannot be read: access denied", true},
#endif
  };
}

INSTANTIATE_TEST_SUITE_P(Files, UnusableProfileTest, ::testing::ValuesIn(UnusableProfiles()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SessionGaugeTest, TheChoiceIsKeptInThePreferencesAndReadAtTheNextStart) {
  StartWithExample();
  // Until one is chosen: no port, and the plain profile, whichever sorts first.
  EXPECT_EQ(session.Shop().Gauge(), (GaugeChoice{"", "plain"}));
  session.Shop().ChooseGauge({"/dev/ttyUSB0", "channel-header"});
  // Read while the first session still lives, so the choice must reach the file at once and not at
  // exit. The closing newline keeps a longer profile name from matching.
  EXPECT_NE(
      ReadFile(dir / "brimtal.ini").find("[Gauge]\nport=/dev/ttyUSB0\nprofile=channel-header\n"),
      std::string::npos);
  // A second session over the same files has nothing in memory from the first, so what it reports
  // was read from disk.
  Session again{dir / "brimtal"};
  again.Start();
  EXPECT_EQ(again.Shop().Gauge(), (GaugeChoice{"/dev/ttyUSB0", "channel-header"}));
}

TEST_F(SessionGaugeTest, ProfilesComeFromBesideTheProgramAndTheShopsFolder) {
  // The program's own folder is the settings folder here: a portable install.
  std::filesystem::create_directories(dir.path() / "gauges");
  std::filesystem::copy(BRIMTAL_GAUGE_PROFILES "/plain.gauge", dir.path() / "gauges");
  // The fault is on the second line, which is the line number the problem text must give.
  WriteFile(dir / "gauges/ours.gauge", "name = Ours\nbaud = fast\npattern = ^([0-9]+)$\n");
  WriteFile(dir / "brimtal.CFG", SettingsBytes(1, "old.txt"));
  session.Start();
  std::vector<std::string> ids;
  for (const CatalogProfile& profile : session.Gauges().Profiles()) ids.push_back(profile.id);
  // A profile that cannot be used is still listed, in order of id; its problem is told only when
  // it is asked for by id.
  EXPECT_EQ(ids, (std::vector<std::string>{"ours", "plain"}));
  const GaugeProfileChoice plain = session.Gauges().ProfileById("plain");
  ASSERT_TRUE(plain.profile);
  EXPECT_EQ(plain.profile->baud, 9600);
  const GaugeProfileChoice ours = session.Gauges().ProfileById("ours");
  EXPECT_FALSE(ours.profile);
  EXPECT_EQ(ours.problem, "ours.gauge, line 2: invalid value: baud");
  EXPECT_FALSE(session.Gauges().ProfileById("gone").profile);
}

TEST_F(SessionGaugeTest, TheTestShowsAReadingInMmOrTheReason) {
  StartWithExample();
  EXPECT_EQ(session.Gauges().LineText(Reading("+0000.123")), "0.123 mm");
  EXPECT_EQ(session.Gauges().LineText({GaugeRefusal::kOtherUnit, "", "0.1 ft"}),
            "Gauge reading refused: the unit is neither mm nor inch: 0.1 ft");
}

// A gauge in inches beside one in millimetres, in each unit system of the window: the
// cell takes the length each sent, shown as a typed one would be, and the Test line says
// the same. An inch figure in an inch window goes in as sent, to the last bit.
TEST_F(SessionGaugeTest, AGaugeInInchesIsTakenAsTheLengthItSent) {
  StartWithExample();
  struct Case {
    LengthUnits units;
    GaugeLine line;
    const char* shown;
    double kept;
  };
  // The last field marks the figure as inches. The value is the bare number, while the shown text
  // keeps the unit as the gauge sent it.
  const GaugeLine inchLine{GaugeRefusal::kNone, "+0.0049", "+0.0049 in", true};
  // The kept value is in millimetres in both unit systems. 0.0049 inch is 0.12446 mm, shown as
  // 0.124 but kept unrounded; -0.127 mm is -0.005 inch, shown with four decimals as -0.0050.
  const Case cases[] = {
      {LengthUnits::kMetric, inchLine, "0.124", 0.0049 * 25.4},
      {LengthUnits::kInch, inchLine, "0.0049", 0.0049 * 25.4},
      {LengthUnits::kMetric, Reading("-0.127"), "-0.127", -0.127},
      {LengthUnits::kInch, Reading("-0.127"), "-0.0050", -0.127},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line.shown + (c.units == LengthUnits::kInch ? " in inches" : " in mm"));
    session.ChooseUnits(c.units);
    // Every case writes the same cell, so each reading also replaces the one before it.
    const GaugeReading taken =
        session.Measuring().TakeGaugeReading(ReadingCell{1, Side::kLeft}, c.line);
    ASSERT_TRUE(taken.taken) << taken.message;
    EXPECT_EQ(taken.shown, c.shown);
    EXPECT_DOUBLE_EQ(*session.Measuring().measurements().readings[1].left, c.kept);
    const std::string unit = c.units == LengthUnits::kInch ? " inch" : " mm";
    EXPECT_EQ(session.Gauges().LineText(c.line), c.shown + unit);
  }
  session.ChooseUnits(LengthUnits::kInch);
  ASSERT_TRUE(session.Measuring().TakeGaugeReading(ReadingCell{2, Side::kRight}, inchLine).taken);
  // Compared with EXPECT_EQ and not within a tolerance: the gauge's figure must give exactly the
  // number that parsing the same typed text gives.
  EXPECT_EQ(*session.Measuring().measurements().readings[2].right,
            ParseLength("+0.0049", Kept::kMillimetre, LengthUnits::kInch));
}

// micrometres as ten-thousandths of an inch, to the nearest (no ties among the cases):
// n um is n * 100 / 254 ten-thousandths.
std::string TenThousandths(long long micrometres) {
  const long long n = micrometres < 0 ? -micrometres : micrometres;
  // Rounds to the nearest in whole numbers: adding half the divisor and cutting is (2a + b) / 2b,
  // with a = n * 100 and b = 254. For 12 it is 2654 / 508 = 5, which becomes 0.0005. Without
  // floating point, the expected text does not share the rounding of the code under test.
  const long long count = (2 * n * 100 + 254) / (2 * 254);
  std::string digits = std::to_string(count);
  // Five digits are the least that leave one before the point and four after it: 5 becomes 00005,
  // then 0.0005.
  if (digits.size() < 5) digits.insert(0, 5 - digits.size(), '0');
  digits.insert(digits.size() - 4, ".");
  // A length that rounds to zero gets no minus: -1 gives a count of 0 and so 0.0000.
  return (micrometres < 0 && count != 0 ? "-" : "") + digits;
}

TEST_F(SessionGaugeTest, TheTestShowsAReadingInInchesAsTheReadingTableDoes) {
  StartWithExample();
  ASSERT_TRUE(session.ChooseUnits(LengthUnits::kInch));
  struct Case {
    const char* line;
    long long micrometres;
  };
  // The second figure is each line's length in whole micrometres. 0.0508 mm is 50.8, entered as
  // 51; both come to 20 ten-thousandths, or 0.0020 inch.
  const Case cases[] = {{"+0000.012", 12}, {"0.0508", 51}, {"-0.127", -127}, {"+0001.270", 1270},
                        {"0.123", 123},    {"-0.002", -2}, {"12.7", 12700},  {"+0000.000", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string shown = session.Gauges().LineText(Reading(c.line));
    EXPECT_EQ(shown, TenThousandths(c.micrometres) + " inch");
    // As the reading table shows the same line taken into a cell.
    const GaugeReading taken =
        session.Measuring().TakeGaugeReading(ReadingCell{1, Side::kLeft}, Reading(c.line));
    ASSERT_TRUE(taken.taken) << taken.message;
    // Ties the two displays together: the Test line is the table's text with the unit added, so a
    // change to the rounding of one alone fails here.
    EXPECT_EQ(shown, taken.shown + " inch");
  }
  // A refusal still quotes what the gauge sent, and millimetres come back as they were.
  EXPECT_EQ(session.Gauges().LineText({GaugeRefusal::kOtherUnit, "", "0.1 ft"}),
            "Gauge reading refused: the unit is neither mm nor inch: 0.1 ft");
  ASSERT_TRUE(session.ChooseUnits(LengthUnits::kMetric));
  EXPECT_EQ(session.Gauges().LineText(Reading("+0000.012")), "0.012 mm");
}

}  // namespace
}  // namespace brimtal
