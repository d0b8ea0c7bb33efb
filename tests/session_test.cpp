// The session's workflows, without a window: what each operation shows and what reaches
// the disk.

#include "session/session.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>

#include "platform/executable_path.h"
#include "platform/file_replacement.h"
#include "settings/preferences.h"
#include "settings/settings_record.h"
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

// BRIMTAL_FIXTURES must be defined by the build as a string literal naming the fixture folder. The
// contents come back as raw bytes, so comparisons against a fixture also check line ends and
// encoding.
std::string Fixture(const std::string& name) {
  return ReadFile(std::string(BRIMTAL_FIXTURES) + "/" + name);
}

class SessionTest : public ::testing::Test {
 protected:
  // The injected faults are not part of the session but stay set until they are replaced. Clearing
  // them here also covers a test that stopped at a failed ASSERT; otherwise the next test's writes
  // would fail too.
  void TearDown() override { SetReplaceFileFaultsForTesting({}); }

  // English settings on disk, then L 2, S 100, h 0.1, M 300 accepted.
  void StartWithExample() {
    // The record has to be on disk before Start, because Start is what loads it. Tests that
    // prepare other files beside it, such as brimtal.ini, must likewise do so before calling this
    // helper.
    WriteFile(dir / "brimtal.CFG", SettingsBytes(1, "old.txt"));
    session.Start();
    // Only the first element spells out std::pair: the list's type is deduced from it, and the
    // braced ones convert to that type. A failed ASSERT leaves this helper only, not the test that
    // called it.
    for (auto [row, text] : {std::pair{kRowL, "2"}, {kRowS, "100"}, {kRowV, "0.1"}, {kRowM, "300"}})
      ASSERT_EQ(session.Inputs().LeaveRow(row, text).validation.outcome, kAccepted);
  }

  // Must stay declared before session, whose initialiser uses it. Members are destroyed in
  // reverse, so the directory also outlives the session.
  TempDir dir;
  // The argument is the path of a pretended executable. The session derives its files from that
  // name, here brimtal.CFG and brimtal.ini in the temporary directory, so no program needs to
  // exist there.
  Session session{dir / "brimtal"};
};

TEST_F(SessionTest, StartLoadsTheSettingsBesideTheExecutable) {
  WriteFile(dir / "brimtal.CFG", SettingsBytes(2, "/srv/p.txt"));
  session.Start();
  EXPECT_EQ(session.settingsPath(), dir / "brimtal.CFG");
  EXPECT_EQ(session.language(), kGerman);
  EXPECT_EQ(session.settings().DataFileView(), "/srv/p.txt");
}

TEST_F(SessionTest, LeavingRowsShowsTheDerivedValuesAndTheButton) {
  session.Start();
  // Leaving a row validates and stores its text, then reports what can be derived so far. L and S
  // alone give nothing; D appears once h is there as well, and the calculation is ready only after
  // M.
  EXPECT_FALSE(session.Inputs().LeaveRow(kRowL, "2").results.derivedKnown);
  EXPECT_FALSE(session.Inputs().LeaveRow(kRowS, "100").results.derivedKnown);
  // A decimal comma is read like a point. The derived 10.000 fits D = L²/(4h) with L in metres and
  // h in millimetres: 2² / (4 × 0.0001) = 10000 m, or 10 km.
  const RowExit afterV = session.Inputs().LeaveRow(kRowV, "0,1");
  EXPECT_TRUE(afterV.results.derivedKnown);
  EXPECT_EQ(afterV.texts.textR, "10.000");
  EXPECT_FALSE(afterV.results.readyToCalculate);
  EXPECT_TRUE(session.Inputs().LeaveRow(kRowM, "300").results.readyToCalculate);
  // Row R holds a derived value, so leaving it with a typed 1 runs no validation, and the value
  // worked out from L and h stays.
  EXPECT_FALSE(session.Inputs().LeaveRow(kRowR, "1").validation.validated);
  EXPECT_EQ(session.Measuring().Sheet().values[4].number,
            "10.000");  // D: the derived row is not edited
}

TEST_F(SessionTest, ChoosingALanguageSaysWhetherTheTextsChange) {
  session.Start();
  // With no settings file a session starts in Czech, so choosing Czech changes nothing and returns
  // false. The result reports a change of texts, not success.
  EXPECT_FALSE(session.ChooseLanguage(kCzech));
  EXPECT_TRUE(session.ChooseLanguage(kGerman));
  EXPECT_EQ(session.language(), kGerman);
  // A number cast to a language it is not: the settings keep the one they had.
  for (std::uint32_t index : {kLanguageCount, 1000u}) {
    // kLanguageCount is the first index past the last language and 1000 one far outside. Both must
    // be turned away before they are used to look up an entry in the language list.
    EXPECT_FALSE(session.ChooseLanguage(static_cast<Language>(index))) << index;
  }
  EXPECT_EQ(session.language(), kGerman);
}

// The record keeps only the languages older programs know; brimtal.ini keeps the one
// chosen and wins at the next start, where it names one the program speaks.
TEST_F(SessionTest, ALanguageTheRecordCannotHoldIsKeptInThePreferencesAndWins) {
  StartWithExample();
  // Going through the whole list covers both the languages that have a record index of their own
  // and those that share another's. A language added to kLanguages is tested without a change
  // here.
  for (const Language language : kLanguages) {
    session.ChooseLanguage(language);
    EXPECT_EQ(session.settings().Language, kLanguageList[language].recordIndex);
    // Chosen, not kept, until a protocol is written: then with the record.
    const std::string line = "language=" + std::string(kLanguageList[language].code) + "\n";
    // The file may still name the language of the previous round, so the check looks for the new
    // line only and does not expect an empty file.
    EXPECT_EQ(ReadFile(dir / "brimtal.ini").find(line), std::string::npos);
    ASSERT_FALSE(session.Docs().Calculate(dir / "protocol.txt").error);
    EXPECT_NE(ReadFile(dir / "brimtal.ini").find(line), std::string::npos);
    // The record opens with the language as a four-byte little-endian number: the index in the
    // first byte, then three zero bytes.
    EXPECT_EQ(ReadFile(dir / "brimtal.CFG").substr(0, 4),
              std::string(1, static_cast<char>(kLanguageList[language].recordIndex)) +
                  std::string(3, '\0'));
    // A second session shares nothing with the first but the files, so it shows what a restart
    // would see. Where several languages share a record index, only brimtal.ini can tell them
    // apart.
    Session again{dir / "brimtal"};
    again.Start();
    EXPECT_EQ(again.language(), language) << kLanguageList[language].code;
  }
}

