// The Windows platform library under Wine or Windows: wide names at the file-system
// boundary, the replacement that survives a kill, devices refused, and where the
// settings go when the program's folder cannot be written.

#include <gtest/gtest.h>
#include <windows.h>
// windows.h names its own ReplaceFile as a macro; the one tested here is ours.
#undef ReplaceFile

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/directories.h"
#include "platform/executable_path.h"
#include "platform/file_identity.h"
#include "platform/file_reading.h"
#include "platform/file_replacement.h"
#include "platform/library_search.h"
#include "platform/path_text.h"
#include "platform/settings_location.h"
#include "platform/temporary_names.h"
#include "temp_dir.h"

namespace brimtal {
namespace {

using testing::FilesIn;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// The two constants must spell the same two characters: C4 8D is U+010D and C5 99 is U+0159. Tests
// hand the narrow form to the library and look for the wide form on disk, so a wrong conversion
// shows up as a missing name.
const std::string kCzech = "\xC4\x8D\xC5\x99";  // čř in UTF-8
const std::wstring kCzechWide = L"\u010D\u0159";

TEST(ExecutablePath, NamesThisTestWithItsDrive) {
  const std::string self = ExecutablePath();
  // Stops the test here if the path is empty, because substr(1, 2) below would then throw instead
  // of failing with a message.
  ASSERT_GT(self.size(), 3u);
  EXPECT_EQ(self.substr(1, 2), ":\\") << self;
  EXPECT_TRUE(self.ends_with("platform_test.exe")) << self;
  EXPECT_TRUE(std::filesystem::is_regular_file(testing::Utf8(self)));
}

TEST(PathText, BothSlashesSeparate) {
  EXPECT_TRUE(IsPathSeparator('\\'));
  EXPECT_TRUE(IsPathSeparator('/'));
  EXPECT_FALSE(IsPathSeparator(':'));
}

// The name on disk is the Czech one, whatever the ANSI code page (1252 under Wine).
TEST(Directories, MakesNestedFoldersWithWideNames) {
  TempDir dir;
  // Three levels below the temporary folder, joined with both kinds of slash, so a single
  // ForceDirectories call has to split at either one and create each parent first.
  const std::string nested = dir / (kCzech + "\\a/" + kCzech);
  EXPECT_FALSE(DirectoryExists(nested));
  // The result tests true on failure, so EXPECT_FALSE here means the folders were made.
  EXPECT_FALSE(ForceDirectories(nested));
  EXPECT_TRUE(DirectoryExists(nested));
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / kCzechWide / L"a" / kCzechWide));
  EXPECT_FALSE(ForceDirectories(nested));  // already there
  WriteFile(dir / "file", "x");
  // A plain file stands where the parent folder would have to be, so the call must report an
  // error.
  EXPECT_TRUE(ForceDirectories(dir / "file\\sub"));
}

TEST(ReplaceFile, WritesAWideNameAndReplacesWithoutATemporaryLeft) {
  TempDir dir;
  const std::string path = dir / (kCzech + ".txt");
  // The first call creates the file and the second replaces it, so both the missing and the
  // existing target are covered.
  EXPECT_FALSE(ReplaceFile(path, "first", InPlaceFallback::kNever));
  EXPECT_FALSE(ReplaceFile(path, "second", InPlaceFallback::kNever));
  EXPECT_EQ(ReadFile(path), "second");
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / (kCzechWide + L".txt")));
  EXPECT_EQ(FilesIn(dir.path()), 1u);
  // The renamed temporary does not stay hidden.
  const DWORD attributes = GetFileAttributesW((dir.path() / (kCzechWide + L".txt")).c_str());
  EXPECT_EQ(attributes & FILE_ATTRIBUTE_HIDDEN, 0u);
}

