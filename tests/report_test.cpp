#include <gtest/gtest.h>
#include <sys/stat.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <vector>

#include "report/data_file.h"
#include "report/protocol.h"
#include "report/protocol_writer.h"
#include "settings/platform.h"
#include "temp_dir.h"

namespace brimtal {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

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
  EXPECT_EQ(FormatProtocol(kExample, 1), Fixture("protocol_en.txt"));
  EXPECT_EQ(FormatProtocol(kExample, 0), Fixture("protocol_cs.txt"));
  EXPECT_EQ(FormatProtocol(kExample, 2), Fixture("protocol_de.txt"));
}

TEST(FormatProtocol, PrintsAFullStopUnderAnyLocale) {
  for (const char* locale : {"cs_CZ.UTF-8", "de_DE.UTF-8"}) {
    if (std::setlocale(LC_ALL, locale) == nullptr) continue;
    EXPECT_EQ(FormatProtocol(kExample, 1), Fixture("protocol_en.txt")) << locale;
  }
  std::setlocale(LC_ALL, "C");
}

TEST(FormatProtocol, EveryLineEndsWithCrLfAndNothingFollows) {
  const std::string protocol = FormatProtocol({0.1, 1, 0.0025, 1, 10}, 0);
  ASSERT_GE(protocol.size(), 2u);
  EXPECT_EQ(protocol.substr(protocol.size() - 2), "\r\n");
  for (std::size_t i = 0; i < protocol.size(); ++i) {
    if (protocol[i] == '\n') {
      EXPECT_EQ(protocol[i - 1], '\r') << "at " << i;
    }
  }
}

struct TableCase {
  const char* name;
  double l, m;
  std::vector<std::string> distances;
};

void PrintTo(const TableCase& c, std::ostream* os) {
  *os << c.name;
}

class ProtocolTableTest : public ::testing::TestWithParam<TableCase> {};

TEST_P(ProtocolTableTest, EndsWithTheEndRowUnlessAPointIsThreeMillimetresShort) {
  const TableCase& c = GetParam();
  EXPECT_EQ(Distances(FormatProtocol({c.l, 1, 0.0025, 1, c.m}, 1)), c.distances);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ProtocolTableTest,
    ::testing::Values(TableCase{"PointThreeShortKeepsItsRow", 0.1, 47, {"0", "47", "50"}},
                      TableCase{"PointTwoShortMerges", 0.1, 48, {"0", "50"}},
                      TableCase{"EvenSteps", 0.1, 10, {"0", "10", "20", "30", "40", "50"}},
                      TableCase{"HalfWayGoesToEven", 0.1, 12.5, {"0", "12", "25", "38", "50"}},
                      TableCase{"ShorterThanThreeOnlyEndRow", 0.004, 10, {"2"}}),
    [](const auto& info) { return info.param.name; });

TEST(FormatProtocol, StopsAtAThousandRowsWithoutTheEndRow) {
  const std::string protocol = FormatProtocol({6, 0.001, 9000, 750, 1}, 1);
  const auto distances = Distances(protocol);
  ASSERT_EQ(distances.size(), kMaxProtocolRows);
  EXPECT_EQ(distances.back(), "999");
  EXPECT_EQ(std::count(protocol.begin(), protocol.end(), '\n'), 14 + 3 * 1000);
}

TEST(FormatProtocol, LargestValidTableEndsAtTheEnd) {
  const auto distances = Distances(FormatProtocol({6, 0.001, 9000, 750, 10}, 1));
  EXPECT_EQ(distances.size(), 301u);
  EXPECT_EQ(distances.back(), "3000");
}

TEST(FormatProtocol, DepthIsEvaluatedInExtendedPrecision) {
  // y = x*x / D * 1e-6 at x = 300, D = 10 is 0.009 exactly in decimal.
  const std::string protocol = FormatProtocol(kExample, 1);
  EXPECT_NE(protocol.find("   300      0.009"), std::string::npos);
}