// A record an older program left in English beside brimtal.ini's Polish or Slovak is
// written back with the language the record keeps for the one spoken.
TEST_F(SessionTest, TheRecordIsWrittenWithTheLanguageThePreferencesName) {
  // The record says English each time while the preferences name another language. German is
  // included as a language the record can hold itself, next to two that it cannot.
  for (const char* code : {"pl", "sk", "de"}) {
    WriteFile(dir / "brimtal.CFG", SettingsBytes(1, "old.txt"));
    WriteFile(dir / "brimtal.ini", std::string("[Brimtal]\nlanguage=") + code + "\n");
    Session fresh{dir / "brimtal"};
    fresh.Start();
    // LanguageOfCode gives an optional. Comparing the language with it directly also fails when
    // the code is unknown, so the dereference further down rests on a known code.
    EXPECT_EQ(fresh.language(), LanguageOfCode(code));
    for (auto [row, text] : {std::pair{kRowL, "2"}, {kRowS, "100"}, {kRowV, "0.1"}, {kRowM, "300"}})
      ASSERT_EQ(fresh.Inputs().LeaveRow(row, text).validation.outcome, kAccepted);
    ASSERT_FALSE(fresh.Docs().Calculate(dir / "protocol.txt").error);
    // The byte is made unsigned before the comparison because char may be signed, which would turn
    // a value above 127 negative.
    EXPECT_EQ(static_cast<unsigned char>(ReadFile(dir / "brimtal.CFG").at(0)),
              EntryOf(*LanguageOfCode(code)).recordIndex)
        << code;
  }
}

TEST_F(SessionTest, ALanguageThePreferencesNameThatIsNotSpokenLeavesTheRecordsAndIsKept) {
  // Codes are matched exactly: an unknown code, an empty one, one in capitals and one with a space
  // inside all count as not spoken. The record's language, 1 for English, then applies.
  for (const char* line : {"language=fr", "language=", "language=SK", "language=s k"}) {
    WriteFile(dir / "brimtal.CFG", SettingsBytes(1, "old.txt"));
    WriteFile(dir / "brimtal.ini", std::string("[Brimtal]\n") + line + "\n");
    Session fresh{dir / "brimtal"};
    fresh.Start();
    EXPECT_EQ(fresh.language(), kEnglish) << line;
    // Keeping a tolerance makes the session rewrite brimtal.ini. The line it could not use must
    // come through that rewrite as it was, so that a language this program does not speak is not
    // erased.
    fresh.Shop().KeepTolerance(0.01);
    EXPECT_NE(ReadFile(dir / "brimtal.ini").find(line), std::string::npos) << line;
  }
}

TEST_F(SessionTest, SetDataFileStoresThePathWithNulsAfterIt) {
  // The old path fills the field with 999 characters, so any byte that the shorter path fails to
  // clear would show up as an x.
  WriteFile(dir / "brimtal.CFG", SettingsBytes(0, std::string(999, 'x')));
  session.Start();
  EXPECT_EQ(session.Docs().SetDataFile(" /a b/p.txt ").shown, " /a b/p.txt ");
  const TSettingsRecord& settings = session.settings();
  EXPECT_EQ(settings.DataFileView(), " /a b/p.txt ");
  // The new path is 12 bytes long, counting the spaces at both ends, which are kept. Everything
  // from offset 12 to the end of the field must be NUL, not just the first byte after the path.
  EXPECT_EQ(std::count(settings.DataFile + 12, settings.DataFile + kDataFileSize, '\0'),
            static_cast<long>(kDataFileSize - 12));
  EXPECT_EQ(session.Docs().SetDataFile("").shown, "");
}

// 999 characters are 999 bytes in Windows-1250, whatever the letters.
TEST_F(SessionTest, SetDataFileKeeps999CharactersOfAnyLetters) {
  session.Start();
  // Text that is too long is cut to 999 characters rather than refused, and shown returns the cut
  // form. The last byte of the field stays NUL, so the stored path is terminated even at full
  // length.
  EXPECT_EQ(session.Docs().SetDataFile(std::string(1200, 'a')).shown, std::string(999, 'a'));
  EXPECT_EQ(session.settings().DataFile[kDataFileSize - 1], '\0');
  std::string czech;
  // Each letter takes two bytes in UTF-8, so the input is 1020 bytes long but only 510 after
  // conversion. A limit applied before the conversion would cut this path.
  for (int i = 0; i < 510; ++i) czech += "\xC5\xBE";  // 510 times 'ž'
  const PathChange change = session.Docs().SetDataFile(czech);
  EXPECT_EQ(change.shown, std::string(510, '\x9E'));
  EXPECT_EQ(change.message, "");
  EXPECT_EQ(session.settings().DataFileView(), std::string(510, '\x9E'));
}

// The text is a std::string because one case holds a NUL in the middle, which a plain C string
// would end at.
struct RefusedPathCase {
  const char* name;
  std::string text;
  std::string message;
};

// GoogleTest finds this overload by the argument's type and uses it in test listings and failures.
// Without it the parameter would be printed as raw bytes.
void PrintTo(const RefusedPathCase& c, std::ostream* os) {
  *os << c.name;
}

class RefusedPathTest : public SessionTest,
                        public ::testing::WithParamInterface<RefusedPathCase> {};

// A path that cannot be stored unchanged is neither stored nor written to.
TEST_P(RefusedPathTest, SaysWhyAndKeepsTheStoredPath) {
  StartWithExample();
  session.Docs().SetDataFile(dir / "good.txt");
  const PathChange change = session.Docs().SetDataFile(GetParam().text);
  // An empty optional means that nothing was stored. It differs from an empty string, which is the
  // result of storing an empty path.
  EXPECT_EQ(change.shown, std::nullopt);
  EXPECT_EQ(change.message, GetParam().message);
  EXPECT_EQ(session.settings().DataFileView(), dir / "good.txt");
  // Calculate gets the path as its own argument and does not rely on an earlier SetDataFile, so it
  // has to make the same check and give the same reason.
  const WriteOutcome result = session.Docs().Calculate(GetParam().text);
  EXPECT_EQ(result.statuses.back(), "Write error!");
  EXPECT_EQ(result.pathMessage, GetParam().message);
  EXPECT_EQ(testing::FilesIn(dir.path()), 1u);  // only the settings file
  // A good path afterwards clears the message.
  EXPECT_EQ(session.Docs().SetDataFile(dir / "good.txt").message, "");
}