// One case of the suite below: prepare sets up the target inside the test's temporary folder, if
// it needs anything there, and returns the path to try.
struct RefusedTarget {
  const char* name;
  std::string (*prepare)(const TempDir&);
  bool readable = false;  // refused for writing only
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const RefusedTarget& c, std::ostream* os) {
  *os << c.name;
}

class RefusedTargetTest : public ::testing::TestWithParam<RefusedTarget> {};

TEST_P(RefusedTargetTest, IsNeitherWrittenNorRead) {
  TempDir dir;
  const std::string path = GetParam().prepare(dir);
  const bool wasDirectory = std::filesystem::is_directory(testing::Utf8(path));
  // The fallback that may write in place is allowed here on purpose: a target must be refused even
  // when no temporary file stands between it and the write.
  EXPECT_TRUE(ReplaceFile(path, "protocol", InPlaceFallback::kWhenNoTempFile));
  std::string bytes;
  // ReadFileStart also tests true on failure, so the negation reads as "the read succeeded". That
  // must be true for ReadOnlyFile and false for the other three.
  EXPECT_EQ(!ReadFileStart(path, 1008, bytes), GetParam().readable);
  EXPECT_EQ(std::filesystem::is_directory(testing::Utf8(path)), wasDirectory);
  // At most the prepared target itself may be there; a temporary left beside p.txt would make two.
  EXPECT_LE(FilesIn(dir.path()), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, RefusedTargetTest,
    ::testing::Values(
        RefusedTarget{"NullDevice", [](const TempDir&) { return std::string("NUL"); }},
        RefusedTarget{"SerialPortInAFolder", [](const TempDir& d) { return d / "COM1"; }},
        RefusedTarget{"Directory",
                      [](const TempDir& d) {
                        std::filesystem::create_directory(d.path() / "taken");
                        return d / "taken";
                      }},
        RefusedTarget{"ReadOnlyFile",
                      [](const TempDir& d) {
                        WriteFile(d / "p.txt", "old");
                        testing::SetMode(d.path() / "p.txt", 0444);
                        return d / "p.txt";
                      },
                      true}),
    [](const auto& info) { return info.param.name; });

TEST(ReadFileStart, ReadsAtMostTheBytesAskedFromAWideName) {
  TempDir dir;
  // Longer than the 1008 bytes asked for below, so the read has to stop at the limit and not at
  // the end of the file.
  WriteFile(dir / kCzech, std::string(2000, 'b'));
  std::string bytes;
  EXPECT_FALSE(ReadFileStart(dir / kCzech, 1008, bytes));
  EXPECT_EQ(bytes, std::string(1008, 'b'));
}

TEST(SameFile, IgnoresCaseAndSpelling) {
  TempDir dir;
  WriteFile(dir / "Brimtal.CFG", "x");
  std::filesystem::create_directory(dir.path() / "sub");
  EXPECT_TRUE(SameFile(dir / "Brimtal.CFG", dir / "brimtal.cfg"));
  EXPECT_TRUE(SameFile(dir / "Brimtal.CFG", dir / "sub\\..\\Brimtal.CFG"));
  EXPECT_TRUE(SameFile(dir / "new.txt", dir / "sub/../NEW.TXT"));  // neither exists yet
  EXPECT_FALSE(SameFile(dir / "Brimtal.CFG", dir / "other.CFG"));
}

// A kill at either moment leaves the old file whole. The child is this very test program,
// started again to run only the write, which the fault seam ends with TerminateProcess.
constexpr wchar_t kChildVariable[] = L"BRIMTAL_KILLED_WRITE";

// In an ordinary run the variable is unset and the test skips. In the child it holds one letter
// followed directly by the path: "mC:\x.txt" means die in the middle of writing C:\x.txt, and "b"
// means die just before the rename.
TEST(KilledWriteChild, WritesAndIsKilled) {
  const wchar_t* task = _wgetenv(kChildVariable);
  if (task == nullptr) GTEST_SKIP() << "run only as the child of KilledWrite";
  const wchar_t moment = task[0];
  const std::u8string path = std::filesystem::path(task + 1).u8string();
  SetReplaceFileFaultsForTesting(
      {.killMidWrite = moment == L'm', .killBeforeRename = moment == L'b'});
  // u8string holds char8_t, which does not convert to std::string, so the bytes are copied across
  // through iterators.
  ReplaceFile({path.begin(), path.end()}, "new", InPlaceFallback::kNever);
  ADD_FAILURE() << "the write was not killed";
}

// Passes the task through this process's own environment, which the child inherits because
// CreateProcessW gets a null environment block. Returns the child's exit code, or 0 if it could
// not be started.
DWORD RunKilledWrite(wchar_t moment, const std::string& path) {
  _wputenv_s(kChildVariable, (moment + testing::Utf8(path).wstring()).c_str());
  // Kept in a non-const string because CreateProcessW may modify the command-line buffer. The
  // quotes keep a program path with spaces in one piece.
  std::wstring command =
      L"\"" + testing::Utf8(ExecutablePath()).wstring() + L"\" --gtest_filter=KilledWriteChild.*";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  DWORD code = 0;
  if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                     &startup, &process)) {
    // The exit code is final only once the process has ended; asked earlier, it would be
    // STILL_ACTIVE.
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  _wputenv_s(kChildVariable, L"");
  return code;
}

