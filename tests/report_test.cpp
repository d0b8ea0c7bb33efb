/*
 * Checks the protocol's text, the rules for its path and its way to disk. FormatProtocol is
 * compared byte for byte with fixture files, and the same fixtures then show whether WriteProtocol
 * put the whole text in place. The result of WriteProtocol is true on failure, so EXPECT_FALSE
 * around it means that the protocol was written. Some tests change the locale, the current
 * directory or the injected write faults, which the whole process shares, and these are put back
 * afterwards.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <clocale>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <vector>

#include "geometry/crown_formulas.h"
#include "geometry/measuring_points.h"
#include "platform/classic_locale.h"
#include "platform/directories.h"
#include "platform/file_replacement.h"
#include "platform/path_text.h"
#include "report/protocol.h"
#include "report/protocol_path.h"
#include "report/protocol_writer.h"
#include "temp_dir.h"

namespace brimtal {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// The third value is the circle's diameter in km that belongs to L 2 m and h 0.1 mm: at the roll's
// end, 1000² / 10 * 1e-6 gives back the depth 0.1.
const ProtocolValues kExample{2, 0.1, 10, 0.5, 300};

std::string Fixture(const std::string& name) {
  return ReadFile(std::string(BRIMTAL_FIXTURES) + "/" + name);
}

// The distances in the first column of the table, as printed.
std::vector<std::string> Distances(const std::string& protocol) {
  std::vector<std::string> distances;
  std::istringstream lines(protocol);
  std::string line;
  for (int n = 0; std::getline(lines, line); ++n) {
    // Counted from 0, the lines are 14 of heading and then three for each point, the distance
    // standing first on the first of them: 14, 17, 20 and so on.
    if (n >= 14 && (n - 14) % 3 == 0) {
      std::istringstream first(line);
      std::string x;
      first >> x;
      distances.push_back(x);
    }
  }
  return distances;
}

TEST(FormatProtocol, MatchesTheExampleByteForByteInEveryLanguage) {
  EXPECT_EQ(FormatProtocol(kExample, kEnglish), Fixture("protocol_en.txt"));
  EXPECT_EQ(FormatProtocol(kExample, kCzech), Fixture("protocol_cs.txt"));
  EXPECT_EQ(FormatProtocol(kExample, kGerman), Fixture("protocol_de.txt"));
  // Slovak and Polish as first written, so that a change of their words that would leave
  // the shops' protocols unreadable is seen.
  EXPECT_EQ(FormatProtocol(kExample, *LanguageOfCode("sk")), Fixture("protocol_sk.txt"));
  EXPECT_EQ(FormatProtocol(kExample, *LanguageOfCode("pl")), Fixture("protocol_pl.txt"));
}

TEST(FormatProtocol, PrintsAFullStopUnderAnyLocale) {
  for (const char* locale : {"cs_CZ.UTF-8", "de_DE.UTF-8"}) {
    // setlocale returns null and changes nothing where the locale is not installed.
    if (std::setlocale(LC_ALL, locale) == nullptr) continue;
    EXPECT_EQ(FormatProtocol(kExample, kEnglish), Fixture("protocol_en.txt")) << locale;
  }
  std::setlocale(LC_ALL, "C");
}

TEST(FormatProtocol, EveryLineEndsWithCrLfAndNothingFollows) {
  const std::string protocol = FormatProtocol({0.1, 1, 0.0025, 1, 10}, kCzech);
  ASSERT_GE(protocol.size(), 2u);
  EXPECT_EQ(protocol.substr(protocol.size() - 2), "\r\n");
  for (std::size_t i = 0; i < protocol.size(); ++i) {
    if (protocol[i] == '\n') {
      EXPECT_EQ(protocol[i - 1], '\r') << "at " << i;
    }
  }
}

// Distances are printed without decimals and a tie goes to the even neighbour: 12.5 becomes 12,
// where rounding up would give 13, and 37.5 becomes 38.
TEST(FormatProtocol, PrintsEachMeasuringPointWithHalfWayDistancesToEven) {
  // The points are 0, 12.5, 25, 37.5 and the end at 50.
  EXPECT_EQ(Distances(FormatProtocol({0.1, 1, 0.0025, 1, 12.5}, kEnglish)),
            (std::vector<std::string>{"0", "12", "25", "38", "50"}));
}

// Half of 6 m in steps of 1 mm would be the points 0 to 3000. The table is cut after 1000 of them,
// 0 to 999, and the end gets no row.
TEST(FormatProtocol, StopsAtAThousandRowsWithoutTheEndRow) {
  const std::string protocol = FormatProtocol({6, 0.001, 9000, 750, 1}, kEnglish);
  const auto distances = Distances(protocol);
  ASSERT_EQ(distances.size(), kMaxMeasuringPoints);
  EXPECT_EQ(distances.back(), "999");
  EXPECT_EQ(std::count(protocol.begin(), protocol.end(), '\n'), 14 + 3 * 1000);
}

TEST(FormatProtocol, DepthIsEvaluatedInExtendedPrecision) {
  // L 0.1, h 0.05: D = 0.05 km, and at x = 45 the depth 0.0405 lies half-way.
  const double d = CrownDiameter(0.1, 0.05);
  // The depth is 45² / 0.05 * 1e-6 = 0.0405. As 0.05 has no exact binary form, the precision of
  // the calculation decides whether 0.040 or 0.041 is printed.
  const std::string protocol = FormatProtocol({0.1, 0.05, d, 1, 45}, kEnglish);
  EXPECT_NE(protocol.find("\r\n    45      0.040"), std::string::npos);
  // Doubles alone land on the other side of the tie.
  const double x = 45;
  EXPECT_EQ(FormatClassic("%10.3lf", x * x / d * 1e-6), "     0.041");
}

// The diameter is in km, so 0.001 is the one metre; the step is in mm. Both limits themselves are
// allowed, and a NaN in either place is refused.
TEST(ProtocolPrecondition, NeedsAOneMetreCircleAndAOneMillimetreStep) {
  EXPECT_TRUE(ProtocolPreconditionHolds(0.001, 1));
  EXPECT_FALSE(ProtocolPreconditionHolds(0.0009, 300));
  EXPECT_FALSE(ProtocolPreconditionHolds(10, 0.5));
  EXPECT_FALSE(ProtocolPreconditionHolds(std::nan(""), 300));
  EXPECT_FALSE(ProtocolPreconditionHolds(10, std::nan("")));
}

// A file directly under the root has no directory part, just like a bare name. A trailing
// separator leaves the folder's name, with nothing after it.
TEST(ProtocolDirectoryPart, IsTheTextBeforeTheLastSeparator) {
  EXPECT_EQ(ProtocolDirectoryPart("/data/new/sub/protocol.txt"), "/data/new/sub");
  EXPECT_EQ(ProtocolDirectoryPart("protocol.txt"), std::nullopt);
  EXPECT_EQ(ProtocolDirectoryPart("/protocol.txt"), std::nullopt);
  EXPECT_EQ(ProtocolDirectoryPart("data/"), "data");
#ifdef _WIN32
  EXPECT_EQ(ProtocolDirectoryPart("C:\\data\\protocol.txt"), "C:\\data");
  EXPECT_EQ(ProtocolDirectoryPart("a\\b.txt"), "a");
#else
  EXPECT_EQ(ProtocolDirectoryPart("a\\b.txt"), std::nullopt);  // an ordinary character here
#endif
}

class WriteProtocolTest : public ::testing::Test {
 protected:
  // Runs after a failed assertion too; a fault left set would make the writes of later tests fail.
  void TearDown() override { SetReplaceFileFaultsForTesting({}); }
  TempDir dir_;
  const std::string old_ = "old protocol, longer than nothing\r\n";
};

TEST_F(WriteProtocolTest, CreatesEveryMissingDirectory) {
  const std::string path = dir_ / "new/sub/protocol.txt";
  EXPECT_FALSE(WriteProtocol(path, kExample, kEnglish));
  EXPECT_EQ(ReadFile(path), Fixture("protocol_en.txt"));
}

TEST_F(WriteProtocolTest, ReplacesALongerProtocolCompletely) {
  const std::string path = dir_ / "p.txt";
  // A file overwritten without being cut to its new length would keep a tail of z.
  WriteFile(path, std::string(5000, 'z'));
  EXPECT_FALSE(WriteProtocol(path, kExample, kEnglish));
  EXPECT_EQ(ReadFile(path), Fixture("protocol_en.txt"));
}

TEST_F(WriteProtocolTest, RelativePathGoesToTheCurrentDirectory) {
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir_.path());
  const bool written = !WriteProtocol("protocol.txt", kExample, kEnglish);
  // Put back before anything is checked, so a failure cannot leave later tests in this folder.
  std::filesystem::current_path(previous);
  EXPECT_TRUE(written);
  EXPECT_EQ(ReadFile(dir_ / "protocol.txt"), Fixture("protocol_en.txt"));
}

TEST_F(WriteProtocolTest, DirectoryAtThePathFails) {
  std::filesystem::create_directory(dir_ / "p.txt");
  EXPECT_TRUE(WriteProtocol(dir_ / "p.txt", kExample, kEnglish));
  // The directory part q is created first; the write then fails for want of a file name, and the
  // new directory stays.
  EXPECT_TRUE(WriteProtocol(dir_ / "q/", kExample, kEnglish));
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "q"));
}

TEST_F(WriteProtocolTest, PathUnderARegularFileFails) {
  WriteFile(dir_ / "file", old_);
  EXPECT_TRUE(WriteProtocol(dir_ / "file/p.txt", kExample, kEnglish));
  EXPECT_EQ(ReadFile(dir_ / "file"), old_);
}

TEST_F(WriteProtocolTest, ReadOnlyFileIsLeftAlone) {
  const std::string path = dir_ / "p.txt";
  WriteFile(path, old_);
  // On POSIX a rename needs write permission on the folder only, so a read-only file would be
  // replaced unless the writer looked at the file itself.
  testing::SetMode(path, 0444);
  EXPECT_TRUE(WriteProtocol(path, kExample, kEnglish));
  EXPECT_EQ(ReadFile(path), old_);
}

// A protocol the operator may write is written even where the folder refuses new files.
TEST_F(WriteProtocolTest, ReadOnlyDirectoryWritesAWritableProtocolInPlace) {
  // Root, for one, is not held back by permission bits, and the case would then not arise.
  if (!testing::PermissionBitsBite()) GTEST_SKIP() << "permission bits do not stop this process";
  const std::string path = dir_ / "p.txt";
  WriteFile(path, old_);
  testing::SetMode(dir_.path(), 0555);
  // A folder of mode 0555 takes no temporary file, so the existing protocol is written directly. A
  // new name, as in the next test, has no such way.
  EXPECT_FALSE(WriteProtocol(path, kExample, kEnglish));
  EXPECT_EQ(ReadFile(path), FormatProtocol(kExample, kEnglish));
  testing::SetMode(dir_.path(), 0755);
}

TEST_F(WriteProtocolTest, ReadOnlyDirectoryFailsForANewProtocol) {
  if (!testing::PermissionBitsBite()) GTEST_SKIP() << "permission bits do not stop this process";
  testing::SetMode(dir_.path(), 0555);
  EXPECT_TRUE(WriteProtocol(dir_ / "new.txt", kExample, kEnglish));
  testing::SetMode(dir_.path(), 0755);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "new.txt"));
}

#ifdef _WIN32
TEST_F(WriteProtocolTest, DeviceNameFails) {
  EXPECT_TRUE(WriteProtocol("NUL", kExample, kEnglish));
  EXPECT_TRUE(WriteProtocol(dir_ / "COM1", kExample, kEnglish));
  EXPECT_EQ(testing::FilesIn(dir_.path()), 0u);
}
#else
TEST_F(WriteProtocolTest, FullDeviceFails) {
  // /dev/full can be opened, but writing to it fails as on a full disk. The device must still be
  // there afterwards, not a regular file in its place.
  EXPECT_TRUE(WriteProtocol("/dev/full", kExample, kEnglish));
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}
#endif

TEST_F(WriteProtocolTest, FailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
  const std::string path = dir_ / "p.txt";
  WriteFile(path, old_);
  SetReplaceFileFaultsForTesting({.failWrite = true});
  EXPECT_TRUE(WriteProtocol(path, kExample, kEnglish));
  EXPECT_EQ(ReadFile(path), old_);
  // The one file is the old protocol; a second would be a temporary left behind.
  EXPECT_EQ(testing::FilesIn(dir_.path()), 1u);
}

// Killing needs fork, symbolic links need a privilege, and modes are POSIX: these cases
// are POSIX only.
#ifndef _WIN32
TEST_F(WriteProtocolTest, KillAtAnyMomentLeavesTheOldOrTheWholeNewProtocol) {
  const std::string path = dir_ / "p.txt";
  WriteFile(path, old_);
  for (const ReplaceFileFaults faults :
       {ReplaceFileFaults{.killMidWrite = true}, ReplaceFileFaults{.killBeforeRename = true}}) {
    // The faults are set inside the lambda, in the process that is killed, so they do not reach
    // the unfaulted write below.
    EXPECT_TRUE(testing::KilledWhileRunning([&] {
      SetReplaceFileFaultsForTesting(faults);
      WriteProtocol(path, kExample, kEnglish);
    }));
    EXPECT_EQ(ReadFile(path), old_);
  }
  EXPECT_TRUE(testing::KilledWhileRunning([&] {
    WriteProtocol(path, kExample, kEnglish);
    raise(SIGKILL);  // right after the rename
  }));
  EXPECT_EQ(ReadFile(path), Fixture("protocol_en.txt"));
}

TEST_F(WriteProtocolTest, SymbolicLinkStaysALinkToTheNewProtocol) {
  std::filesystem::create_directory(dir_ / "real");
  WriteFile(dir_ / "real/p.txt", old_);
  // The target is relative to the link's own folder. Renaming onto the link's path would put a
  // regular file in place of the link.
  std::filesystem::create_symlink("real/p.txt", dir_ / "link.txt");
  EXPECT_FALSE(WriteProtocol(dir_ / "link.txt", kExample, kEnglish));
  EXPECT_TRUE(std::filesystem::is_symlink(dir_ / "link.txt"));
  EXPECT_EQ(ReadFile(dir_ / "real/p.txt"), Fixture("protocol_en.txt"));
}

TEST_F(WriteProtocolTest, KeepsTheModeOfTheReplacedFile) {
  const std::string path = dir_ / "p.txt";
  WriteFile(path, old_);
  // A new file renamed over the old one brings the mode it was created with, so the old permission
  // bits have to be carried over to it.
  testing::SetMode(path, 0640);
  ASSERT_FALSE(WriteProtocol(path, kExample, kEnglish));
  struct stat st {};
  stat(path.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}
#endif

}  // namespace
}  // namespace brimtal
