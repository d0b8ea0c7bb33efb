/*
 * Checks how the settings path is derived, how the fixed-size settings record is loaded, repaired
 * and saved, and how the text preferences are decoded, encoded and merged into an existing file.
 * The record tests feed hand-built bytes or a record through LoadSettings and SaveSettings in a
 * temporary folder, then look at the record or the raw file. The fault tests share a fixture that
 * first saves a good old file and then tries to replace it while something goes wrong. The
 * preference tests work mostly on strings: table rows pair a text with the values or bytes
 * expected from it, and round trips tie the encoder to the decoder.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cstring>
#include <filesystem>
#include <functional>

#include "platform/file_replacement.h"
#include "platform/path_text.h"
#include "settings/preferences.h"
#include "settings/settings_file.h"
#include "settings_bytes.h"
#include "temp_dir.h"

namespace brimtal {
namespace {

using testing::ReadFile;
using testing::SettingsBytes;
using testing::TempDir;
using testing::WriteFile;

// The name becomes the suffix of the generated test name, so within one instantiation it has to be
// unique and made of letters, digits and underscores. The same holds for the other case structs.
struct PathCase {
  const char* name;
  std::string executable;
  std::string settings;
};

// GoogleTest finds this overload by argument-dependent lookup. Without it a failing case would be
// printed as a dump of the struct's raw bytes, string pointers included, which says nothing and
// changes from run to run.
void PrintTo(const PathCase& c, std::ostream* os) {
  *os << c.name;
}

class DeriveSettingsPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(DeriveSettingsPathTest, ReplacesOrAppendsTheExtension) {
  EXPECT_EQ(DeriveSettingsPath(GetParam().executable), GetParam().settings);
}

// The long cases pin a cut at 300 bytes made before the extension is looked for. "/d/" and 293
// letters and ".exe" are exactly 300 bytes, so the extension is whole and is replaced. With 295
// letters the cut leaves ".e", which is replaced just the same. In the last case the slash and 298
// letters fill 299 bytes and the two-byte character would straddle the cut, so it is dropped
// whole.
INSTANTIATE_TEST_SUITE_P(
    Paths, DeriveSettingsPathTest,
    ::testing::Values(
        PathCase{"ExtensionReplaced", "/opt/tools/crown.exe", "/opt/tools/crown.CFG"},
        PathCase{"AnyExtension", "/my.tools/crown.x", "/my.tools/crown.CFG"},
        PathCase{"LastDotOnly", "/a/b.c.d", "/a/b.c.CFG"},
        PathCase{"NoExtension", "/work/build/brimtal", "/work/build/brimtal.CFG"},
        PathCase{"DottedDirectory", "/home/op/my.tools/brimtal", "/home/op/my.tools/brimtal.CFG"},
        PathCase{"LeadingDotOfName", "/opt/.brimtal", "/opt/.brimtal.CFG"},
        PathCase{"BareName", "brimtal", "brimtal.CFG"},
        PathCase{"CutAt300", "/" + std::string(320, 'a') + ".exe",
                 "/" + std::string(299, 'a') + ".CFG"},
        PathCase{"CutBeforeExtension", "/d/" + std::string(293, 'a') + ".exe",
                 "/d/" + std::string(293, 'a') + ".CFG"},
        PathCase{"CutInsideExtension", "/d/" + std::string(295, 'a') + ".exe",
                 "/d/" + std::string(295, 'a') + ".CFG"},
        PathCase{"CutNeverSplitsACharacter", "/" + std::string(298, 'a') + "\xC3\xA9" + "x",
                 "/" + std::string(298, 'a') + ".CFG"}),
    [](const auto& info) { return info.param.name; });

// One settings file and the record expected from it. UnitSystem has no field here because the test
// expects 0 for every case.
struct LoadCase {
  const char* name;
  std::string fileBytes;  // "missing" when no file is there
  std::uint32_t language;
  std::string dataFile;  // "<dir>" stands for the executable's directory
};

void PrintTo(const LoadCase& c, std::ostream* os) {
  *os << c.name;
}

class LoadSettingsTest : public ::testing::TestWithParam<LoadCase> {};

// Follows the order of calls the other load tests use too: the path is derived from the
// executable, the record is reset, and only then is the file loaded over it.
TEST_P(LoadSettingsTest, LoadsOrRepairsTheRecord) {
  TempDir dir;
  const std::string settingsPath = DeriveSettingsPath(dir / "brimtal");
  if (GetParam().fileBytes != "missing") WriteFile(settingsPath, GetParam().fileBytes);
  TSettingsRecord settings;
  // The fill makes stale memory visible: a field that neither ResetSettings nor LoadSettings sets
  // would read as 0x5A bytes instead of passing as zero by luck.
  std::memset(&settings, 0x5A, sizeof settings);
  ResetSettings(settings);
  LoadSettings(settings, settingsPath);

  std::string expected = GetParam().dataFile;
  // The temporary folder is known only at run time, so the table holds a placeholder. The prefix
  // "<dir>/" is 6 characters long, hence substr(6), which leaves "Brimtal.TXT" to be joined to the
  // real folder.
  if (expected.rfind("<dir>/", 0) == 0) expected = dir / expected.substr(6);
  EXPECT_EQ(settings.Language, GetParam().language);
  EXPECT_EQ(settings.UnitSystem, 0);
  EXPECT_EQ(settings.DataFileView(), expected);
  // Matters most for the path of 1000 letters, which fills the field without a NUL: the last byte
  // has to be given up for the terminator, leaving 999.
  EXPECT_EQ(settings.DataFile[kDataFileSize - 1], '\0');
}

// Two kinds of damage are told apart. A file one byte short is dropped as a whole, so its language
// 2 and its path are both lost. In a file of full length only the bad field is repaired: language
// 3 becomes 0 while "p.txt" stays, and unit system 1 becomes 0 while language 1 stays. Bytes after
// the first record are ignored.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadSettingsTest,
    ::testing::Values(
        LoadCase{"Missing", "missing", 0, "Brimtal.TXT"},
        LoadCase{"ShortByOne", SettingsBytes(2, "/x/p.txt").substr(0, 1007), 0, "Brimtal.TXT"},
        LoadCase{"LongerFileUsesItsFirstRecord",
                 SettingsBytes(1, "/x/p.txt") + std::string(992, 'z'), 1, "/x/p.txt"},
        LoadCase{"German", SettingsBytes(2, "p.txt"), 2, "p.txt"},
        LoadCase{"LanguageThreeIsCzech", SettingsBytes(3, "p.txt"), 0, "p.txt"},
        LoadCase{"LanguageAllOnesIsCzech", SettingsBytes(0xFFFFFFFFu, "p.txt"), 0, "p.txt"},
        LoadCase{"UnitSystemReset", SettingsBytes(1, "p.txt", 1), 1, "p.txt"},
        LoadCase{"EmptyPathGoesBesideTheExecutable", SettingsBytes(1, ""), 1, "<dir>/Brimtal.TXT"},
        LoadCase{"PathWithoutNulKeeps999", SettingsBytes(0, std::string(1000, 'q')), 0,
                 std::string(999, 'q')}),
    [](const auto& info) { return info.param.name; });

// Something exists at the path here but cannot be read as a file, which has to end the same way as
// no file at all.
TEST(LoadSettings, DirectoryAtTheSettingsPathGivesTheDefaults) {
  TempDir dir;
  const std::string settingsPath = dir / "brimtal.CFG";
  std::filesystem::create_directory(settingsPath);
  TSettingsRecord settings;
  ResetSettings(settings);
  // A value other than the default, so that the check below passes only if LoadSettings itself
  // puts the defaults back rather than leaving the record as it came.
  settings.Language = 2;
  LoadSettings(settings, settingsPath);
  EXPECT_EQ(settings.Language, 0u);
  EXPECT_EQ(settings.DataFileView(), "Brimtal.TXT");
}

#ifndef _WIN32  // Windows has no FIFOs in folders; its devices are refused by the platform
// A FIFO nobody writes to would hold the start for ever; it means defaults, at once, and
// saving does not wait for a reader either.
TEST(LoadSettings, FifoAtTheSettingsPathGivesTheDefaultsWithoutWaiting) {
  TempDir dir;
  const std::string settingsPath = dir / "brimtal.CFG";
  // A FIFO can be opened by name like a file, but a plain blocking open for reading waits until a
  // writer appears, so a regression here shows as a hanging test rather than a failed check.
  ASSERT_EQ(mkfifo(settingsPath.c_str(), 0666), 0);
  TSettingsRecord settings;
  ResetSettings(settings);
  settings.Language = 2;
  LoadSettings(settings, settingsPath);
  EXPECT_EQ(settings.Language, 0u);
  EXPECT_EQ(settings.DataFileView(), "Brimtal.TXT");
  EXPECT_FALSE(SaveSettings(settings, settingsPath));
  // The refused save must also leave the FIFO itself in place. A save that renamed a new file over
  // the path would have turned it into a regular file.
  struct stat st {};
  ASSERT_EQ(stat(settingsPath.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}
#endif

// The default protocol beside the program is stored in Windows-1250 like any path.
TEST(NormalizeSettings, DefaultPathBesideTheProgramIsWindows1250) {
  // Value-initialised, so the path is empty, and an empty path is what makes NormalizeSettings
  // fill in the default. The UTF-8 pairs C4 9B, C5 99 and C3 AD must come out as the single bytes
  // EC, F8 and ED. The literals are split before "en" because "e" is a hexadecimal digit and would
  // otherwise be taken into the escape.
  TSettingsRecord settings{};
  NormalizeSettings(settings,
                    "/opt/m\xC4\x9B\xC5\x99"
                    "en\xC3\xAD/brimtal.CFG");  // měření
  EXPECT_EQ(settings.DataFileView(),
            "/opt/m\xEC\xF8"
            "en\xED/Brimtal.TXT");
  // This character does not exist in Windows-1250, so the folder cannot be stored; the default
  // then stays a bare file name instead of a path with a wrong character in it.
  TSettingsRecord cjk{};
  NormalizeSettings(cjk, "/opt/\xE6\xBC\xA2/brimtal.CFG");
  EXPECT_EQ(cjk.DataFileView(), "Brimtal.TXT");
}

TEST(NormalizeSettings, EmptyPathWithoutADirectoryStaysBare) {
  TSettingsRecord settings{};
  // Without a separator there is no folder to put in front of the default name.
  NormalizeSettings(settings, "brimtal.CFG");
  EXPECT_EQ(settings.DataFileView(), "Brimtal.TXT");
  NormalizeSettings(settings, "/brimtal.CFG");  // a separator in the first place does not count
  EXPECT_EQ(settings.DataFileView(), "Brimtal.TXT");
}

TEST(SaveSettings, WritesTheRecordThatLoadsBackByteForByte) {
  TempDir dir;
  const std::string path = dir / "brimtal.CFG";
  TSettingsRecord saved;
  ResetSettings(saved);
  saved.Language = 2;
  std::strcpy(saved.DataFile, "/data/\xC5\xBE/protocol.txt");
  saved.DataFile[600] = 'x';  // bytes after the NUL are stored as they are
  ASSERT_TRUE(SaveSettings(saved, path));
  const std::string first = ReadFile(path);
  ASSERT_EQ(first.size(), kSettingsFileSize);
  // The length 8 is given because the literal holds NULs and would otherwise end after its first
  // byte. The bytes are language 2 with its low byte first, then unit system 0.
  EXPECT_EQ(first.substr(0, 8), std::string("\x02\0\0\0\0\0\0\0", 8));

  TSettingsRecord loaded;
  ResetSettings(loaded);
  LoadSettings(loaded, path);
  // Compares the whole record, so the stray byte at index 600 behind the path's NUL must survive
  // as well; comparing DataFileView() would not see it.
  EXPECT_EQ(std::memcmp(&loaded, &saved, sizeof saved), 0);
  ASSERT_TRUE(SaveSettings(loaded, path));
  EXPECT_EQ(ReadFile(path), first);
  // No temporary file is left behind.
  EXPECT_EQ(testing::FilesIn(dir.path()), 1u);
}

// Puts a valid file with language 1 at path_ and keeps its bytes, while next_ differs by language
// 2. A test can therefore tell which record is on disk from the first byte: 1 means the old one
// survived, 2 means the new one arrived.
class SaveSettingsFaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_ / "brimtal.CFG";
    ResetSettings(old_);
    old_.Language = 1;
    // A fatal failure in SetUp keeps the test body from running, so no test judges a fault against
    // an old file that was never written.
    ASSERT_TRUE(SaveSettings(old_, path_));
    oldBytes_ = ReadFile(path_);
    ResetSettings(next_);
    next_.Language = 2;
  }
  // Runs after a failed test too, so a fault armed in one test cannot reach the saves of the next.
  void TearDown() override { SetReplaceFileFaultsForTesting({}); }

  TempDir dir_;
  std::string path_;
  TSettingsRecord old_, next_;
  std::string oldBytes_;
};

// The write fails before the old file is touched. The count of 1 shows that the unfinished new
// file is cleared away as well, not just that the old one is intact.
TEST_F(SaveSettingsFaultTest, FailedWriteKeepsTheOldFile) {
  SetReplaceFileFaultsForTesting({.failWrite = true});
  EXPECT_FALSE(SaveSettings(next_, path_));
  EXPECT_EQ(ReadFile(path_), oldBytes_);
  EXPECT_EQ(testing::FilesIn(dir_.path()), 1u);
}

#ifndef _WIN32  // killing a write in a child process needs fork
// Adds the parameter through WithParamInterface because the fixture already derives from
// ::testing::Test; TestWithParam would bring in a second copy of that base.
class SaveSettingsKillTest : public SaveSettingsFaultTest,
                             public ::testing::WithParamInterface<ReplaceFileFaults> {};

TEST_P(SaveSettingsKillTest, KillLeavesTheOldFileWhole) {
  // The faults are armed inside the callback, which runs in the child process. The parent's own
  // switch stays clear, which is why the save further down can succeed without a reset.
  EXPECT_TRUE(testing::KilledWhileRunning([&] {
    SetReplaceFileFaultsForTesting(GetParam());
    SaveSettings(next_, path_);
  }));
  EXPECT_EQ(ReadFile(path_), oldBytes_);
  // The next start loads the old record and saves normally over it.
  TSettingsRecord loaded;
  LoadSettings(loaded, path_);
  EXPECT_EQ(loaded.Language, 1u);
  EXPECT_TRUE(SaveSettings(next_, path_));
  EXPECT_EQ(ReadFile(path_)[0], '\x02');
}

INSTANTIATE_TEST_SUITE_P(Moments, SaveSettingsKillTest,
                         ::testing::Values(ReplaceFileFaults{.killMidWrite = true},
                                           ReplaceFileFaults{.killBeforeRename = true}),
                         [](const auto& info) {
                           // Works because each value sets exactly one of the two flags. A further
                           // value without killMidWrite would also be called "BeforeRename", and
                           // GoogleTest does not accept duplicate names.
                           return info.param.killMidWrite ? "MidWrite" : "BeforeRename";
                         });
#endif

// On POSIX a rename over a file needs write permission on the folder, not on the file, so a save
// by replacement would go through unless the file's mode is looked at first. There is no
// PermissionBitsBite() guard: the refusal is expected even of a process that permission bits do
// not stop.
TEST_F(SaveSettingsFaultTest, ReadOnlyFileIsNotReplaced) {
  testing::SetMode(path_, 0444);
  EXPECT_FALSE(SaveSettings(next_, path_));
  EXPECT_EQ(ReadFile(path_), oldBytes_);
}

TEST_F(SaveSettingsFaultTest, DirectoryAtThePathStaysADirectory) {
  const std::string dirPath = dir_ / "other.CFG";
  std::filesystem::create_directory(dirPath);
  EXPECT_FALSE(SaveSettings(next_, dirPath));
  EXPECT_TRUE(std::filesystem::is_directory(dirPath));
}

// path_ is a regular file, so using it as a folder makes the new path impossible to create. The
// save reports this only through its return value, and the file in the way keeps its contents.
TEST_F(SaveSettingsFaultTest, PathUnderARegularFileFailsSilently) {
  EXPECT_FALSE(SaveSettings(next_, path_ + "/brimtal.CFG"));
  EXPECT_EQ(ReadFile(path_), oldBytes_);
}

TEST_F(SaveSettingsFaultTest, ReadOnlyDirectoryWritesTheFileInPlace) {
  if (!testing::PermissionBitsBite()) GTEST_SKIP() << "permission bits do not stop this process";
  // With mode 0555 no new file can be created beside the old one, so replacement by rename is out.
  // The file itself is still writable, and the save is expected to fall back to overwriting it.
  // The size check shows that a full record was written.
  testing::SetMode(dir_.path(), 0555);
  EXPECT_TRUE(SaveSettings(next_, path_));
  const std::string now = ReadFile(path_);
  EXPECT_EQ(now.size(), kSettingsFileSize);
  EXPECT_EQ(now[0], '\x02');
}

// Closes both ways at once: no new file can be made in the folder and the old one cannot be
// overwritten, so the save must give up without changing a byte.
TEST_F(SaveSettingsFaultTest, ReadOnlyDirectoryAndFileStaySilentAndIntact) {
  if (!testing::PermissionBitsBite()) GTEST_SKIP() << "permission bits do not stop this process";
  testing::SetMode(path_, 0444);
  testing::SetMode(dir_.path(), 0555);
  EXPECT_FALSE(SaveSettings(next_, path_));
  EXPECT_EQ(ReadFile(path_), oldBytes_);
}

#ifndef _WIN32  // symbolic links need a privilege on Windows
TEST_F(SaveSettingsFaultTest, SymbolicLinkKeepsPointingAtTheReplacedFile) {
  const std::string link = dir_ / "link.CFG";
  // The relative target is resolved from the link's own folder, so it names path_. The save has to
  // follow the link before replacing anything; a rename onto the link's name would put a regular
  // file there and leave the real settings old.
  std::filesystem::create_symlink("brimtal.CFG", link);
  EXPECT_TRUE(SaveSettings(next_, link));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadFile(path_)[0], '\x02');
}
#endif

}  // namespace
}  // namespace brimtal

namespace brimtal {
namespace {

// The heading [Gauge] appears only together with a value below it, so preferences without a gauge
// give the same text as if the section did not exist. The tolerance is written with three
// decimals, 0.01 as "0.010".
TEST(GaugePreferences, AreWrittenInTheirOwnSectionOnlyOnceChosen) {
  Preferences preferences;
  preferences.tolerance = 0.01;
  EXPECT_EQ(EncodePreferences(preferences), "[Brimtal]\ntolerance=0.010\n");
  preferences.gaugePort = "/dev/ttyUSB0";
  preferences.gaugeProfile = "request-7e2";
  const std::string text = EncodePreferences(preferences);
  EXPECT_EQ(text, "[Brimtal]\ntolerance=0.010\n[Gauge]\nport=/dev/ttyUSB0\nprofile=request-7e2\n");
  EXPECT_EQ(DecodePreferences(text), preferences);
}

// An empty optional means that the decoder must leave the preference unset, which is not the same
// as setting it to an empty string.
struct GaugeLines {
  const char* name;
  const char* text;
  std::optional<std::string> port, profile;
};

void PrintTo(const GaugeLines& c, std::ostream* os) {
  *os << c.name;
}

class GaugePreferencesDecodeTest : public ::testing::TestWithParam<GaugeLines> {};

TEST_P(GaugePreferencesDecodeTest, ReadsOnlyTheGaugeSectionsKeys) {
  const Preferences preferences = DecodePreferences(GetParam().text);
  EXPECT_EQ(preferences.gaugePort, GetParam().port);
  EXPECT_EQ(preferences.gaugeProfile, GetParam().profile);
}

// A key counts only under its own heading: "port" under [Brimtal] is not the gauge's, and [Other]
// ends [Gauge], so the profile after it is ignored. An empty value or one with a control character
// counts as not set, and does not stop the other keys from being read.
INSTANTIATE_TEST_SUITE_P(
    Files, GaugePreferencesDecodeTest,
    ::testing::Values(
        GaugeLines{"windows_line_ends", "[Gauge]\r\nport=COM3\r\nprofile=plain\r\n", "COM3",
                   "plain"},
        GaugeLines{"outside_the_section", "[Brimtal]\nport=COM3\nprofile=plain\n", {}, {}},
        GaugeLines{
            "after_another_section", "[Gauge]\nport=COM3\n[Other]\nprofile=plain\n", "COM3", {}},
        GaugeLines{"empty_port", "[Gauge]\nport=\nprofile=plain\n", {}, "plain"},
        GaugeLines{"control_character", "[Gauge]\nport=COM\x01\n", {}, {}},
        GaugeLines{"the_other_keys_still_read", "[Gauge]\nport=/dev/ttyS0\n", "/dev/ttyS0", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QualityPreferences, NumbersAndTheQDasSectionGoAndComeBack) {
  Preferences preferences;
  preferences.grinderNumber = "3";
  // Ten nines do not fit in 32 bits; the numbers are kept as text, so nothing is rounded or
  // wrapped.
  preferences.operatorNumber = "9999999999";
  preferences.qdasFolder = "/srv/spc/eingang";
  preferences.qdasEncoding = "utf-8";
  preferences.qdasPart = "AW 1200/3";
  const std::string text = EncodePreferences(preferences);
  // An unset tolerance is still written, as an empty "tolerance=", while other unset keys are left
  // out. It has to read back as unset for the round trip below to hold.
  EXPECT_EQ(text,
            "[Brimtal]\ntolerance=\ngrinder_number=3\noperator_number=9999999999\n"
            "[QDas]\nfolder=/srv/spc/eingang\nencoding=utf-8\npart=AW 1200/3\n");
  EXPECT_EQ(DecodePreferences(text), preferences);
}

struct QualityLines {
  const char* name;
  const char* text;
  std::optional<std::string> grinderNumber, folder, encoding;
};

void PrintTo(const QualityLines& c, std::ostream* os) {
  *os << c.name;
}

class QualityPreferencesDecodeTest : public ::testing::TestWithParam<QualityLines> {};

TEST_P(QualityPreferencesDecodeTest, KeepsOnlyWhatQualitySoftwareCanRead) {
  const Preferences preferences = DecodePreferences(GetParam().text);
  EXPECT_EQ(preferences.grinderNumber, GetParam().grinderNumber);
  EXPECT_EQ(preferences.qdasFolder, GetParam().folder);
  EXPECT_EQ(preferences.qdasEncoding, GetParam().encoding);
  // The names beside the numbers stay names.
  EXPECT_FALSE(preferences.grinderName);
}

// The number cases carry no heading, and "ten_digits" shows that such lines are read as if they
// stood under [Brimtal]. A number is accepted up to ten digits and only in its plain form: "03",
// "-3", "3a" and "0" are dropped rather than corrected. An encoding not known by name is dropped
// too.
INSTANTIATE_TEST_SUITE_P(
    Files, QualityPreferencesDecodeTest,
    ::testing::Values(
        QualityLines{"ten_digits", "grinder_number=1234567890\n", "1234567890", {}, {}},
        QualityLines{"eleven_digits", "grinder_number=12345678901\n", {}, {}, {}},
        QualityLines{"zero", "grinder_number=0\n", {}, {}, {}},
        QualityLines{"leading_zero", "grinder_number=03\n", {}, {}, {}},
        QualityLines{"sign", "grinder_number=-3\n", {}, {}, {}},
        QualityLines{"letters", "grinder_number=3a\n", {}, {}, {}},
        QualityLines{"windows_line_ends",
                     "[QDas]\r\nfolder=C:\\SPC\r\nencoding=windows-1250\r\n",
                     {},
                     "C:\\SPC",
                     "windows-1250"},
        QualityLines{"folder_outside_its_section", "[Brimtal]\nfolder=/srv\n", {}, {}, {}},
        QualityLines{"unknown_encoding", "[QDas]\nencoding=latin-1\n", {}, {}, {}},
        QualityLines{"control_character", "[QDas]\nfolder=/srv\x01\n", {}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Two sections use the same key "folder", so the heading alone decides whose folder it is. A
// mix-up would show in the text as well as in the round trip.
TEST(CorrectionPreferences, TheCorrectionSectionGoesAndComesBackBesideTheQDasFolder) {
  Preferences preferences;
  preferences.qdasFolder = "/srv/spc";
  preferences.correctionFolder = "/mnt/grinder/comp";
  preferences.correctionFormat = "equidistant";
  preferences.correctionGain = 0.85;
  preferences.correctionClamp = 0.03;
  const std::string text = EncodePreferences(preferences);
  EXPECT_EQ(text,
            "[Brimtal]\ntolerance=\n[QDas]\nfolder=/srv/spc\n"
            "[Correction]\nfolder=/mnt/grinder/comp\nformat=equidistant\ngain=0.85\nclamp=0.03\n");
  EXPECT_EQ(DecodePreferences(text), preferences);
  // Changed in a file of the shop's own, the rest stays.
  preferences.correctionGain = 1.0;
  const std::string previous = "; the grinder's share\n" + text;
  const std::string merged = EncodePreferences(preferences, previous);
  // The line end is part of the search, so that "gain=1" is not found at the start of a longer
  // number. The next check makes sure that the old line was replaced, not merely followed by a new
  // one.
  EXPECT_NE(merged.find("gain=1\n"), std::string::npos) << merged;
  EXPECT_EQ(merged.find("gain=0.85"), std::string::npos) << merged;
  EXPECT_EQ(DecodePreferences(merged), preferences);
}

struct CorrectionLines {
  const char* name;
  const char* text;
  std::optional<std::string> folder, format;
  std::optional<double> gain, clamp;
};

void PrintTo(const CorrectionLines& c, std::ostream* os) {
  *os << c.name;
}

class CorrectionPreferencesDecodeTest : public ::testing::TestWithParam<CorrectionLines> {};

TEST_P(CorrectionPreferencesDecodeTest, KeepsOnlyWhatTheTableCanTake) {
  const Preferences preferences = DecodePreferences(GetParam().text);
  EXPECT_EQ(preferences.correctionFolder, GetParam().folder);
  EXPECT_EQ(preferences.correctionFormat, GetParam().format);
  EXPECT_EQ(preferences.correctionGain, GetParam().gain);
  EXPECT_EQ(preferences.correctionClamp, GetParam().clamp);
}

// The gain must lie above 0 and not above 2: 1.5 is kept, 0 and 2.01 are not. "nan" has a case of
// its own because it compares false with both bounds and would slip through a check that only
// refuses values outside them. A comma is no decimal point, while an exponent is allowed, "5e-2"
// being 0.05. A format is a bare name, so a path or a space in it is refused.
INSTANTIATE_TEST_SUITE_P(
    Files, CorrectionPreferencesDecodeTest,
    ::testing::Values(
        CorrectionLines{"all",
                        "[Correction]\r\nfolder=C:\\CNC\r\nformat=csv\r\ngain=1.5\r\nclamp=1\r\n",
                        "C:\\CNC", "csv", 1.5, 1.0},
        CorrectionLines{"qdas_folder_is_not_the_grinders", "[QDas]\nfolder=/srv\n", {}, {}, {}, {}},
        CorrectionLines{"gain_zero", "[Correction]\ngain=0\n", {}, {}, {}, {}},
        CorrectionLines{"gain_above_two", "[Correction]\ngain=2.01\n", {}, {}, {}, {}},
        CorrectionLines{"gain_comma", "[Correction]\ngain=0,9\n", {}, {}, {}, {}},
        CorrectionLines{"gain_not_a_number", "[Correction]\ngain=nan\n", {}, {}, {}, {}},
        CorrectionLines{"clamp_negative", "[Correction]\nclamp=-0.01\n", {}, {}, {}, {}},
        CorrectionLines{"clamp_exponent", "[Correction]\nclamp=5e-2\n", {}, {}, {}, 0.05},
        CorrectionLines{"format_with_a_path", "[Correction]\nformat=../x\n", {}, {}, {}, {}},
        CorrectionLines{"format_with_a_space", "[Correction]\nformat=a b\n", {}, {}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A window's place that is no place means the first start's: "-" once threw from the
// decoder and ended the program before its window showed.
TEST(WindowPreferences, APlaceThatIsNoPlaceIsNone) {
  // A minus sign is good only once and in front of digits, as for a screen to the left of the main
  // one; "-", "1-2" and "--1" are not numbers. There must be exactly four numbers, and a width of
  // 99 or a position of seven digits is refused. One bad number drops the whole place.
  const std::pair<const char*, std::optional<WindowPlace>> cases[] = {
      {"window=40,30,1200,650", WindowPlace{40, 30, 1200, 650}},
      {"window=-1920,-8,1036,675", WindowPlace{-1920, -8, 1036, 675}},
      {"window=-,30,1200,650", std::nullopt},
      {"window=40,30,1200,-", std::nullopt},
      {"window=1-2,30,1200,650", std::nullopt},
      {"window=--1,30,1200,650", std::nullopt},
      {"window=40,30,1200", std::nullopt},
      {"window=40,30,1200,650,1", std::nullopt},
      {"window=40,30,99,650", std::nullopt},
      {"window=1234567,30,1200,650", std::nullopt},
  };
  for (const auto& [line, place] : cases) {
    EXPECT_EQ(DecodePreferences(line).window, place) << line;
  }
}

// A save writes its changes into the file as it was read: every line it does not change
// stays where it stood, and what it reads back is what a new file of the same preferences
// would say.
struct MergeCase {
  const char* name;
  const char* previous;
  // Applied to the preferences decoded from the previous text, so a case states just its
  // difference and everything else is unchanged by construction.
  std::function<void(Preferences&)> change;
  const char* written;
};

void PrintTo(const MergeCase& c, std::ostream* os) {
  *os << c.name;
}

class PreferencesMergeTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(PreferencesMergeTest, KeepsEveryLineItDoesNotChange) {
  Preferences preferences = DecodePreferences(GetParam().previous);
  GetParam().change(preferences);
  const std::string written = EncodePreferences(preferences, GetParam().previous);
  EXPECT_EQ(written, GetParam().written);
  // Both sides go through the decoder because encoding may round, as with the three decimals of
  // the tolerance; comparing with the preferences in memory could fail on digits that no file
  // holds.
  EXPECT_EQ(DecodePreferences(written), DecodePreferences(EncodePreferences(preferences)));
  // Read back and saved unchanged, the file stays as it is.
  EXPECT_EQ(EncodePreferences(DecodePreferences(written), written), written);
}

// Several rules meet here. A value that did not change keeps its spelling, so "0.0100" is not
// rewritten as "0.010". When a key is repeated the last line counts: a change goes there and the
// earlier line is removed, and clearing removes both, since otherwise COM1 would come back into
// force. A new key goes before the blank line that ends its section. The shape and its parameters
// are written as a pair where the later of the two lines stood, below the comment.
INSTANTIATE_TEST_SUITE_P(
    Files, PreferencesMergeTest,
    ::testing::Values(
        MergeCase{"comments_and_other_programs_keys_stay",
                  "; grinder 3\n[Brimtal]\ntolerance=0.010\nlegacy=1\n[Other]\nx=y\n",
                  [](Preferences& p) { p.tolerance = 0.02; },
                  "; grinder 3\n[Brimtal]\ntolerance=0.020\nlegacy=1\n[Other]\nx=y\n"},
        MergeCase{"unchanged_is_the_same_bytes", "tolerance=0.0100\r\n[gauge]\nport=x\n; end",
                  [](Preferences&) {}, "tolerance=0.0100\r\n[gauge]\nport=x\n; end"},
        MergeCase{"a_new_key_goes_after_the_last_line_of_its_section",
                  "[Gauge]\nport=COM3\n\n[Other]\nx=1\n",
                  [](Preferences& p) { p.gaugeProfile = "plain"; },
                  "[Gauge]\nport=COM3\nprofile=plain\n\n[Other]\nx=1\n"},
        MergeCase{"a_missing_section_is_added_at_the_end",
                  "[Brimtal]\ntolerance=0.010",  // no line end after the last line
                  [](Preferences& p) {
                    // Set in the opposite order to the expected text: new sections follow the
                    // encoder's own order, [Gauge] before [QDas], and the last line first gets the
                    // line end it lacked.
                    p.qdasFolder = "/srv/spc";
                    p.gaugePort = "COM3";
                  },
                  "[Brimtal]\ntolerance=0.010\n[Gauge]\nport=COM3\n[QDas]\nfolder=/srv/spc\n"},
        MergeCase{"windows_line_ends_for_new_lines",
                  "[Brimtal]\r\ntolerance=0.010\r\n[QDas]\r\nfolder=C:\\SPC\r\n",
                  [](Preferences& p) {
                    // One change lands in a section that exists and the other needs a new one;
                    // both must take over the file's CR LF instead of mixing in bare LF.
                    p.operatorName = "Jana";
                    p.historyServer = "service=brimtal";
                  },
                  "[Brimtal]\r\ntolerance=0.010\r\noperator=Jana\r\n[QDas]\r\nfolder=C:\\SPC\r\n"
                  "[History]\r\nserver=service=brimtal\r\n"},
        MergeCase{"a_last_line_ending_in_a_lone_cr_keeps_what_it_says", "[Brimtal]\r\n[Gauge]\r",
                  [](Preferences& p) { p.gaugePort = "COM3"; },
                  "[Brimtal]\r\n[Gauge]\r\nport=COM3\r\n"},
        MergeCase{"the_last_of_repeated_keys_takes_the_change",
                  "operator=Eva\n; the day shift\noperator=Petr\n",
                  [](Preferences& p) { p.operatorName = "Jana"; },
                  "; the day shift\noperator=Jana\n"},
        MergeCase{"a_cleared_value_goes_with_all_its_lines",
                  "[Gauge]\nport=COM1\nprofile=plain\nport=COM3\n",
                  [](Preferences& p) { p.gaugePort.reset(); }, "[Gauge]\nprofile=plain\n"},
        MergeCase{"the_shape_and_its_parameters_change_together",
                  "[Brimtal]\nshape=cosine\n; why 60\nshape_parameters=theta=60\n",
                  [](Preferences& p) {
                    p.shape = "circle";
                    p.shapeParameters = "";
                  },
                  "[Brimtal]\n; why 60\nshape=circle\nshape_parameters=\n"},
        MergeCase{"a_damaged_line_stays_until_its_key_changes",
                  "[Brimtal]\ntolerance=abc\ngrinder_number=03\n",
                  [](Preferences& p) { p.grinderNumber = "3"; },
                  "[Brimtal]\ntolerance=abc\ngrinder_number=3\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file larger than the limit is read up to its last whole line within it; what lies
// beyond, and the line cut by the limit, are not, and a save over it is refused.
TEST(ReadPreferences, AFileBeyondTheLimitIsReadToItsLastWholeLineAndNeverWrittenOver) {
  TempDir dir;
  std::string text = "[QDas]\nfolder=/srv/qdas\n";
  // Each comment line is 63 bytes. The loop keeps room for two, so it stops with more than 63
  // bytes left, and the length of the filler line computed below cannot go under zero and wrap
  // round.
  const std::string comment = "; " + std::string(60, 'x') + "\n";
  while (text.size() + 2 * comment.size() < kLargestPreferencesFile) text += comment;
  // A last comment to 5 bytes short of the limit, and a line the limit cuts.
  text += "; " + std::string(kLargestPreferencesFile - 5 - text.size() - 3, 'x') + "\n";
  ASSERT_EQ(text.size(), kLargestPreferencesFile - 5);
  // These 14 bytes start 5 short of the limit, so only "opera" lies within it. The section added
  // next lies wholly beyond, which makes one value cut and one never reached.
  text += "operator=Jana\n";
  text += "[Brimtal]\ntolerance=0.010\n";
  WriteFile(dir / "brimtal.ini", text);
  PreferencesFile file = ReadPreferences(dir / "brimtal.ini");
  EXPECT_EQ(file.unread, std::errc::file_too_large);
  EXPECT_EQ(file.preferences.qdasFolder, "/srv/qdas");
  EXPECT_FALSE(file.preferences.operatorName);
  EXPECT_FALSE(file.preferences.tolerance);
  Preferences changed = file.preferences;
  // A real change, so the save has something to write. It must still be refused, because the merge
  // works on the text as read and would lose everything past the limit.
  changed.tolerance = 0.02;
  EXPECT_EQ(SavePreferences(changed, file, dir / "brimtal.ini"), std::errc::file_too_large);
  EXPECT_EQ(ReadFile(dir / "brimtal.ini"), text);

  // Within the limit, the same file is read whole.
  text.erase(0, 2 * comment.size());
  // The erase took 126 bytes from the front: the [QDas] lines and part of the comments. That
  // brings the text 91 bytes under the limit, and the operator line, now under no heading, is read
  // as one of [Brimtal].
  WriteFile(dir / "brimtal.ini", text);
  file = ReadPreferences(dir / "brimtal.ini");
  EXPECT_FALSE(file.unread);
  EXPECT_EQ(file.text, text);
  EXPECT_EQ(file.preferences.operatorName, "Jana");
  EXPECT_EQ(file.preferences.tolerance, 0.01);
}

}  // namespace
}  // namespace brimtal
