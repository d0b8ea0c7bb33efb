// The platform library on real files: what replacing and reading a file does with
// whatever stands at the path, and the names the program's own files are known by.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "platform/file_identity.h"
#include "platform/file_reading.h"
#include "platform/file_replacement.h"
#include "platform/path_text.h"
#include "platform/reserved_files.h"
#include "platform/settings_location.h"
#include "platform/temporary_names.h"
#include "platform/termination_requests.h"
#include "temp_dir.h"

namespace brimtal {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Binding is what creates the socket's file at the path. The address starts zeroed and the copy
// holds back one byte, so the name stays terminated. ASSERT_EQ returns from the function on
// failure, which is why this returns nothing.
void MakeSocket(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Closing the descriptor does not remove the file: the socket stays at the path with nobody
  // listening.
  close(fd);
}

struct SpecialCase {
  const char* name;
  // Called from within the test, because the folder it needs does not exist yet when the table of
  // cases is built.
  std::function<std::string(const TempDir&)> make;  // returns the path
};

// GoogleTest finds this by its name and argument type and uses it to show the parameter in its
// messages.
void PrintTo(const SpecialCase& c, std::ostream* os) {
  *os << c.name;
}

const SpecialCase kSpecialFiles[] = {
    {"Fifo",
     [](const TempDir& d) {
       // Nobody opens the other end, so a plain blocking open of this FIFO would hang the test.
       mkfifo((d / "fifo").c_str(), 0666);
       return d / "fifo";
     }},
    {"Socket",
     [](const TempDir& d) {
       MakeSocket(d / "socket");
       return d / "socket";
     }},
    {"NullDevice", [](const TempDir&) { return std::string("/dev/null"); }},
    {"FullDevice", [](const TempDir&) { return std::string("/dev/full"); }},
    {"LinkToAFifo",
     [](const TempDir& d) {
       mkfifo((d / "fifo").c_str(), 0666);
       std::filesystem::create_symlink(d / "fifo", d / "link");
       return d / "link";
     }},
};

class SpecialFileTest : public ::testing::TestWithParam<SpecialCase> {
 protected:
  TempDir dir;
};

// Nothing blocks on a FIFO nobody reads, and nothing pretends bytes reached a device.
TEST_P(SpecialFileTest, IsRefusedWithoutWaitingAndStaysWhatItWas) {
  const std::string path = GetParam().make(dir);
  struct stat before {};
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  for (InPlaceFallback fallback : {InPlaceFallback::kNever, InPlaceFallback::kWhenNoTempFile}) {
    EXPECT_TRUE(ReplaceFile(path, "bytes", fallback));
  }
  std::string read;
  EXPECT_EQ(ReadFileStart(path, 1008, read), std::errc::invalid_argument);
  EXPECT_EQ(read, "");
  struct stat after {};
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(after.st_ino, before.st_ino);
}

INSTANTIATE_TEST_SUITE_P(Paths, SpecialFileTest, ::testing::ValuesIn(kSpecialFiles),
                         [](const auto& info) { return info.param.name; });

TEST(ReadFileStart, ReadsAtMostTheBytesAsked) {
  TempDir dir;
  WriteFile(dir / "f", std::string(2000, 'x'));
  std::string read;
  // Stopping at the limit is no error: 1008 of the 2000 bytes are read and the call succeeds.
  EXPECT_FALSE(ReadFileStart(dir / "f", 1008, read));
  EXPECT_EQ(read, std::string(1008, 'x'));
  EXPECT_TRUE(ReadFileStart(dir / "missing", 1008, read));
  // A folder is refused just as a missing file is.
  EXPECT_TRUE(ReadFileStart(dir.path(), 1008, read));
}

// What stands in a file's place is told apart, so that the window can say what it is.
TEST(ReadFileStart, SaysWhatStandsWhereNoFileCanBeRead) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "folder");
  std::filesystem::create_directory_symlink(dir.path() / "folder", dir.path() / "link");
  WriteFile(dir / "file", "x");
  const std::pair<std::string, std::errc> cases[] = {
      {dir / "folder", std::errc::is_a_directory},
      {dir / "link", std::errc::is_a_directory},
      {dir / "file/inside", std::errc::not_a_directory},
      {dir / "missing", std::errc::no_such_file_or_directory},
  };
  for (const auto& [path, expected] : cases) {
    std::string read = "old";
    EXPECT_EQ(ReadFileStart(path, 1008, read), expected) << path;
    EXPECT_EQ(read, "") << path;
  }
}