TEST(ProtocolPrecondition, NeedsAOneMetreCircleAndAOneMillimetreStep) {
  EXPECT_TRUE(ProtocolPreconditionHolds(0.001, 1));
  EXPECT_FALSE(ProtocolPreconditionHolds(0.0009, 300));
  EXPECT_FALSE(ProtocolPreconditionHolds(10, 0.5));
  EXPECT_FALSE(ProtocolPreconditionHolds(std::nan(""), 300));
  EXPECT_FALSE(ProtocolPreconditionHolds(10, std::nan("")));
}

TEST(ProtocolDirectoryPart, IsTheTextBeforeTheLastSeparator) {
  EXPECT_EQ(ProtocolDirectoryPart("/data/new/sub/protocol.txt"), "/data/new/sub");
  EXPECT_EQ(ProtocolDirectoryPart("protocol.txt"), std::nullopt);
  EXPECT_EQ(ProtocolDirectoryPart("/protocol.txt"), std::nullopt);
  EXPECT_EQ(ProtocolDirectoryPart("data/"), "data");
  EXPECT_EQ(ProtocolDirectoryPart("a\\b.txt"), std::nullopt);  // an ordinary character here
}

TEST(SetDataFile, StoresThePathWithNulsAfterIt) {
  TSettingsRecord settings{};
  std::memset(settings.DataFile, 'x', kDataFileSize);
  EXPECT_EQ(SetDataFile(settings, " /a b/p.txt "), " /a b/p.txt ");
  EXPECT_EQ(settings.DataFileView(), " /a b/p.txt ");
  for (std::size_t i = 12; i < kDataFileSize; ++i) ASSERT_EQ(settings.DataFile[i], '\0') << i;
  EXPECT_EQ(SetDataFile(settings, ""), "");
  EXPECT_EQ(std::count(settings.DataFile, settings.DataFile + kDataFileSize, '\0'), 1000);
}

TEST(SetDataFile, KeepsAtMost999BytesAndNeverSplitsACharacter) {
  TSettingsRecord settings{};
  EXPECT_EQ(SetDataFile(settings, std::string(1200, 'a')), std::string(999, 'a'));
  EXPECT_EQ(settings.DataFile[kDataFileSize - 1], '\0');
  const std::string accented = std::string(998, 'a') + "\xC5\xBE";  // 'ž' across the cut
  EXPECT_EQ(SetDataFile(settings, accented), std::string(998, 'a'));
  EXPECT_EQ(settings.DataFileView(), std::string(998, 'a'));
}

class WriteProtocolTest : public ::testing::Test {
 protected:
  void TearDown() override { SetReplaceFileFaultsForTesting({}); }
  TempDir dir_;
  const std::string old_ = "old protocol, longer than nothing\r\n";
};

TEST_F(WriteProtocolTest, CreatesEveryMissingDirectory) {
  const std::string path = dir_ / "new/sub/protocol.txt";
  EXPECT_TRUE(WriteProtocol(path, kExample, 1));
  EXPECT_EQ(ReadFile(path), Fixture("protocol_en.txt"));
}

TEST_F(WriteProtocolTest, ReplacesALongerProtocolCompletely) {
  const std::string path = dir_ / "p.txt";
  WriteFile(path, std::string(5000, 'z'));
  EXPECT_TRUE(WriteProtocol(path, kExample, 1));
  EXPECT_EQ(ReadFile(path), Fixture("protocol_en.txt"));
}

TEST_F(WriteProtocolTest, RelativePathGoesToTheCurrentDirectory) {
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir_.path());
  const bool written = WriteProtocol("protocol.txt", kExample, 1);
  std::filesystem::current_path(previous);
  EXPECT_TRUE(written);
  EXPECT_EQ(ReadFile(dir_ / "protocol.txt"), Fixture("protocol_en.txt"));
}