// The first two paths hold characters that Windows-1250 lacks, the others control characters, and
// each group has its own message. The NUL case passes the length 12, since the literal would
// otherwise end after "/tmp/a".
INSTANTIATE_TEST_SUITE_P(
    Paths, RefusedPathTest,
    ::testing::Values(RefusedPathCase{"Cjk", "/tmp/\xE6\xBC\xA2\xE5\xAD\x97.txt",
                                      "The path holds an unsupported character"},
                      RefusedPathCase{"Emoji", "/tmp/\xF0\x9F\x98\x80.txt",
                                      "The path holds an unsupported character"},
                      RefusedPathCase{"LineFeed", "/tmp/a\nb.txt",
                                      "The path holds a control character"},
                      RefusedPathCase{"Tab", "/tmp/a\tb.txt", "The path holds a control character"},
                      RefusedPathCase{"Nul", std::string("/tmp/a\0b.txt", 12),
                                      "The path holds a control character"}),
    [](const auto& info) { return info.param.name; });

TEST_F(SessionTest, CzechPathNamesTheFileInTheFileSystemsEncoding) {
  StartWithExample();
  const std::string utf8 = dir / "\xC4\x8D\xC5\x99/\xC4\x8D\xC5\x99.txt";  // čř/čř.txt
  // SetDataFile takes UTF-8 and returns Windows-1250: the two bytes C4 8D become E8, and C5 99
  // become F8. The directory part is the same in both forms.
  const PathChange change = session.Docs().SetDataFile(utf8);
  const std::string shown = (dir / "") + "\xE8\xF8/\xE8\xF8.txt";  // Windows-1250 bytes
  EXPECT_EQ(change.shown, shown);
  // The protocol is written under the UTF-8 name. Its folder does not exist yet, so this also
  // relies on Calculate creating folders whose names hold such letters.
  const WriteOutcome result = session.Docs().Calculate(utf8);
  EXPECT_EQ(result.statuses.back(), "Done!");
  EXPECT_EQ(ReadFile(utf8), Fixture("protocol_en.txt"));
  // The settings hold the path in Windows-1250.
  EXPECT_EQ(ReadFile(dir / "brimtal.CFG"), SettingsBytes(1, shown));
}

TEST_F(SessionTest, ALongFileNameTheFileSystemAllowsIsWritten) {
  StartWithExample();
  // The division binds before the plus, so ".txt" is added to the finished path: 251 + 4 = 255
  // bytes, the usual limit for one name. A temporary file named by lengthening this name would
  // exceed it.
  const std::string path = dir / std::string(251, 'n') + ".txt";  // 255 bytes
  EXPECT_EQ(session.Docs().Calculate(path).statuses.back(), "Done!");
  EXPECT_EQ(ReadFile(path), Fixture("protocol_en.txt"));
}

// The executable and its settings file are never overwritten by a protocol, whatever
// way the path names them.
TEST_F(SessionTest, NeverWritesOverTheProgramOrItsSettings) {
  WriteFile(dir / "brimtal", "the program");
  // The folder must really exist, because POSIX resolves "sub/../brimtal" by walking through sub.
  // These spellings differ as text but name the same files, so comparing strings would not be
  // enough.
  std::filesystem::create_directory(dir / "sub");
  std::vector<std::string> paths{dir / "brimtal",     dir / "sub/../brimtal",
                                 dir / "brimtal.CFG", dir / "sub/../brimtal.CFG",
                                 dir / "brimtal.ini", dir / "sub/../brimtal.ini"};
#ifndef _WIN32  // symbolic links need a privilege on Windows
  std::filesystem::create_symlink(dir / "brimtal", dir / "link");
  paths.push_back(dir / "link");
#endif
  StartWithExample();
  // Accepting a tolerance writes brimtal.ini at once. The copies below are taken after this, so a
  // difference at the end can only come from the refused calculations.
  ASSERT_TRUE(session.Measuring().SetTolerance("0.010").accepted);  // the preferences file is there
  const std::string settingsBefore = ReadFile(dir / "brimtal.CFG");
  const std::string preferencesBefore = ReadFile(dir / "brimtal.ini");
  for (const std::string& path : paths) {
    const WriteOutcome result = session.Docs().Calculate(path);
    EXPECT_EQ(result.statuses.back(), "Write error!") << path;
    // The refusal has an error code of its own. Checking it tells a deliberate refusal from a
    // write that merely happened to fail.
    EXPECT_EQ(result.error, std::errc::operation_not_permitted) << path;
  }
  EXPECT_EQ(ReadFile(dir / "brimtal"), "the program");
  EXPECT_EQ(ReadFile(dir / "brimtal.CFG"), settingsBefore);
  EXPECT_EQ(ReadFile(dir / "brimtal.ini"), preferencesBefore);
}

// Installed where the user may not write, the settings still persist: in their own folder.
// POSIX only: on Windows a folder's read-only attribute does not stop new files; the
// platform test covers the Windows fallback.
#ifndef _WIN32
TEST(SessionInAReadOnlyProgramFolder, KeepsTheSettingsInTheUsersFolder) {
  // A process such as root ignores permission bits. For it the folder would be writable, and the
  // fallback under test would not be used.
  if (!testing::PermissionBitsBite()) GTEST_SKIP() << "permission bits do not stop this process";
  TempDir dir;
  std::filesystem::create_directory(dir / "bin");
  testing::SetMode(dir / "bin", 0555);
  // Set before the sessions are made, so that the fallback lands in the temporary directory and
  // not in the real configuration folder of whoever runs the tests.
  setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  {
    // The inner block destroys the first session before the second is made, so the second can know
    // only what was written to disk.
    Session first{dir / "bin/brimtal"};
    first.Start();
    first.ChooseLanguage(kGerman);
    first.Measuring().SetTolerance("0.02");
    for (auto [row, text] : {std::pair{kRowL, "2"}, {kRowS, "100"}, {kRowV, "0.1"}, {kRowM, "300"}})
      first.Inputs().LeaveRow(row, text);
    first.Docs().SetDataFile(dir / "p.txt");
    ASSERT_EQ(first.Docs().Calculate(dir / "p.txt").error, std::error_code());
  }
  Session second{dir / "bin/brimtal"};
  second.Start();
  EXPECT_EQ(second.language(), kGerman);
  EXPECT_EQ(second.settings().DataFileView(), dir / "p.txt");
  EXPECT_EQ(second.Measuring().ToleranceText(), "0.020");
  // The fallback keeps both the file name and the full record size, and creates the folders config
  // and brimtal on the way.
  EXPECT_EQ(ReadFile(dir / "config/brimtal/brimtal.CFG").size(), kSettingsFileSize);
  // The environment belongs to the whole process, so the variable must not stay set for the tests
  // that follow.
  unsetenv("XDG_CONFIG_HOME");
  testing::SetMode(dir / "bin", 0755);
}
#endif