// The first kill leaves the old file and one temporary. The second write clears that temporary and
// leaves its own, so the count is again two, and the last write, which is not killed, brings it
// down to one.
TEST(KilledWrite, LeavesTheOldFileAndTheNextWriteClearsTheTemporary) {
  TempDir dir;
  const std::string path = dir / (kCzech + ".txt");
  WriteFile(path, "old");
  for (wchar_t moment : {L'm', L'b'}) {
    EXPECT_EQ(RunKilledWrite(moment, path), 9u) << static_cast<char>(moment);
    EXPECT_EQ(ReadFile(path), "old") << static_cast<char>(moment);
    // The file and the killed write's temporary; the write before it was cleared away.
    EXPECT_EQ(FilesIn(dir.path()), 2u) << static_cast<char>(moment);
  }
  EXPECT_FALSE(ReplaceFile(path, "new", InPlaceFallback::kNever));
  EXPECT_EQ(ReadFile(path), "new");
  EXPECT_EQ(FilesIn(dir.path()), 1u);
}

TEST(ReplaceFile, KeepsTheTemporaryOfAProcessStillRunning) {
  TempDir dir;
  const std::string mine = TemporaryNameStart() + "999";
  WriteFile(dir / mine, "busy");
  // Another PC's, whose PID means nothing here: kept while it may still be written.
  const std::string another = ".brimtal-grinder-7-4000000-1";
  WriteFile(dir / another, "busy");
  EXPECT_FALSE(ReplaceFile(dir / "p.txt", "new", InPlaceFallback::kNever));
  EXPECT_EQ(ReadFile(dir / mine), "busy");
  EXPECT_EQ(ReadFile(dir / another), "busy");
}

// Under Program Files the folder refuses new files; a missing folder refuses them too.
class UnwritableProgramFolder : public ::testing::Test {
 protected:
  // Points the per-user folder into the temporary folder, so the tests do not depend on the real
  // profile. TearDown puts the earlier value back for the tests that follow.
  void SetUp() override { _wputenv_s(L"APPDATA", (dir.path() / L"roaming").c_str()); }
  void TearDown() override { _wputenv_s(L"APPDATA", original_.c_str()); }

  TempDir dir;
  // Initialised when the fixture is constructed, before SetUp changes the variable. The null check
  // matters because a wstring cannot be built from a null pointer.
  std::wstring original_ = _wgetenv(L"APPDATA") ? _wgetenv(L"APPDATA") : L"";
  // The "missing" folder is not created. These paths are built from dir, so dir has to stay
  // declared above them.
  std::string beside = dir / "missing\\brimtal.CFG";
  std::string own = dir / "roaming\\Brimtal\\brimtal.CFG";
};

