// A recorded grind's Q-DAS file in the watched folder: written whole under the grind's
// UUID, once however often the grind is written, and, where it cannot be, a reason in the
// operator's language with nothing half-written left for the watcher.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "dfq_reader.h"
#include "platform/file_replacement.h"
#include "sample_grinds.h"
#include "session/qdas_export.h"
#include "temp_dir.h"
#include "texts/cp1250.h"

namespace brimtal {
namespace {

namespace fs = std::filesystem;

// Writes a sample grind to a temporary folder and then judges the export by what is on disk: how
// many entries the folder has, what the file says, and which reason is given when there is none.
// The fixture prepares a working folder, and each failing case then spoils one thing before the
// write: the folder setting, the disk or the file's place. Files are read in binary, so the bytes
// reach the Q-DAS reader unchanged.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts entries of every name and kind, so a leftover temporary file shows up as well as a
// finished one.
std::size_t FilesIn(const fs::path& folder) {
  return static_cast<std::size_t>(
      std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

class QDasExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    preferences_.qdasFolder = dir_ / "spc";
    preferences_.grinderNumber = "7";
    // The folder has to be made here, since the export reports a missing folder and does not
    // create it.
    fs::create_directory(*preferences_.qdasFolder);
  }
  std::string Problem(const QDasWrite& write) {
    // The text comes in code page 1250 and is converted to UTF-8 to be compared with the literals
    // in the tests.
    return Cp1250ToUtf8(QDasProblemText(write.error, 1));
  }
  testing::TempDir dir_;
  Preferences preferences_;
  GrindRecord grind_ = testing::FullRecord("W-4711", 1'800'000'000, Verdict::kWithin);
};

TEST_F(QDasExportTest, TheGrindIsOneWholeFileNamedByItsUuidHoweverOftenItIsWritten) {
  // The second pass finds the file of the first in place and has to replace it without an error or
  // a second name.
  for (int i = 0; i < 2; ++i) {
    const QDasWrite write = WriteQDasFile(preferences_, grind_, 600.0, 1);
    ASSERT_TRUE(write.attempted);
    ASSERT_FALSE(write.error) << write.error.message();
  }
  const fs::path file = fs::path(*preferences_.qdasFolder) / (grind_.uuid + ".dfq");
  EXPECT_EQ(FilesIn(*preferences_.qdasFolder), 1u);
  const testing::DfqFields f = testing::ReadDfq(Read(file));
  EXPECT_TRUE(f.problems.empty());
  EXPECT_EQ(f.one("K1001", 1), "W-4711");
  EXPECT_EQ(f.one("K0010", 1), "7");
  // The 600.0 handed to the write comes back in the fourth characteristic with three decimals.
  EXPECT_EQ(f.one("K2110", 4), "600.000");
}

TEST_F(QDasExportTest, WithoutAFolderNothingIsTried) {
  preferences_.qdasFolder.reset();
  EXPECT_FALSE(WriteQDasFile(preferences_, grind_, {}, 1).attempted);
  // The folder from SetUp still exists on disk; only the setting was cleared, so it must have
  // stayed empty.
  EXPECT_EQ(FilesIn(dir_ / "spc"), 0u);
}

TEST_F(QDasExportTest, AFolderThatIsAFileOrMissingIsSaidSoAndNothingIsMade) {
  for (const fs::path& folder :
       {fs::path(dir_ / "plain-file"), fs::path(dir_ / "missing") / "spc"}) {
    std::ofstream(dir_ / "plain-file") << "x";
    preferences_.qdasFolder = folder.string();
    const QDasWrite write = WriteQDasFile(preferences_, grind_, {}, 1);
    ASSERT_TRUE(write.error) << folder;
    EXPECT_EQ(Problem(write),
              "Q-DAS file not written: the Q-DAS folder is missing or not a folder");
    // The second folder lies under a parent that does not exist, and the export must not create
    // that parent either.
    EXPECT_FALSE(fs::exists(fs::path(dir_ / "missing")));
  }
}

TEST_F(QDasExportTest, AFullDiskLeavesNoHalfFileForTheWatcher) {
  SetReplaceFileFaultsForTesting({.failWrite = true});
  const QDasWrite write = WriteQDasFile(preferences_, grind_, {}, 2);
  // The fault stays set until cleared, so it is cleared before the ASSERT, which would leave the
  // test early and pass the fault on to later ones.
  SetReplaceFileFaultsForTesting({});
  ASSERT_TRUE(write.error);
  EXPECT_EQ(FilesIn(*preferences_.qdasFolder), 0u);
}

TEST_F(QDasExportTest, SomethingInTheFilesPlaceIsLeftAloneAndTheReasonGiven) {
  const fs::path taken = fs::path(*preferences_.qdasFolder) / (grind_.uuid + ".dfq");
  // A directory under the very name of the file cannot be replaced by a file, so the write fails
  // at its target although the folder itself is fine.
  fs::create_directory(taken);
  const QDasWrite write = WriteQDasFile(preferences_, grind_, {}, 1);
  ASSERT_TRUE(write.error);
  EXPECT_EQ(Problem(write), "Q-DAS file not written: the folder refuses the file");
  EXPECT_TRUE(fs::is_directory(taken));
}

}  // namespace
}  // namespace brimtal