// In the program itself nobody names the executable: the platform does.
TEST(SessionOfTheRunningProgram, NeverWritesOverTheRunningExecutable) {
  // No path is passed in, so the session has to ask the platform where the running program is,
  // here the test binary itself.
  Session session;
  session.Start();
  for (auto [row, text] : {std::pair{kRowL, "2"}, {kRowS, "100"}, {kRowV, "0.1"}, {kRowM, "300"}})
    session.Inputs().LeaveRow(row, text);
#ifdef _WIN32
  const std::string self = ExecutablePath();
#else
  // On this side the path comes from the kernel's link and not from ExecutablePath, so the
  // expectation does not depend on the function the session may use.
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
#endif
  const std::string before = ReadFile(self);
  EXPECT_EQ(session.Docs().Calculate(self).error, std::errc::operation_not_permitted);
  EXPECT_EQ(ReadFile(self), before);
}

TEST_F(SessionTest, ASettingsFileNotYetWrittenIsProtectedToo) {
  session.Start();
  for (auto [row, text] : {std::pair{kRowL, "2"}, {kRowS, "100"}, {kRowV, "0.1"}, {kRowM, "300"}})
    session.Inputs().LeaveRow(row, text);
  // No file stands at this path yet, so there is nothing to compare by file identity: the refusal
  // has to come from the path itself. Otherwise a protocol would lie where the next start looks
  // for settings.
  EXPECT_EQ(session.Docs().Calculate(dir / "brimtal.CFG").error,
            std::errc::operation_not_permitted);
  EXPECT_FALSE(std::filesystem::exists(dir / "brimtal.CFG"));
}

TEST_F(SessionTest, CalculateWritesTheProtocolThenSavesTheSettings) {
  StartWithExample();
  // Neither out nor sub exists, so Calculate has to create both.
  const std::string path = dir / "out/sub/protocol.txt";
  const WriteOutcome result = session.Docs().Calculate(path);
  EXPECT_EQ(result.statuses, (std::vector<std::string>{"Calculating...", "Done!"}));
  EXPECT_EQ(result.path, path);
  EXPECT_FALSE(result.error);
  EXPECT_EQ(ReadFile(path), Fixture("protocol_en.txt"));
  // The path saved is the one last stored, not the one written to.
  EXPECT_EQ(ReadFile(dir / "brimtal.CFG"), SettingsBytes(1, "old.txt"));
  // SetDataFile changes the record in memory only; the Calculate after it puts the path on disk.
  // The order matters, because saving comes after the protocol has been written.
  session.Docs().SetDataFile(path);
  session.Docs().Calculate(path);
  EXPECT_EQ(ReadFile(dir / "brimtal.CFG"), SettingsBytes(1, path));
}

TEST_F(SessionTest, CalculateWithoutAOneMetreCircleOnlyClearsTheStatus) {
  WriteFile(dir / "brimtal.CFG", SettingsBytes(1, "old.txt"));
  session.Start();
  // L 0.1 and h 10 give D = 0.00025 km.
  for (auto [row, text] : {std::pair{kRowL, "0.1"}, {kRowS, "10"}, {kRowV, "10"}, {kRowM, "10"}})
    session.Inputs().LeaveRow(row, text);
  // Leaving M again with the same text fetches the current results. The inputs count as ready
  // although the circle is too small: 0.1² / (4 × 0.01) = 0.25 m, under one metre. Only Calculate
  // finds that out.
  ASSERT_TRUE(session.Inputs().LeaveRow(kRowM, "10").results.readyToCalculate);
  const WriteOutcome result = session.Docs().Calculate(dir / "p.txt");
  // The one empty status clears the line; neither "Calculating..." nor an error is shown. The
  // settings are not saved either, since no protocol was written.
  EXPECT_EQ(result.statuses, (std::vector<std::string>{""}));
  EXPECT_EQ(result.path, std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(dir / "p.txt"));
  EXPECT_EQ(ReadFile(dir / "brimtal.CFG"), SettingsBytes(1, "old.txt"));
}

TEST_F(SessionTest, SettingsThatCannotBeSavedDoNotSpoilTheProtocol) {
  StartWithExample();
  // The file is swapped for a folder only after Start has read it, so loading works and just the
  // later save fails. The result still reports the protocol, which is complete by then.
  std::filesystem::remove(dir / "brimtal.CFG");
  std::filesystem::create_directory(dir / "brimtal.CFG");
  const WriteOutcome result = session.Docs().Calculate(dir / "p.txt");
  EXPECT_EQ(result.statuses.back(), "Done!");
  EXPECT_EQ(ReadFile(dir / "p.txt"), Fixture("protocol_en.txt"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "brimtal.CFG"));
}

// Where the preferences file could not be read whole, every change lasts for this run and
// the file stays as it was; the note says why, in the window's language.
struct UnsavedPreferences {
  const char* name;
  // Puts the obstacle at the path of brimtal.ini, which is given in UTF-8. It runs before the
  // session starts, because the file is judged when it is read.
  std::function<void(const std::string& path)> make;
  Language language;
  const char* note;  // UTF-8
};

void PrintTo(const UnsavedPreferences& c, std::ostream* os) {
  *os << c.name;
}

class UnsavedPreferencesTest : public SessionTest,
                               public ::testing::WithParamInterface<UnsavedPreferences> {};