// The buffer follows the file's size, so a file that says less than it holds (as /proc's
// do: size 0) must still be read to its end or to the limit.
TEST(ReadFileStart, ReadsPastTheSizeAFileStates) {
  std::string whole, start;
  EXPECT_FALSE(ReadFileStart("/proc/self/status", 1 << 20, whole));
  EXPECT_EQ(whole.compare(0, 5, "Name:"), 0);
  EXPECT_EQ(whole.back(), '\n');
  EXPECT_FALSE(ReadFileStart("/proc/self/status", 100, start));
  EXPECT_EQ(start, whole.substr(0, 100));
}

TEST(ReadFileStart, ReadsAFileLargerThanOneStepWhole) {
  TempDir dir;
  std::string content;
  // Counting numbers make each stretch of the content different, so a block lost, repeated or
  // swapped between two steps would show. A run of one letter would hide a swap.
  for (int i = 0; content.size() < 100000; ++i) content += std::to_string(i) + ";";
  WriteFile(dir / "f", content);
  std::string read;
  EXPECT_FALSE(ReadFileStart(dir / "f", 1 << 20, read));
  EXPECT_EQ(read, content);
  // A limit equal to the file's size still gives the whole file.
  EXPECT_FALSE(ReadFileStart(dir / "f", content.size(), read));
  EXPECT_EQ(read, content);
  // With a limit of 0 the call succeeds and the string is emptied; it held the whole content
  // before.
  EXPECT_FALSE(ReadFileStart(dir / "f", 0, read));
  EXPECT_EQ(read, "");
}

TEST(ReplaceFile, NamesUpToTheFileSystemsLimitAreWritten) {
  TempDir dir;
  // 255 bytes is the longest name common Linux file systems take, so a temporary named by adding
  // to the target's name could not be created here.
  const std::string path = dir / std::string(255, 'n');
  WriteFile(path, "old");
  EXPECT_FALSE(ReplaceFile(path, "new", InPlaceFallback::kNever));
  EXPECT_EQ(ReadFile(path), "new");
  // Only the file itself is left, with no temporary beside it.
  EXPECT_EQ(testing::FilesIn(dir.path()), 1u);
}

// Gives the number of a process that has ended. The child leaves through _exit so that it does not
// run the test program's exit handlers. The wait is needed because an ended child that was not
// waited for still holds its number and would look alive.
pid_t AFinishedProcess() {
  const pid_t pid = fork();
  if (pid == 0) _exit(0);
  waitpid(pid, nullptr, 0);
  return pid;
}

// A temporary left in a folder, as a write of this PC or another names it.
struct LeftTemporary {
  const char* name;
  std::function<std::string()> fileName;
  int hoursOld;
  bool removed;
};

void PrintTo(const LeftTemporary& t, std::ostream* os) {
  *os << t.name;
}

const LeftTemporary kLeftTemporaries[] = {
    {"ThisPcsOfAProcessGone",
     [] {
       return ".brimtal-" + TemporaryHost() + "-" + std::to_string(AFinishedProcess()) + "-a1B2c3";
     },
     0, true},
    {"ThisPcsStillWriting",
     [] { return ".brimtal-" + TemporaryHost() + "-" + std::to_string(getpid()) + "-a1B2c3"; }, 0,
     false},
    // Another PC's PID means nothing here, whether or not a process here has it.
    {"AnotherPcsFresh",
     [] { return ".brimtal-grinder-7-" + std::to_string(AFinishedProcess()) + "-a1B2c3"; }, 23,
     false},
    {"AnotherPcsWithOurPid",
     [] { return ".brimtal-grinder-7-" + std::to_string(getpid()) + "-a1B2c3"; }, 0, false},
    {"AnotherPcsADayOld",
     [] { return ".brimtal-grinder-7-" + std::to_string(getpid()) + "-a1B2c3"; }, 25, true},
    // An older Brimtal named no computer: its temporaries go once abandoned.
    {"AnOlderBrimtalsFresh",
     [] { return ".brimtal-" + std::to_string(AFinishedProcess()) + "-a1B2c3"; }, 0, false},
    {"AnOlderBrimtalsADayOld",
     [] { return ".brimtal-" + std::to_string(AFinishedProcess()) + "-a1B2c3"; }, 25, true},
    {"NotATemporary", [] { return std::string(".brimtal-notes"); }, 100, false},
    {"NotATemporaryEither", [] { return std::string(".brimtal-grinder-x-a1B2c3"); }, 100, false},
};

