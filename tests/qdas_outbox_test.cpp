// A recorded grind's Q-DAS file in the watched folder: owed in the grind's own
// transaction, written whole under the grind's UUID when the folder takes it, oldest
// first, and once only; where it cannot be, a reason in the operator's language, nothing
// half-written for the watcher, and nothing written through a link or over another's file.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/mount.h>
#endif

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "dfq_reader.h"
#include "history_sqlite/sqlite_history.h"
#include "sample_grinds.h"
#include "session/qdas_export.h"
#include "session/qdas_outbox.h"
#include "temp_dir.h"
#include "texts/cp1250.h"

namespace brimtal {
namespace {

namespace fs = std::filesystem;
using testing::Utf8;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class QDasOutboxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    preferences_.qdasFolder = spc_;
    fs::create_directory(Utf8(spc_));
  }
  // A grind recorded with the file it owes the folder now.
  GrindRecord Record(std::int64_t time) {
    GrindRecord grind = testing::FullRecord("W-4711", time, Verdict::kWithin);
    const std::optional<OwedFile> file = QDasFileOwed(preferences_, grind, kEnglish);
    EXPECT_TRUE(file);
    EXPECT_TRUE(store_.RecordOwingFile(grind, *file).ok());
    return grind;
  }
  std::string Status() { return Cp1250ToUtf8(QDasWaitingText(outbox_, kEnglish)); }

  testing::TempDir dir_;
  std::string spc_ = dir_ / "spc";
  Preferences preferences_;
  SqliteHistory store_{dir_ / "history.sqlite"};
  QDasOutbox outbox_{[this] { return &store_; }};
};

TEST_F(QDasOutboxTest, WithoutAFolderNothingIsOwed) {
  preferences_.qdasFolder.reset();
  EXPECT_FALSE(QDasFileOwed(preferences_, testing::BareRecord(), kEnglish));
}