TEST_P(UnsavedPreferencesTest, AreKeptForThisRunAndSaidSo) {
  GetParam().make(dir / "brimtal.ini");
  StartWithExample();
  session.ChooseLanguage(GetParam().language);
  // The language is chosen after the start, so the note has to be put together when it is asked
  // for. The session speaks Windows-1250, hence the conversion of the expected text.
  EXPECT_EQ(session.PreferencesNote(), Utf8ToCp1250(GetParam().note));
  // Looks at the kind of file without opening it, since opening a FIFO can block. The same check
  // after the change shows that the obstacle was not replaced by a regular file.
  const auto type = std::filesystem::symlink_status(dir.path() / "brimtal.ini").type();
  EXPECT_TRUE(session.Measuring().SetTolerance("0.02").accepted);
  // The new tolerance holds in memory although it cannot be written, so the operator can go on
  // working with it in this run.
  EXPECT_EQ(session.Shop().kept().tolerance, 0.02);
  EXPECT_EQ(std::filesystem::symlink_status(dir.path() / "brimtal.ini").type(), type);
}

std::vector<UnsavedPreferences> UnsavedPreferencesFiles() {
  return {
      {"TooLarge",
       [](const std::string& p) {
         std::string text = "[Brimtal]\ntolerance=0.010\n";
         // One byte over the limit, padded with blank lines after valid settings. Size is thus the
         // only reason not to read the file, and the tolerance inside it must not be taken up.
         text.resize(kLargestPreferencesFile + 1, '\n');
         WriteFile(p, text);
       },
       kEnglish, "brimtal.ini is larger than 16 MiB: changes are not saved"},
      {"Folder", [](const std::string& p) { std::filesystem::create_directory(testing::Utf8(p)); },
       kCzech, "brimtal.ini je složka: změny se neukládají"},
#ifndef _WIN32
      {"Fifo", [](const std::string& p) { mkfifo(p.c_str(), 0666); }, kGerman,
       "brimtal.ini ist keine normale Datei (FIFO, Gerät): nicht gespeichert"},
#endif
  };
}

INSTANTIATE_TEST_SUITE_P(Files, UnsavedPreferencesTest,
                         ::testing::ValuesIn(UnsavedPreferencesFiles()),
                         [](const auto& info) { return std::string(info.param.name); });

// The counterpart to the cases above: with no brimtal.ini at all the note stays empty, so a
// missing file does not count as one that could not be read.
TEST_F(SessionTest, PreferencesThatAreWrittenSayNothing) {
  StartWithExample();
  EXPECT_EQ(session.PreferencesNote(), "");
}

struct WriteFault {
  const char* name;
  // Prepares the fault in the test's directory and returns the protocol path to use.
  std::function<std::string(const TempDir&)> prepare;
  // Faults that no file arrangement can produce are injected into the file replacement; an empty
  // value injects none.
  ReplaceFileFaults seam;
  // Set for cases that rely on the system denying access. They are skipped where the process may
  // write regardless of the mode.
  bool needsPermissionBits = false;
};

void PrintTo(const WriteFault& fault, std::ostream* os) {
  *os << fault.name;
}

// Differs from anything Calculate writes, so a protocol that was replaced or cut short shows up at
// once.
const std::string kOldProtocol = "the protocol of the last roll\r\n";

std::string OldProtocolAt(const std::string& path) {
  WriteFile(path, kOldProtocol);
  return path;
}

class CalculateFaultTest : public SessionTest, public ::testing::WithParamInterface<WriteFault> {};

// The operator sees the error, keeps the previous protocol, and the settings stay as they
// were: a failed protocol is not a reason to remember its path.
TEST_P(CalculateFaultTest, ShowsTheErrorAndLosesNothing) {
  if (GetParam().needsPermissionBits && !testing::PermissionBitsBite()) {
    GTEST_SKIP() << "permission bits do not stop this process";
  }
  const std::string path = GetParam().prepare(dir);
  // Recorded before the calculation: only cases that began with a regular file have an old
  // protocol to compare. Reading the path in the others could block on a FIFO or fail on a folder.
  const bool hadProtocol = std::filesystem::is_regular_file(path);
  StartWithExample();
  // Puts the new path into the record in memory. Had the failed calculation saved the settings all
  // the same, the file would now differ from the copy taken next.
  session.Docs().SetDataFile(path);
  const std::string settingsBefore = ReadFile(dir / "brimtal.CFG");
  // Armed as the last step before Calculate, so that the preparation is not hit by it. TearDown
  // disarms it.
  SetReplaceFileFaultsForTesting(GetParam().seam);
  const WriteOutcome result = session.Docs().Calculate(path);
  EXPECT_EQ(result.statuses, (std::vector<std::string>{"Calculating...", "Write error!"}));
  EXPECT_TRUE(result.error);
  EXPECT_EQ(ReadFile(dir / "brimtal.CFG"), settingsBefore);
  if (hadProtocol) {
    EXPECT_EQ(ReadFile(path), kOldProtocol);
  }
}

std::vector<WriteFault> WriteFaults() {
  std::vector<WriteFault> faults{
      WriteFault{"DirectoryAtThePath",
                 [](const TempDir& d) {
                   std::filesystem::create_directory(d / "taken");
                   return d / "taken";
                 },
                 {}},
      WriteFault{"ReadOnlyProtocol",
                 [](const TempDir& d) {
                   const std::string path = OldProtocolAt(d / "p.txt");
                   // The directory stays writable, and on POSIX a rename over a read-only file
                   // then succeeds. The refusal therefore needs a look at the file's own mode. The
                   // case is not marked as needing permission bits, so it is expected everywhere.
                   testing::SetMode(path, 0444);
                   return path;
                 },
                 {}},
      WriteFault{"PathUnderARegularFile",
                 [](const TempDir& d) {
                   // The parent of the path is a regular file, so creating missing folders cannot
                   // help, and that file has to stay in place.
                   WriteFile(d / "file", kOldProtocol);
                   return d / "file/p.txt";
                 },
                 {}},
      WriteFault{"DiskFullHalfWay",
                 [](const TempDir& d) { return OldProtocolAt(d / "p.txt"); },
                 {.failWrite = true}},
      WriteFault{"ReadOnlyDirectoryNewProtocol",
                 [](const TempDir& d) {
                   std::filesystem::create_directory(d / "ro");
                   testing::SetMode(d / "ro", 0555);
                   return d / "ro/p.txt";
                 },
                 {},
                 true},
      WriteFault{"ReadOnlyDirectoryAndProtocol",
                 [](const TempDir& d) {
                   // The order counts: the protocol must be written before it and its directory
                   // lose their write permission.
                   std::filesystem::create_directory(d / "ro");
                   const std::string path = OldProtocolAt(d / "ro/p.txt");
                   testing::SetMode(path, 0444);
                   testing::SetMode(d / "ro", 0555);
                   return path;
                 },
                 {},
                 true},
#ifdef _WIN32
      WriteFault{"NullDevice", [](const TempDir&) { return std::string("NUL"); }, {}},
#else
      WriteFault{"NullDevice", [](const TempDir&) { return std::string("/dev/null"); }, {}},
      WriteFault{"FullDevice", [](const TempDir&) { return std::string("/dev/full"); }, {}},
      WriteFault{"Fifo",
                 [](const TempDir& d) {
                   // Nobody reads from this FIFO, so an ordinary open for writing would hang the
                   // test. The kind of file has to be checked before it is opened. The null device
                   // is refused as well, since it accepts every byte and keeps none.
                   mkfifo((d / "fifo").c_str(), 0666);
                   return d / "fifo";
                 },
                 {}},
#endif
  };
  return faults;
}