class LeftTemporaryTest : public ::testing::TestWithParam<LeftTemporary> {};

// The next write into a folder removes a killed write's temporary, and never one that a
// process here or on another PC sharing the folder may still be writing.
TEST_P(LeftTemporaryTest, GoesOnlyWhenNoWriteCanStillOwnIt) {
  TempDir dir;
  const std::string path = dir / GetParam().fileName();
  WriteFile(path, "x");
  const auto written =
      std::filesystem::file_time_type::clock::now() - std::chrono::hours(GetParam().hoursOld);
  std::filesystem::last_write_time(path, written);
  EXPECT_FALSE(ReplaceFile(dir / "p.txt", "new", InPlaceFallback::kNever));
  EXPECT_EQ(!std::filesystem::exists(path), GetParam().removed) << path;
}

INSTANTIATE_TEST_SUITE_P(Names, LeftTemporaryTest, ::testing::ValuesIn(kLeftTemporaries),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TemporaryNames, ThisProcessesNameReadsBackAsThisComputersAndThisProcesses) {
  const std::optional<TemporaryName> name = ParseTemporaryName(TemporaryNameStart() + "Zz09aa");
  ASSERT_TRUE(name);
  EXPECT_EQ(name->host, TemporaryHost());
  EXPECT_EQ(name->pid, static_cast<unsigned long>(getpid()));
  EXPECT_EQ(TemporaryHost().find_first_not_of(
                "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_"),
            std::string::npos);
}

TEST(ReplaceFile, AKilledWritesTemporaryGoesWithTheNextWrite) {
  TempDir dir;
  WriteFile(dir / "p.txt", "old");
  ASSERT_TRUE(testing::KilledWhileRunning([&] {
    // Set inside the callable that gets killed: the write of q.txt below has to run without this
    // fault.
    SetReplaceFileFaultsForTesting({.killBeforeRename = true});
    (void)ReplaceFile(dir / "p.txt", "new", InPlaceFallback::kNever);
  }));
  // p.txt and the temporary, which was written but never renamed.
  EXPECT_EQ(testing::FilesIn(dir.path()), 2u);
  EXPECT_FALSE(ReplaceFile(dir / "q.txt", "other", InPlaceFallback::kNever));
  EXPECT_EQ(testing::FilesIn(dir.path()), 2u);  // p.txt and q.txt
  // The killed write never reached the rename, so the old content is whole.
  EXPECT_EQ(ReadFile(dir / "p.txt"), "old");
}

TEST(ReplaceFile, KeepsTheOwnerOfAnotherUsersFile) {
  if (!testing::RunningAsRoot()) GTEST_SKIP() << "only root may give a file to another user";
  TempDir dir;
  const std::string path = dir / "p.txt";
  WriteFile(path, "old");
  ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
  // Not the 0644 a new file gets under the usual mask, so a lost mode would be noticed.
  chmod(path.c_str(), 0640);
  EXPECT_FALSE(ReplaceFile(path, "new", InPlaceFallback::kNever));
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_gid, 65534u);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(ReadFile(path), "new");
}