TEST_F(UnwritableProgramFolder, SettingsGoToAppData) {
  EXPECT_EQ(UserSettingsFolder(), dir / "roaming\\Brimtal");
  const SettingsLocation location = LocateSettings(beside);
  EXPECT_EQ(location.load, own);
  EXPECT_EQ(location.save, own);
}

TEST_F(UnwritableProgramFolder, AnInstalledProgramNeverWritesBesideItselfEvenWhereItCould) {
  // This folder exists and takes new files, so the marker is what must send the settings to the
  // per-user folder.
  std::filesystem::create_directories(dir.path() / L"Brimtal");
  // The stream is a temporary object, closed at the end of the statement, so the marker is on disk
  // before LocateSettings looks.
  std::ofstream(dir.path() / L"Brimtal" / kInstalledMarker).put('\n');
  const SettingsLocation location = LocateSettings(dir / "Brimtal\\brimtal.CFG");
  EXPECT_EQ(location.load, own);
  EXPECT_EQ(location.save, own);
}

TEST(SettingsLocation, AWritableProgramFolderKeepsThemBesideTheProgram) {
  TempDir dir;
  const std::string beside = dir / "brimtal.CFG";
  const SettingsLocation location = LocateSettings(beside);
  EXPECT_EQ(location.load, beside);
  EXPECT_EQ(location.save, beside);
  EXPECT_EQ(FilesIn(dir.path()), 0u);  // the probe leaves nothing behind
}

// A library a user's folder holds, in the current folder or along PATH, is never loaded
// once the search is kept to the program: first Windows' own search takes it, then not.
// Last in this file, since it changes the search for the whole process.
TEST(LibrarySearch, ZZNeverTakesALibraryFromTheCurrentFolderOrPath) {
  TempDir dir;
  wchar_t program[MAX_PATH];
  ASSERT_GT(GetModuleFileNameW(nullptr, program, MAX_PATH), 0u);
  // A library with no dependencies but the system's, under names nothing else has.
  const std::filesystem::path runtime =
      std::filesystem::path(program).parent_path() / L"libwinpthread-1.dll";
  std::filesystem::create_directory(dir.path() / L"on-path");
  std::filesystem::copy_file(runtime, dir.path() / L"planted-here.dll");
  std::filesystem::copy_file(runtime, dir.path() / L"on-path" / L"planted-on-path.dll");
  wchar_t folder[MAX_PATH], path[32767];
  ASSERT_GT(GetCurrentDirectoryW(MAX_PATH, folder), 0u);
  const DWORD pathLength = GetEnvironmentVariableW(L"PATH", path, 32767);
  const std::wstring oldPath(path, pathLength);
  ASSERT_TRUE(SetCurrentDirectoryW(dir.path().c_str()));
  ASSERT_TRUE(SetEnvironmentVariableW(
      L"PATH", ((dir.path() / L"on-path").wstring() + L";" + oldPath).c_str()));
  for (const wchar_t* name : {L"planted-here.dll", L"planted-on-path.dll"}) {
    HMODULE taken = LoadLibraryW(name);
    EXPECT_NE(taken, nullptr) << "Windows' own search missed it: the test shows nothing";
    if (taken != nullptr) FreeLibrary(taken);
  }
  KeepLibrarySearchToTheProgram();
  for (const wchar_t* name : {L"planted-here.dll", L"planted-on-path.dll"}) {
    HMODULE taken = LoadLibraryW(name);
    EXPECT_EQ(taken, nullptr);
    if (taken != nullptr) FreeLibrary(taken);
  }
  SetCurrentDirectoryW(folder);
  SetEnvironmentVariableW(L"PATH", oldPath.c_str());
}

}  // namespace
}  // namespace brimtal