INSTANTIATE_TEST_SUITE_P(Faults, CalculateFaultTest, ::testing::ValuesIn(WriteFaults()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace brimtal

namespace brimtal {
namespace {

class ReadingSessionTest : public SessionTest {
 protected:
  // Stands for a reading that must be accepted. ASSERT needs a void function and ends only this
  // helper, so the calling test goes on after a failure.
  void Read(std::size_t point, Side side, const char* text) {
    ASSERT_TRUE(session.Measuring().EnterReading(point, side, text).accepted) << text;
  }
};

TEST_F(ReadingSessionTest, PointsFollowLhAndMAndANewTableClearsTheReadings) {
  StartWithExample();
  // A spacing of 300 and one of 250 both give five points here. The count alone cannot show that
  // the table is new, which is why the test follows a reading through the changes.
  ASSERT_EQ(session.Inputs().points().size(), 5u);
  Read(1, Side::kLeft, "0,012");
  EXPECT_EQ(session.Measuring().measurements().readings[1].left, 0.012);
  // S changes nothing about the points.
  EXPECT_FALSE(session.Inputs().LeaveRow(kRowS, "120").pointsChanged);
  // The same M again keeps them too.
  EXPECT_FALSE(session.Inputs().LeaveRow(kRowM, "300").pointsChanged);
  EXPECT_EQ(session.Measuring().measurements().readings[1].left, 0.012);
  // Another M is another table.
  EXPECT_TRUE(session.Inputs().LeaveRow(kRowM, "250").pointsChanged);
  EXPECT_EQ(session.Inputs().points().size(), 5u);
  // Default readings mean that both sides are empty. A value measured at the old position must not
  // be carried over to the point that now has its index.
  EXPECT_EQ(session.Measuring().measurements().readings[1], PointReadings{});
}

TEST_F(ReadingSessionTest, AReadingThatIsNoNumberIsRefusedAndAnEmptyOneClears) {
  StartWithExample();
  const ValueEntry bad = session.Measuring().EnterReading(0, Side::kRight, "x1");
  EXPECT_FALSE(bad.accepted);
  EXPECT_EQ(bad.message, "Not a number");
  Read(0, Side::kRight, " 0.0125 ");
  // Readings are shown with three decimals, so 0.0125 appears as 0.013. The spaces around the
  // number in the entry before it are accepted.
  EXPECT_EQ(session.Measuring().EnterReading(0, Side::kRight, "0.0125").shown, "0.013");
  Read(0, Side::kRight, "");
  EXPECT_EQ(session.Measuring().measurements().readings[0].right, std::nullopt);
  // The index 99 lies far beyond the five points. It is refused through the result, like a bad
  // number, and must not reach the readings.
  EXPECT_FALSE(session.Measuring().EnterReading(99, Side::kLeft, "1").accepted);
}

TEST_F(ReadingSessionTest, ToleranceIsKeptInThePreferencesFileBesideTheSettings) {
  StartWithExample();
  EXPECT_EQ(session.Measuring().SetTolerance("0,01").shown, "0.010");
  // The whole file is compared: it is written as soon as the tolerance is accepted, in the form
  // shown to the operator, and holds no language line because none was chosen.
  EXPECT_EQ(ReadFile(dir / "brimtal.ini"), "[Brimtal]\ntolerance=0.010\n");
  EXPECT_FALSE(session.Measuring().SetTolerance("-1").accepted);
  Session next{dir / "brimtal"};
  next.Start();
  EXPECT_EQ(next.Measuring().ToleranceText(), "0.010");
  // Empty text is a valid entry that removes the tolerance, unlike "-1", which is refused. The
  // third session shows that the removal was saved as well.
  EXPECT_TRUE(next.Measuring().SetTolerance("").accepted);
  Session third{dir / "brimtal"};
  third.Start();
  EXPECT_EQ(third.Measuring().ToleranceText(), "");
  // The 1008-byte settings record is untouched by all this.
  EXPECT_EQ(ReadFile(dir / "brimtal.CFG"), SettingsBytes(1, "old.txt"));
}

TEST_F(ReadingSessionTest, CalculateWritesTheRecordAndACsvBesideIt) {
  StartWithExample();
  session.Measuring().SetTolerance("0.005");
  Read(0, Side::kLeft, "0.001");
  Read(3, Side::kRight, "0.090");
  // The capital extension checks that the ending is replaced whatever its case: the table goes to
  // p.csv, not p.TXT.csv.
  const std::string path = dir / "p.TXT";
  ASSERT_EQ(session.Docs().Calculate(path).statuses.back(), "Done!");
  const std::string protocol = ReadFile(path);
  // A side without a reading keeps the blank for handwriting, while the measured side has its
  // number.
  EXPECT_NE(protocol.find("                           0.001   |   __________\r\n"),
            std::string::npos);
  // Point 3 at a spacing of 300 is the position 900, and the verdict names the side too. The
  // reading of 0.001 at point 0 does not lead to this verdict.
  EXPECT_NE(protocol.find("Verdict                       : Out of tolerance    900 right"),
            std::string::npos);
  // The table starts with the UTF-8 byte order mark, which spreadsheet programs use to recognise
  // the encoding.
  EXPECT_EQ(ReadFile(dir / "p.csv").substr(0, 3), "\xEF\xBB\xBF");
}

TEST_F(ReadingSessionTest, WithoutReadingsNoCsvIsWritten) {
  StartWithExample();
  // A tolerance alone leaves no trace in the protocol: the bytes equal the fixture that other
  // tests get without setting one.
  session.Measuring().SetTolerance("0.005");
  ASSERT_EQ(session.Docs().Calculate(dir / "p.TXT").statuses.back(), "Done!");
  EXPECT_EQ(ReadFile(dir / "p.TXT"), Fixture("protocol_en.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir / "p.csv"));
}

TEST_F(ReadingSessionTest, ReopenRestoresTheMeasurementAndWritesTheSameBytes) {
  StartWithExample();
  session.Measuring().SetTolerance("0.005");
  Read(1, Side::kLeft, "0.012");
  Read(4, Side::kRight, "0.101");
  ASSERT_EQ(session.Docs().Calculate(dir / "p.TXT").statuses.back(), "Done!");
  const std::string written = ReadFile(dir / "p.TXT");

  Session other{dir / "brimtal"};
  other.Start();
  // Every input differs from the one in the protocol, so a value that Reopen failed to restore
  // cannot pass unnoticed.
  for (auto [row, text] : {std::pair{kRowL, "3"}, {kRowS, "50"}, {kRowV, "0.2"}, {kRowM, "100"}})
    other.Inputs().LeaveRow(row, text);
  other.Measuring().SetTolerance("0.1");
  const Reopening reopened = other.Docs().Reopen(dir / "p.TXT");
  ASSERT_TRUE(reopened.opened) << reopened.message;
  EXPECT_EQ(reopened.textL, "2.000");
  EXPECT_EQ(reopened.textV, "0.100");
  EXPECT_EQ(reopened.textM, "300.000");
  EXPECT_EQ(reopened.textTolerance, "0.005");
  // S keeps the 50 typed in this session. It has to be entered again below, or the new protocol
  // would differ from the first.
  EXPECT_EQ(other.Measuring().Sheet().values[1].number, "50.000");  // S is not in the protocol
  EXPECT_EQ(other.Measuring().measurements().readings[1].left, 0.012);
  // S 100 again gives the same RK, and so the same bytes.
  other.Inputs().LeaveRow(kRowS, "100");
  ASSERT_EQ(other.Docs().Calculate(dir / "again.TXT").statuses.back(), "Done!");
  EXPECT_EQ(ReadFile(dir / "again.TXT"), written);
}

// What cannot be reopened changes nothing and says what it is, in the window's language:
// "Not a Brimtal protocol" only for a plain file that holds something else.
struct ReopenRefusal {
  const char* name;
  std::function<std::string(const TempDir&)> prepare;  // returns the path to reopen
  Language language;
  const char* message;  // UTF-8
  bool needsPermissionBits = false;
};

void PrintTo(const ReopenRefusal& c, std::ostream* os) {
  *os << c.name;
}

class ReopenRefusalTest : public ReadingSessionTest,
                          public ::testing::WithParamInterface<ReopenRefusal> {};

TEST_P(ReopenRefusalTest, ChangesNothingAndSaysWhatStandsThere) {
  if (GetParam().needsPermissionBits && !testing::PermissionBitsBite()) {
    GTEST_SKIP() << "permission bits do not stop this process";
  }
  StartWithExample();
  Read(0, Side::kLeft, "0.001");
  session.ChooseLanguage(GetParam().language);
  // The obstacle is prepared only now, with the session running and a reading entered, so there is
  // a state that a half-finished reopening could damage.
  const Reopening result = session.Docs().Reopen(GetParam().prepare(dir));
  EXPECT_FALSE(result.opened);
  EXPECT_EQ(result.message, Utf8ToCp1250(GetParam().message));
  EXPECT_FALSE(result.languageChanged);
  // Inputs and readings are both checked: a refusal has to come before the first of them is
  // replaced.
  EXPECT_EQ(session.Measuring().Sheet().values[0].number, "2.000");
  EXPECT_EQ(session.Measuring().measurements().readings[0].left, 0.001);
}

std::vector<ReopenRefusal> ReopenRefusals() {
  return {
      {"PlainFileThatIsNoProtocol",
       [](const TempDir& d) {
         WriteFile(d / "notes.txt", "not a protocol\r\n");
         return d / "notes.txt";
       },
       kEnglish, "Not a Brimtal protocol"},
      {"Folder",
       [](const TempDir& d) {
         std::filesystem::create_directory(d.path() / "protokol.TXT");
         return d / "protokol.TXT";
       },
       kCzech, "protokol.TXT je složka"},
      {"UnsupportedCharacter", [](const TempDir& d) { return d / "\u6F22\u5B57.TXT"; }, kEnglish,
       "The path holds an unsupported character"},
#ifndef _WIN32
      {"Fifo",
       [](const TempDir& d) {
         // Opening a FIFO for reading waits for a writer, and there is none. The kind of file must
         // be known before it is opened.
         mkfifo((d / "fifo.TXT").c_str(), 0666);
         return d / "fifo.TXT";
       },
       kEnglish, "fifo.TXT is not a plain file (a FIFO, a device)"},
      {"LinkToTheNullDevice",
       [](const TempDir& d) {
         // The link is judged by what it leads to, but the message names the link. Simply reading
         // it would give an empty text, which looks like a plain file that is no protocol.
         std::filesystem::create_symlink("/dev/null", d.path() / "null.TXT");
         return d / "null.TXT";
       },
       kGerman, "null.TXT ist keine normale Datei (FIFO, Gerät)"},
      {"PathUnderARegularFile",
       [](const TempDir& d) {
         // The system reports this differently from a missing file, and the message keeps the two
         // apart.
         WriteFile(d / "file", "x");
         return d / "file/p.TXT";
       },
       kEnglish, "p.TXT cannot be read: part of the path is a file"},
      {"Missing", [](const TempDir& d) { return d / "weg.TXT"; }, kGerman,
       "weg.TXT ist nicht lesbar: Datei nicht vorhanden"},
      {"UnreadableFile",
       [](const TempDir& d) {
         WriteFile(d / "p.TXT", "x");
         testing::SetMode(d / "p.TXT", 0);
         return d / "p.TXT";
       },
       kEnglish, "p.TXT cannot be read: access denied", true},
#endif
  };
}

INSTANTIATE_TEST_SUITE_P(Paths, ReopenRefusalTest, ::testing::ValuesIn(ReopenRefusals()),
                         [](const auto& info) { return std::string(info.param.name); });

// A field or cell that shows a refused text holds the value accepted before it: no document
// may be made of that stale value.
struct StaleCase {
  const char* name;
  std::function<void(Session&)> refuse;
  std::function<void(Session&)> mend;
};

class StaleInputTest : public ReadingSessionTest,
                       public ::testing::WithParamInterface<StaleCase> {};

TEST_P(StaleInputTest, RefusesEveryDocumentUntilMended) {
  StartWithExample();
  Read(0, Side::kLeft, "0.001");
  // Makes sure that the refusal below comes from the case and not from the starting state.
  ASSERT_TRUE(session.Docs().EverythingShownAccepted());
  GetParam().refuse(session);
  EXPECT_FALSE(session.Docs().EverythingShownAccepted());
  EXPECT_EQ(session.Docs().DocumentRefusal(), "Correct the refused values first");
  const WriteOutcome calculated = session.Docs().Calculate(dir / "p.txt");
  EXPECT_EQ(calculated.statuses.back(), "Correct the refused values first");
  EXPECT_TRUE(calculated.error);
  // Shows that WritePdf checks the inputs before it calls the renderer; a check made afterwards
  // would waste the rendering and draw stale values.
  bool rendered = false;
  const WriteOutcome pdf = session.Docs().WritePdf(dir / "p.txt", [&] {
    rendered = true;
    return std::string("%PDF");
  });
  EXPECT_EQ(pdf.statuses.back(), "Correct the refused values first");
  EXPECT_FALSE(rendered);
  EXPECT_FALSE(std::filesystem::exists(dir / "p.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir / "p.csv"));
  EXPECT_FALSE(std::filesystem::exists(dir / "p.pdf"));
  GetParam().mend(session);
  EXPECT_TRUE(session.Docs().EverythingShownAccepted());
  EXPECT_EQ(session.Docs().Calculate(dir / "p.txt").statuses.back(), "Done!");
}

// Empty text counts differently by field: an emptied S blocks the documents, while an empty
// tolerance is valid and lifts the block. A refused reading is mended either by going back to the
// accepted value or by typing a new one.
INSTANTIATE_TEST_SUITE_P(
    Fields, StaleInputTest,
    ::testing::Values(
        StaleCase{"RefusedL", [](Session& s) { s.Inputs().LeaveRow(kRowL, "9"); },
                  [](Session& s) { s.Inputs().LeaveRow(kRowL, "2"); }},
        StaleCase{"EmptiedS", [](Session& s) { s.Inputs().LeaveRow(kRowS, ""); },
                  [](Session& s) { s.Inputs().LeaveRow(kRowS, "100"); }},
        StaleCase{"RefusedS", [](Session& s) { s.Inputs().LeaveRow(kRowS, "5"); },
                  [](Session& s) { s.Inputs().LeaveRow(kRowS, "100"); }},
        StaleCase{"RefusedH", [](Session& s) { s.Inputs().LeaveRow(kRowV, "20"); },
                  [](Session& s) { s.Inputs().LeaveRow(kRowV, "0.1"); }},
        StaleCase{"RefusedM", [](Session& s) { s.Inputs().LeaveRow(kRowM, "5"); },
                  [](Session& s) { s.Inputs().LeaveRow(kRowM, "300"); }},
        StaleCase{"RefusedTolerance", [](Session& s) { s.Measuring().SetTolerance("abc"); },
                  [](Session& s) { s.Measuring().SetTolerance("0.005"); }},
        StaleCase{"NegativeTolerance", [](Session& s) { s.Measuring().SetTolerance("-1"); },
                  [](Session& s) { s.Measuring().SetTolerance(""); }},
        StaleCase{"RefusedReading",
                  [](Session& s) { s.Measuring().EnterReading(1, Side::kRight, "x"); },
                  [](Session& s) { s.Measuring().RevertReading(1, Side::kRight); }},
        StaleCase{"RefusedReadingRetyped",
                  [](Session& s) { s.Measuring().EnterReading(1, Side::kRight, "x"); },
                  [](Session& s) { s.Measuring().EnterReading(1, Side::kRight, "0.009"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The PDF beside the protocol: the rendered bytes, written as safely as the protocol.
TEST_F(ReadingSessionTest, WritesThePdfBesideTheProtocolOrSaysWhyNot) {
  StartWithExample();
  // WritePdf takes the path of the protocol and changes the extension itself. The 11 bytes include
  // a NUL and FF, so a write that stops at NUL or converts the text would be noticed.
  const WriteOutcome written =
      session.Docs().WritePdf(dir / "roll.txt", [] { return std::string("%PDF-1.4 \0\xFF", 11); });
  EXPECT_EQ(written.statuses, (std::vector<std::string>{"Calculating...", "Done!"}));
  EXPECT_EQ(ReadFile(dir / "roll.pdf"), std::string("%PDF-1.4 \0\xFF", 11));
  EXPECT_FALSE(std::filesystem::exists(dir / "roll.txt"));
  // The folder stands at the derived name taken.pdf and not at the path that is passed in, so the
  // check has to be made on the derived one.
  std::filesystem::create_directory(dir / "taken.pdf");
  const WriteOutcome refused =
      session.Docs().WritePdf(dir / "taken.txt", [] { return std::string("x"); });
  EXPECT_EQ(refused.statuses.back(), "Write error!");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "taken.pdf"));
}

// A blank protocol carries no tolerance: reopening it keeps the shop's standing tolerance.
TEST_F(ReadingSessionTest, ReopeningABlankProtocolKeepsTheTolerance) {
  StartWithExample();
  // Written before any tolerance is set, so the file has none to restore. Where a protocol does
  // carry one, as in the reopening test above, it replaces the session's.
  ASSERT_EQ(session.Docs().Calculate(dir / "blank.txt").statuses.back(), "Done!");
  ASSERT_TRUE(session.Measuring().SetTolerance("0.010").accepted);
  const Reopening reopened = session.Docs().Reopen(dir / "blank.txt");
  ASSERT_TRUE(reopened.opened);
  EXPECT_EQ(reopened.textTolerance, "0.010");
  EXPECT_EQ(session.Measuring().ToleranceText(), "0.010");
  // The preferences file is checked as well, because a reopening that cleared the tolerance there
  // would show only at the next start.
  EXPECT_NE(ReadFile(dir / "brimtal.ini").find("tolerance=0.010"), std::string::npos);
}

}  // namespace
}  // namespace brimtal