TEST(ReplaceFile, ANewFileGetsTheUsualMode) {
  TempDir dir;
  // The mask belongs to the whole process, so it is fixed for this one call and then put back.
  // With 022 a new file's 0666 becomes 0644; the private mode temporaries are commonly made with
  // would show as 0600.
  const mode_t mask = umask(022);
  EXPECT_FALSE(ReplaceFile(dir / "p.txt", "new", InPlaceFallback::kNever));
  umask(mask);
  struct stat st {};
  ASSERT_EQ(stat((dir / "p.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// Whether another process sees a write lock on the file at its first byte: what SQLite
// holds, and what closing any other descriptor of the file would drop.
bool LockedForOthers(const std::string& path) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open(path.c_str(), O_RDWR);
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_len = 1;
    _exit(fd >= 0 && fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The history's files are opened by SQLite alone: by any name, a reserved file is neither
// read nor replaced, and the lock this process holds on it stays.
TEST(ReservedFiles, AreNeitherReadNorReplacedByAnyNameAndKeepTheirLocks) {
  TempDir dir;
  const std::string history = dir / "history.sqlite";
  ReserveForItsLibrary(history);
  for (const char* suffix : {"", "-wal", "-shm"}) WriteFile(history + suffix, "sqlite's own");
  std::filesystem::create_symlink(history, dir / "link.txt");
  std::filesystem::create_hard_link(history + "-wal", dir / "hard.txt");
  std::vector<int> held;
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const int fd = open((history + suffix).c_str(), O_RDWR);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_len = 1;
    ASSERT_EQ(fcntl(fd, F_SETLK, &lock), 0);
    held.push_back(fd);
  }
  const std::string names[] = {
      history,          history + "-wal",         history + "-shm",    dir / "link.txt",
      dir / "hard.txt", dir / "./history.sqlite", history + "-journal"};
  for (const std::string& name : names) {
    std::string read = "stale";
    EXPECT_EQ(ReadFileStart(name, 100, read), std::errc::operation_not_permitted) << name;
    EXPECT_EQ(read, "") << name;
    EXPECT_EQ(ReplaceFile(name, "a protocol", InPlaceFallback::kWhenNoTempFile),
              std::errc::operation_not_permitted)
        << name;
  }
  // Looked at before the test reads them itself, which drops the locks as a reader would.
  for (const char* suffix : {"", "-wal", "-shm"}) {
    EXPECT_TRUE(LockedForOthers(history + suffix)) << "the lock on " << suffix << " was dropped";
  }
  for (const char* suffix : {"", "-wal", "-shm"}) {
    EXPECT_EQ(ReadFile(history + suffix), "sqlite's own") << suffix;
  }
  EXPECT_FALSE(std::filesystem::exists(history + "-journal"));
  // Other files of the folder are read and written as ever.
  EXPECT_FALSE(ReplaceFile(dir / "history.txt", "a protocol", InPlaceFallback::kNever));
  std::string read;
  EXPECT_FALSE(ReadFileStart(dir / "history.txt", 100, read));
  EXPECT_EQ(read, "a protocol");
  for (const int fd : held) close(fd);
}

TEST(SameFile, TellsOneFileByAnyOfItsNames) {
  TempDir dir;
  WriteFile(dir / "a", "x");
  WriteFile(dir / "b", "x");
  std::filesystem::create_directory(dir / "sub");
  std::filesystem::create_symlink(dir / "a", dir / "link");
  std::filesystem::create_hard_link(dir / "a", dir / "hard");
  EXPECT_TRUE(SameFile(dir / "a", dir / "sub/../a"));
  EXPECT_TRUE(SameFile(dir / "a", dir / "link"));
  EXPECT_TRUE(SameFile(dir / "a", dir / "hard"));
  // Both hold the same content: only identity counts.
  EXPECT_FALSE(SameFile(dir / "a", dir / "b"));
  EXPECT_TRUE(SameFile(dir / "new", dir / "sub/../new"));  // neither exists yet
  EXPECT_FALSE(SameFile(dir / "new", dir / "other"));
  EXPECT_FALSE(SameFile(dir / "a", dir / "new"));
  // An empty path names no file, so it is the same as none.
  EXPECT_FALSE(SameFile("", dir / "a"));
}

// A folder the user may not write (run as an unprivileged user; root may write anywhere).
class ReadOnlyProgramFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    if (testing::RunningAsRoot()) GTEST_SKIP() << "permission bits do not stop root";
    std::filesystem::create_directory(dir / "bin");
    program = dir / "bin/brimtal.CFG";
    // Points the user's configuration into the temporary folder, so the real settings of whoever
    // runs the test play no part.
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  }
  void TearDown() override {
    // The folder must be writable again before dir is destroyed, after this call; otherwise the
    // files in it could not be deleted.
    chmod((dir / "bin").c_str(), 0755);
    unsetenv("XDG_CONFIG_HOME");
  }
  TempDir dir;
  std::string program;
};

TEST_F(ReadOnlyProgramFolder, SettingsGoToTheUsersConfigurationFolder) {
  chmod((dir / "bin").c_str(), 0555);
  const SettingsLocation location = LocateSettings(program);
  // The configuration folder does not exist yet, and with no file beside the program either,
  // loading and saving still name the same place.
  EXPECT_EQ(location.load, dir / "config/brimtal/brimtal.CFG");
  EXPECT_EQ(location.save, dir / "config/brimtal/brimtal.CFG");
  // Without the variable the place falls back to .config in the home folder. Only the path is
  // asked for; the test writes nothing there.
  unsetenv("XDG_CONFIG_HOME");
  const std::string home = getenv("HOME");
  EXPECT_EQ(LocateSettings(program).save, home + "/.config/brimtal/brimtal.CFG");
}

TEST_F(ReadOnlyProgramFolder, AFileBesideTheProgramIsReadUntilTheUserHasTheirOwn) {
  WriteFile(program, "shipped");
  // Comes after the file is written, since the folder takes no new files from here on.
  chmod((dir / "bin").c_str(), 0555);
  EXPECT_EQ(LocateSettings(program).load, program);
  std::filesystem::create_directories(dir / "config/brimtal");
  WriteFile(dir / "config/brimtal/brimtal.CFG", "own");
  // Once both files exist, the user's own wins over the shipped one.
  EXPECT_EQ(LocateSettings(program).load, dir / "config/brimtal/brimtal.CFG");
}

// Runs as root too: the marker, not the permission bits, decides.
TEST(SettingsLocation, AnInstalledProgramNeverWritesBesideItselfEvenWhereItCould) {
  TempDir dir;
  // The temporary folder is writable, so without the marker the settings would stay beside the
  // program, as the next test shows.
  WriteFile(dir / kInstalledMarker, "");
  setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  const SettingsLocation location = LocateSettings(dir / "brimtal.CFG");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(location.load, dir / "config/brimtal/brimtal.CFG");
  EXPECT_EQ(location.save, dir / "config/brimtal/brimtal.CFG");
}

TEST(SettingsLocation, AWritableProgramFolderKeepsThemBesideTheProgram) {
  TempDir dir;
  const SettingsLocation location = LocateSettings(dir / "brimtal.CFG");
  EXPECT_EQ(location.load, dir / "brimtal.CFG");
  EXPECT_EQ(location.save, dir / "brimtal.CFG");
}

TEST(TerminationRequests, EachSignalBecomesAByteToRead) {
  const int fd = WatchTerminationRequests();
  ASSERT_GE(fd, 0);
  char byte = 0;
  // The descriptor must not block: with no signal pending, read fails at once instead of waiting.
  EXPECT_EQ(read(fd, &byte, 1), -1);  // nothing yet, and no waiting
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    // raise returns only after the handler has run, so the byte is already there for the read
    // below. Without a handler each of these signals would end the test program.
    ASSERT_EQ(raise(signal), 0);  // the process goes on
    EXPECT_EQ(read(fd, &byte, 1), 1) << signal;
  }
}

TEST(FolderOf, GivesTheFolderPartOfAPath) {
  struct Case {
    const char* path;
    const char* folder;
  };
  // The edges are a file in the root, whose folder is "/" and not empty; a bare name or an empty
  // path, which give "."; and a trailing slash, where all before it is the folder.
  for (const Case& c : {Case{"/srv/p.txt", "/srv"}, Case{"/p.txt", "/"}, Case{"p.txt", "."},
                        Case{"a/b/c", "a/b"}, Case{"/srv/sub/", "/srv/sub"}, Case{"", "."}}) {
    EXPECT_EQ(FolderOf(c.path), c.folder) << c.path;
  }
}

}  // namespace
}  // namespace brimtal