// A watcher imports each file and moves it away; nothing Brimtal does afterwards writes it
// again, not another pass, not the same grind recorded again.
TEST_F(QDasOutboxTest, EachFileIsWrittenOnceWholeUnderItsGrindsName) {
  const GrindRecord grind = Record(1'800'000'000);
  outbox_.WriteOwed();
  EXPECT_EQ(outbox_.waiting(), 0u);
  EXPECT_EQ(Status(), "");
  ASSERT_EQ(FilesIn(spc_), std::vector<std::string>{grind.uuid + ".dfq"});
  const testing::DfqFields f = testing::ReadDfq(Read(Utf8(spc_ + "/" + grind.uuid + ".dfq")));
  EXPECT_TRUE(f.problems.empty());
  EXPECT_EQ(f.one("K0014", 1), "W-4711");
  EXPECT_EQ(f.one("K0010", 1), "3");
  fs::remove(Utf8(spc_ + "/" + grind.uuid + ".dfq"));  // imported and moved away
  outbox_.WriteOwed();
  EXPECT_TRUE(FilesIn(spc_).empty());
  // The same grind again is kept already: nothing more is owed.
  EXPECT_FALSE(store_.RecordOwingFile(grind, *QDasFileOwed(preferences_, grind, kEnglish)).ok());
  outbox_.WriteOwed();
  EXPECT_TRUE(FilesIn(spc_).empty());
}

// A folder that goes missing keeps every file owed, the oldest first, with the reason;
// once it is back, each is written, and once.
TEST_F(QDasOutboxTest, AMissingFolderKeepsEveryFileOwedUntilItIsBack) {
  fs::remove(Utf8(spc_));
  std::vector<std::string> names;
  for (int i = 0; i < 3; ++i) names.push_back(Record(1'800'000'000 - i).uuid + ".dfq");
  outbox_.WriteOwed();
  EXPECT_EQ(outbox_.waiting(), 3u);
  EXPECT_EQ(Status(), "Q-DAS: 3 files waiting: the Q-DAS folder is missing or not a folder");
  EXPECT_EQ(Cp1250ToUtf8(QDasWaitingText(outbox_, kCzech)),
            "Q-DAS: čekající soubory: 3: složka Q-DAS chybí nebo není složkou");
  EXPECT_FALSE(fs::exists(Utf8(spc_)));  // the shop's to make, never Brimtal's
  std::vector<OwedFile> owed;
  ASSERT_TRUE(store_.OwedFiles(10, owed).ok());
  ASSERT_EQ(owed.size(), 3u);
  EXPECT_EQ(owed.front().name, names.back());  // the oldest grind first
  fs::create_directory(Utf8(spc_));
  outbox_.WriteOwed();
  EXPECT_EQ(outbox_.waiting(), 0u);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(FilesIn(spc_), names);
}

// A link named like a grind's file is never written through: the file it points to stays
// as it was, and so does a folder or a stranger's file of that name. The grind's file waits,
// named with its reason; Brimtal's own file, left there by a kill before it was marked, is
// known by its bytes and counts as written.
TEST_F(QDasOutboxTest, AFileOfItsNameThatBrimtalDidNotWriteIsLeftAloneAndSaid) {
  const GrindRecord linked = Record(1'800'000'001);
  const GrindRecord folder = Record(1'800'000'002);
  const GrindRecord stranger = Record(1'800'000'003);
  const GrindRecord own = Record(1'800'000'004);
  const std::string victim = dir_ / "victim.txt";
  std::ofstream(Utf8(victim)) << "someone else's";
#ifdef _WIN32
  // Links need a privilege on Windows: a stranger's file stands in for it.
  std::ofstream(Utf8(spc_ + "/" + linked.uuid + ".dfq")) << "a stranger's";
#else
  fs::create_symlink(Utf8(victim), Utf8(spc_ + "/" + linked.uuid + ".dfq"));
#endif
  fs::create_directory(Utf8(spc_ + "/" + folder.uuid + ".dfq"));
  std::ofstream(Utf8(spc_ + "/" + stranger.uuid + ".dfq")) << "a stranger's";
  std::ofstream(Utf8(spc_ + "/" + own.uuid + ".dfq"), std::ios::binary)
      << QDasFileOwed(preferences_, own, kEnglish)->bytes;
  outbox_.WriteOwed();
  EXPECT_EQ(Read(Utf8(victim)), "someone else's");
#ifndef _WIN32
  EXPECT_TRUE(fs::is_symlink(Utf8(spc_ + "/" + linked.uuid + ".dfq")));
#endif
  EXPECT_TRUE(fs::is_directory(Utf8(spc_ + "/" + folder.uuid + ".dfq")));
  EXPECT_EQ(Read(Utf8(spc_ + "/" + stranger.uuid + ".dfq")), "a stranger's");
  EXPECT_EQ(outbox_.waiting(), 3u);
  EXPECT_EQ(Status(),
            "Q-DAS: 3 files waiting: a file of that name is there that Brimtal did not write");
  EXPECT_EQ(FilesIn(spc_).size(), 4u);  // no temporary left beside them
  // Taken away, the name is free: the file is written.
  fs::remove(Utf8(spc_ + "/" + stranger.uuid + ".dfq"));
  outbox_.WriteOwed();
  EXPECT_EQ(outbox_.waiting(), 2u);
  EXPECT_NE(Read(Utf8(spc_ + "/" + stranger.uuid + ".dfq")).find("K0100 4\r\n"), std::string::npos);
}

#ifndef _WIN32
// A kill between a grind's commit and its file leaves the file owed; the next program's
// first pass writes it.
TEST_F(QDasOutboxTest, AKillBetweenTheGrindAndItsFileLeavesTheFileOwed) {
  GrindRecord grind = testing::FullRecord("W-4711", 1'800'000'000, Verdict::kWithin);
  const std::string path = dir_ / "history.sqlite";
  ASSERT_TRUE(testing::KilledWhileRunning([&] {
    SqliteHistory child(path);
    (void)child.RecordOwingFile(grind, *QDasFileOwed(preferences_, grind, kEnglish));
    raise(SIGKILL);  // before anything writes the file
  }));
  EXPECT_TRUE(FilesIn(spc_).empty());
  outbox_.WriteOwed();
  EXPECT_EQ(FilesIn(spc_), std::vector<std::string>{grind.uuid + ".dfq"});
  EXPECT_EQ(outbox_.waiting(), 0u);
}

// A full disk (a real one: a small tmpfs, full to the last block) leaves nothing half
// written for the watcher and every file owed; with room made, each is written once.
TEST_F(QDasOutboxTest, AFullDiskKeepsEveryFileOwedAndWritesThemWhenThereIsRoom) {
  if (!testing::RunningAsRoot()) GTEST_SKIP() << "mounting a tmpfs needs root";
  ASSERT_EQ(mount("tmpfs", spc_.c_str(), "tmpfs", 0, "size=64k"), 0) << std::strerror(errno);
  struct Unmount {
    std::string at;
    ~Unmount() { umount(at.c_str()); }
  } unmount{spc_};
  {
    std::ofstream filler(Utf8(spc_ + "/filler"), std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), block.size())) {
    }
  }
  std::vector<std::string> names{"filler"};
  for (int i = 0; i < 12; ++i) names.push_back(Record(1'800'000'000 + i).uuid + ".dfq");
  outbox_.WriteOwed();
  EXPECT_EQ(outbox_.waiting(), 12u);
  EXPECT_EQ(Status(), "Q-DAS: 12 files waiting: the disk is full");
  EXPECT_EQ(FilesIn(spc_), std::vector<std::string>{"filler"});  // nothing half-written
  fs::remove(Utf8(spc_ + "/filler"));
  outbox_.WriteOwed();
  EXPECT_EQ(outbox_.waiting(), 0u);
  std::vector<std::string> written = FilesIn(spc_);
  names.erase(names.begin());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(written, names);
  for (const std::string& name : names) {
    EXPECT_TRUE(testing::ReadDfq(Read(Utf8(spc_ + "/" + name))).problems.empty()) << name;
  }
}
#endif

}  // namespace
}  // namespace brimtal