TEST_F(WriteProtocolTest, DirectoryAtThePathFails) {
  std::filesystem::create_directory(dir_ / "p.txt");
  EXPECT_FALSE(WriteProtocol(dir_ / "p.txt", kExample, 1));
  EXPECT_FALSE(WriteProtocol(dir_ / "q/", kExample, 1));
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "q"));
}

TEST_F(WriteProtocolTest, PathUnderARegularFileFails) {
  WriteFile(dir_ / "file", old_);
  EXPECT_FALSE(WriteProtocol(dir_ / "file/p.txt", kExample, 1));
  EXPECT_EQ(ReadFile(dir_ / "file"), old_);
}

TEST_F(WriteProtocolTest, ReadOnlyFileIsLeftAlone) {
  const std::string path = dir_ / "p.txt";
  WriteFile(path, old_);
  chmod(path.c_str(), 0444);
  EXPECT_FALSE(WriteProtocol(path, kExample, 1));
  EXPECT_EQ(ReadFile(path), old_);
}

TEST_F(WriteProtocolTest, ReadOnlyDirectoryFailsAndKeepsTheOldFile) {
  if (testing::RunningAsRoot()) GTEST_SKIP() << "permission bits do not stop root";
  const std::string path = dir_ / "p.txt";
  WriteFile(path, old_);
  chmod(dir_.path().c_str(), 0555);
  EXPECT_FALSE(WriteProtocol(path, kExample, 1));
  EXPECT_EQ(ReadFile(path), old_);
}

TEST_F(WriteProtocolTest, FullDeviceFails) {
  EXPECT_FALSE(WriteProtocol("/dev/full", kExample, 1));
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

TEST_F(WriteProtocolTest, FailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
  const std::string path = dir_ / "p.txt";
  WriteFile(path, old_);
  SetReplaceFileFaultsForTesting({.failWrite = true});
  EXPECT_FALSE(WriteProtocol(path, kExample, 1));
  EXPECT_EQ(ReadFile(path), old_);
  EXPECT_EQ(testing::FilesIn(dir_.path()), 1u);
}

TEST_F(WriteProtocolTest, KillAtAnyMomentLeavesTheOldOrTheWholeNewProtocol) {
  const std::string path = dir_ / "p.txt";
  WriteFile(path, old_);
  for (const ReplaceFileFaults faults :
       {ReplaceFileFaults{.killMidWrite = true}, ReplaceFileFaults{.killBeforeRename = true}}) {
    EXPECT_TRUE(testing::KilledWhileRunning([&] {
      SetReplaceFileFaultsForTesting(faults);
      WriteProtocol(path, kExample, 1);
    }));
    EXPECT_EQ(ReadFile(path), old_);
  }
  EXPECT_TRUE(testing::KilledWhileRunning([&] {
    WriteProtocol(path, kExample, 1);
    raise(SIGKILL);  // right after the rename
  }));
  EXPECT_EQ(ReadFile(path), Fixture("protocol_en.txt"));
}

TEST_F(WriteProtocolTest, SymbolicLinkStaysALinkToTheNewProtocol) {
  std::filesystem::create_directory(dir_ / "real");
  WriteFile(dir_ / "real/p.txt", old_);
  std::filesystem::create_symlink("real/p.txt", dir_ / "link.txt");
  EXPECT_TRUE(WriteProtocol(dir_ / "link.txt", kExample, 1));
  EXPECT_TRUE(std::filesystem::is_symlink(dir_ / "link.txt"));
  EXPECT_EQ(ReadFile(dir_ / "real/p.txt"), Fixture("protocol_en.txt"));
}

TEST_F(WriteProtocolTest, KeepsTheModeOfTheReplacedFile) {
  const std::string path = dir_ / "p.txt";
  WriteFile(path, old_);
  chmod(path.c_str(), 0640);
  ASSERT_TRUE(WriteProtocol(path, kExample, 1));
  struct stat st {};
  stat(path.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

}  // namespace
}  // namespace brimtal
