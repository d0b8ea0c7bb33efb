// The session records each grind in a real SQLite history: what goes in, when nothing
// does, and what the operator is told when the history cannot take it.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

#include "history/correction_effects.h"
#include "history/roll_id.h"
#include "history/utc_time.h"
#include "history_sqlite/sqlite_history.h"
#include "platform/classic_locale.h"
#include "platform/identity.h"
#include "raw_sqlite.h"
#include "sample_grinds.h"
#include "session/correction_effect_texts.h"
#include "session/grind_sheet.h"
#include "session/history_chart.h"
#include "session/history_texts.h"
#include "session/library_texts.h"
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

class SessionHistoryTest : public ::testing::Test {
 protected:
  std::unique_ptr<Session> MakeSession() {
    return std::make_unique<Session>(dir / "brimtal", [](const std::string& path) {
      SqliteHistoryOptions options;
      options.busyTimeoutMs = 200;
      return std::make_unique<SqliteHistory>(path, options);
    });
  }
  // English settings, L 2, S 100, h 0.1, M 300, tolerance 0.005, readings on two rows.
  void StartMeasuring(Session& s) {
    WriteFile(dir / "brimtal.CFG", SettingsBytes(1, "old.txt"));
    s.Start();
    for (auto [row, text] : {std::pair{kRowL, "2"}, {kRowS, "100"}, {kRowV, "0.1"}, {kRowM, "300"}})
      ASSERT_EQ(s.Inputs().LeaveRow(row, text).validation.outcome, kAccepted);
    ASSERT_TRUE(s.Measuring().SetTolerance("0.005").accepted);
    for (auto [point, side, text] : {std::tuple{0u, Side::kLeft, "0.001"},
                                     {0u, Side::kRight, "-0.001"},
                                     {1u, Side::kLeft, "0.012"},
                                     {1u, Side::kRight, "0.008"}}) {
      ASSERT_TRUE(s.Measuring().EnterReading(point, side, text).accepted);
    }
  }
  std::vector<GrindSummary> Grinds(Session& s, const std::string& roll) {
    std::vector<GrindSummary> grinds;
    EXPECT_TRUE(s.History()->RollGrinds(roll, 10, grinds).ok());
    return grinds;
  }

  TempDir dir;
};

TEST_F(SessionHistoryTest, AGrindWithReadingsAndARollIsRecordedWithItsProtocol) {
  auto session = MakeSession();
  StartMeasuring(*session);
  ASSERT_TRUE(session->Measuring().SetRollId("W-4711").accepted);
  ASSERT_TRUE(session->Measuring().SetDiameterBefore("812,5").accepted);
  ASSERT_TRUE(session->Measuring().SetDiameterAfter("811.9").accepted);
  const WriteOutcome written = session->Docs().Calculate(dir / "p.txt");
  EXPECT_EQ(written.statuses.back(), "Done!");
  EXPECT_TRUE(written.recorded);
  const std::vector<GrindSummary> grinds = Grinds(*session, "W-4711");
  ASSERT_EQ(grinds.size(), 1u);
  GrindRecord grind;
  ASSERT_TRUE(session->History()->LoadGrind(grinds[0].uuid, grind).ok());
  EXPECT_EQ(grind.protocolBytes, ReadFile(dir / "p.txt"));
  EXPECT_EQ(grind.protocolPath, dir / "p.txt");
  EXPECT_EQ(grind.readings.size(), 4u);
  EXPECT_EQ(grind.diameterBefore, 812.5);
  EXPECT_EQ(grind.diameterAfter, 811.9);
  EXPECT_EQ(grind.operatorName, UserName());
  EXPECT_EQ(grind.grinder, HostName());
  EXPECT_EQ(grind.verdict, Verdict::kIncomplete);
  EXPECT_EQ(grind.tolerance, 0.005);
  ASSERT_TRUE(grind.largestDeviation);
  EXPECT_EQ(grind.largestDeviation->x, 300);
  EXPECT_NEAR(*grinds[0].stockRemoved, 0.6, 1e-9);
  EXPECT_TRUE(std::filesystem::exists(dir / "brimtal-history.sqlite"));
  // The same grind written again is not a second grind; another reading is.
  EXPECT_EQ(session->Docs().Calculate(dir / "p.txt").statuses.back(), "Done!");
  EXPECT_EQ(Grinds(*session, "W-4711").size(), 1u);
  ASSERT_TRUE(session->Measuring().EnterReading(2, Side::kLeft, "0.036").accepted);
  EXPECT_EQ(session->Docs().Calculate(dir / "p.txt").statuses.back(), "Done!");
  EXPECT_EQ(Grinds(*session, "W-4711").size(), 2u);
  // A restarted program reads the same history.
  session.reset();
  auto again = MakeSession();
  again->Start();
  EXPECT_EQ(Grinds(*again, "W-4711").size(), 2u);
}

TEST_F(SessionHistoryTest, WithoutARollIdOrReadingsNothingIsRecordedNorOpened) {
  auto session = MakeSession();
  StartMeasuring(*session);
  EXPECT_EQ(session->Docs().Calculate(dir / "p.txt").statuses.back(), "Done!");
  EXPECT_FALSE(std::filesystem::exists(dir / "brimtal-history.sqlite"));
  // A blank protocol with a roll ID: nothing measured, nothing recorded.
  auto blank = MakeSession();
  WriteFile(dir / "brimtal.CFG", SettingsBytes(1, "old.txt"));
  blank->Start();
  for (auto [row, text] : {std::pair{kRowL, "2"}, {kRowS, "100"}, {kRowV, "0.1"}, {kRowM, "300"}})
    blank->Inputs().LeaveRow(row, text);
  ASSERT_TRUE(blank->Measuring().SetRollId("W-1").accepted);
  EXPECT_EQ(blank->Docs().Calculate(dir / "blank.txt").statuses.back(), "Done!");
  EXPECT_EQ(ReadFile(dir / "blank.txt"),
            ReadFile(std::string(BRIMTAL_FIXTURES) + "/protocol_en.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir / "brimtal-history.sqlite"));
}

// With a Q-DAS folder, each recorded grind leaves one file there, named by its UUID; a
// language switch writes the same grind again, which writes no file again. Where the
// folder cannot take it, the grind stays recorded, its file waits and the status says
// why; the next grind, with the folder back, writes both.
TEST_F(SessionHistoryTest, ARecordedGrindWritesItsQDasFileOnceAndSaysWhenItCannot) {
  std::filesystem::create_directory(std::filesystem::path(dir / "spc"));
  WriteFile(
      dir / "brimtal.ini",
      "[Brimtal]\noperator_number=4711\ngrinder_number=3\n[QDas]\nfolder=" + (dir / "spc") + "\n");
  auto session = MakeSession();
  StartMeasuring(*session);
  ASSERT_TRUE(session->Measuring().SetRollId("W-4711").accepted);
  const WriteOutcome english = session->Docs().Calculate(dir / "p.txt");
  ASSERT_EQ(english.statuses.back(), "Done!");
  const auto files = [&] {
    std::vector<std::string> names;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(dir / "spc"))) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::vector<GrindSummary> grinds = Grinds(*session, "W-4711");
  ASSERT_EQ(grinds.size(), 1u);
  ASSERT_EQ(files(), std::vector<std::string>{grinds[0].uuid + ".dfq"});
  const std::string written = ReadFile(dir / "spc" + "/" + files()[0]);
  EXPECT_NE(written.find("K0014/1 W-4711\r\n"), std::string::npos);
  // The numbers the grind was recorded with travel with it.
  EXPECT_NE(written.find("K0008/1 4711\r\n"), std::string::npos);
  EXPECT_NE(written.find("K0010/1 3\r\n"), std::string::npos);
  GrindRecord kept;
  ASSERT_TRUE(session->History()->LoadGrind(grinds[0].uuid, kept).ok());
  EXPECT_EQ(kept.operatorNumber, "4711");
  EXPECT_EQ(kept.grinderNumber, "3");
  // The quality software imports the file and moves it away.
  std::filesystem::remove(std::filesystem::path(dir / "spc" + "/" + files()[0]));
  ASSERT_TRUE(session->ChooseLanguage(kGerman));
  ASSERT_EQ(session->Docs().Calculate(dir / "p.txt").statuses.back(), TextTable(txDone, kGerman));
  EXPECT_TRUE(files().empty());

  // The folder is now a file: the next grind is recorded, its file waits.
  std::filesystem::remove_all(std::filesystem::path(dir / "spc"));
  WriteFile(dir / "spc", "not a folder");
  ASSERT_TRUE(session->Measuring().EnterReading(2, Side::kLeft, "0.036").accepted);
  const WriteOutcome refused = session->Docs().Calculate(dir / "p.txt");
  EXPECT_TRUE(refused.recorded);
  EXPECT_EQ(refused.statuses.back(), std::string(TextTable(txDone, kGerman)) + " " +
                                         std::string(TextTable(txQDasOneWaiting, kGerman)) + ": " +
                                         std::string(TextTable(txQDasNoFolder, kGerman)));
  EXPECT_EQ(Grinds(*session, "W-4711").size(), 2u);
  // Back again: the next grind writes the waiting one too.
  std::filesystem::remove(std::filesystem::path(dir / "spc"));
  std::filesystem::create_directory(std::filesystem::path(dir / "spc"));
  ASSERT_TRUE(session->Measuring().EnterReading(3, Side::kLeft, "0.081").accepted);
  EXPECT_EQ(session->Docs().Calculate(dir / "p.txt").statuses.back(), TextTable(txDone, kGerman));
  EXPECT_EQ(files().size(), 2u);
}

TEST_F(SessionHistoryTest, TheSameGrindInAnotherLanguageIsOneGrind) {
  auto session = MakeSession();
  StartMeasuring(*session);
  ASSERT_TRUE(session->Measuring().SetRollId("W-4711").accepted);
  ASSERT_TRUE(session->Measuring().SetDiameterBefore("812.5").accepted);
  ASSERT_TRUE(session->Measuring().SetDiameterAfter("811.9").accepted);
  ASSERT_EQ(session->Docs().Calculate(dir / "p.txt").statuses.back(), "Done!");
  const std::string english = ReadFile(dir / "p.txt");
  ASSERT_TRUE(session->ChooseLanguage(kGerman));
  const WriteOutcome german = session->Docs().Calculate(dir / "p.txt");
  EXPECT_TRUE(german.recorded);
  EXPECT_EQ(german.statuses.back(), TextTable(txDone, kGerman));
  ASSERT_NE(ReadFile(dir / "p.txt"), english);
  std::vector<GrindSummary> grinds = Grinds(*session, "W-4711");
  ASSERT_EQ(grinds.size(), 1u);
  session.reset();
  {
    SqliteHistory file(dir / "brimtal-history.sqlite", {});
    std::size_t unsent = 0;
    ASSERT_TRUE(file.CountUnsent(unsent).ok());
    EXPECT_EQ(unsent, 1u);  // one grind for the server too
  }

  auto czech = MakeSession();
  StartMeasuring(*czech);
  ASSERT_TRUE(czech->ChooseLanguage(kCzech));
  ASSERT_TRUE(czech->Measuring().SetRollId("W-4711").accepted);
  ASSERT_TRUE(czech->Measuring().SetDiameterBefore("812,500").accepted);
  ASSERT_TRUE(czech->Measuring().SetDiameterAfter("811.9").accepted);
  EXPECT_TRUE(czech->Docs().Calculate(dir / "cz.txt").recorded);
  grinds = Grinds(*czech, "W-4711");
  ASSERT_EQ(grinds.size(), 1u);
  // The record is never changed: its language, path and bytes are the first write's.
  GrindRecord kept;
  ASSERT_TRUE(czech->History()->LoadGrind(grinds[0].uuid, kept).ok());
  EXPECT_EQ(kept.language, kEnglish);
  EXPECT_EQ(kept.protocolBytes, english);
  EXPECT_EQ(kept.protocolPath, dir / "p.txt");
  // Another diameter is another grind.
  ASSERT_TRUE(czech->Measuring().SetDiameterAfter("811.8").accepted);
  EXPECT_TRUE(czech->Docs().Calculate(dir / "cz.txt").recorded);
  EXPECT_EQ(Grinds(*czech, "W-4711").size(), 2u);
}

// A recorded grind's protocol reopened names its roll and diameters again; written again,
// in the language it was reopened in or another, it is still the one grind.
TEST_F(SessionHistoryTest, AReopenedProtocolIsTheSameRollsSameGrind) {
  auto session = MakeSession();
  StartMeasuring(*session);
  ASSERT_TRUE(session->Measuring().SetRollId("W-4711").accepted);
  ASSERT_TRUE(session->Measuring().SetDiameterBefore("812.5").accepted);
  ASSERT_TRUE(session->Measuring().SetDiameterAfter("811.9").accepted);
  ASSERT_EQ(session->Docs().Calculate(dir / "p.txt").statuses.back(), "Done!");
  const std::string written = ReadFile(dir / "p.txt");
  session.reset();

  auto reopened = MakeSession();
  WriteFile(dir / "brimtal.CFG", SettingsBytes(0, "old.txt"));  // a Czech start
  reopened->Start();
  ASSERT_TRUE(reopened->Inputs().LeaveRow(kRowS, "100").validation.outcome == kAccepted);
  const Reopening opened = reopened->Docs().Reopen(dir / "p.txt");
  ASSERT_TRUE(opened.opened) << opened.message;
  ASSERT_TRUE(opened.roll);
  EXPECT_EQ(opened.roll->rollId.shown, "W-4711");
  EXPECT_EQ(opened.roll->diameterBefore.shown, "812.500");
  EXPECT_EQ(opened.roll->diameterAfter.shown, "811.900");
  EXPECT_EQ(reopened->Measuring().rollId(), "W-4711");
  EXPECT_EQ(reopened->Docs().Calculate(dir / "again.txt").statuses.back(), "Done!");
  EXPECT_EQ(ReadFile(dir / "again.txt"), written);  // byte for byte
  ASSERT_TRUE(reopened->ChooseLanguage(kGerman));
  EXPECT_TRUE(reopened->Docs().Calculate(dir / "de.txt").recorded);
  EXPECT_EQ(Grinds(*reopened, "W-4711").size(), 1u);
}

struct BadHistory {
  const char* name;
  std::function<void(const std::string& path)> make;
  const char* why;  // English
};

class BadHistoryTest : public SessionHistoryTest,
                       public ::testing::WithParamInterface<BadHistory> {};

// The protocol is written all the same; the status says the history was not, and why;
// the file at the history's path is left as it was.
TEST_P(BadHistoryTest, KeepsTheProtocolAndSaysWhy) {
  const std::string path = dir / "brimtal-history.sqlite";
  GetParam().make(path);
  const auto before = std::filesystem::status(path).type();
  const std::string bytes = std::filesystem::is_regular_file(path) ? ReadFile(path) : std::string();
  auto session = MakeSession();
  StartMeasuring(*session);
  ASSERT_TRUE(session->Measuring().SetRollId("W-4711").accepted);
  const WriteOutcome written = session->Docs().Calculate(dir / "p.txt");
  EXPECT_FALSE(written.recorded);
  EXPECT_EQ(written.statuses.back(),
            std::string("Protocol written, history not: ") + GetParam().why);
  EXPECT_FALSE(ReadFile(dir / "p.txt").empty());
  EXPECT_EQ(std::filesystem::status(path).type(), before);
  if (!bytes.empty()) {
    EXPECT_EQ(ReadFile(path), bytes);
  }
}

std::vector<BadHistory> BadHistories() {
  std::vector<BadHistory> cases = {
      {"Directory", [](const std::string& p) { std::filesystem::create_directory(p); },
       "the history file cannot be opened"},
      {"NotSqlite", [](const std::string& p) { WriteFile(p, std::string(4096, 'x')); },
       "the history file is damaged or not a history"}};
#ifndef _WIN32  // no FIFOs in a Windows folder
  cases.push_back({"Fifo", [](const std::string& p) { mkfifo(p.c_str(), 0600); },
                   "the history file cannot be opened"});
#endif
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Files, BadHistoryTest, ::testing::ValuesIn(BadHistories()),
                         [](const auto& info) { return std::string(info.param.name); });

struct RollIdCase {
  const char* name;
  const char* typed;
  bool accepted;
};

class RollIdTest : public SessionHistoryTest, public ::testing::WithParamInterface<RollIdCase> {};

// A scanner types the ID; one with other characters is refused with its reason, and no
// document is made while it stands there.
TEST_P(RollIdTest, IsCheckedAsItIsLeft) {
  auto session = MakeSession();
  StartMeasuring(*session);
  const ValueEntry entry = session->Measuring().SetRollId(GetParam().typed);
  EXPECT_EQ(entry.accepted, GetParam().accepted);
  EXPECT_EQ(session->Docs().EverythingShownAccepted(), GetParam().accepted);
  if (!GetParam().accepted) {
    EXPECT_EQ(entry.message, "Letters, digits and -_./ only, at most 32");
    EXPECT_EQ(session->Docs().Calculate(dir / "p.txt").statuses.back(),
              "Correct the refused values first");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ids, RollIdTest,
    ::testing::Values(RollIdCase{"Plain", "W-4711", true},
                      RollIdCase{"AllAllowed", "Ab9-_./", true},
                      RollIdCase{"SpacesAroundTrimmed", "  W-1  ", true},
                      RollIdCase{"Longest", "12345678901234567890123456789012", true},
                      RollIdCase{"TooLong", "123456789012345678901234567890123", false},
                      RollIdCase{"Injection", "x'); DROP TABLE grind;--", false},
                      RollIdCase{"Space", "W 4711", false}, RollIdCase{"Czech", "V\xE1lec", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SessionHistoryTest, DiametersAreCheckedForRangeAndOrder) {
  auto session = MakeSession();
  StartMeasuring(*session);
  EXPECT_EQ(session->Measuring().SetDiameterBefore("49.9").message, "Min. value  >  50.000 mm");
  EXPECT_EQ(session->Measuring().SetDiameterBefore("2500.1").message, "Max. value  <  2500.000 mm");
  EXPECT_EQ(session->Measuring().SetDiameterBefore("x").message, "Not a number");
  EXPECT_TRUE(session->Measuring().SetDiameterBefore("800").accepted);
  EXPECT_EQ(session->Measuring().SetDiameterAfter("800.001").message,
            "The diameter after exceeds the one before");
  EXPECT_FALSE(session->Docs().EverythingShownAccepted());
  EXPECT_TRUE(session->Measuring().SetDiameterAfter("800").accepted);
  EXPECT_EQ(session->Measuring().SetDiameterBefore("799").message,
            "The diameter after exceeds the one before");
  EXPECT_TRUE(session->Measuring().SetDiameterBefore("").accepted);
  EXPECT_TRUE(session->Docs().EverythingShownAccepted());
}

TEST_F(SessionHistoryTest, NamesDefaultToTheUserAndTheComputerAndAreKept) {
  {
    auto session = MakeSession();
    session->Start();
    EXPECT_EQ(session->Shop().OperatorName(), UserName());
    EXPECT_EQ(session->Shop().GrinderName(), HostName());
    session->Shop().SetNames("Jana Nováková", "Bruska 3");
  }
  auto again = MakeSession();
  again->Start();
  EXPECT_EQ(again->Shop().OperatorName(), "Jana Nováková");
  EXPECT_EQ(again->Shop().GrinderName(), "Bruska 3");
}

// A diameter after below the roll's scrap diameter: the operator is warned before Calculate
// writes anything, and the grind, which happened, is still recorded.
TEST_F(SessionHistoryTest, ADiameterBelowScrapIsWarnedOfAndStillRecorded) {
  auto session = MakeSession();
  StartMeasuring(*session);
  ASSERT_TRUE(session->History()->SetScrapDiameter("W-4711", 600.0).ok());
  ASSERT_TRUE(session->Measuring().SetRollId("W-4711").accepted);
  ASSERT_TRUE(session->Measuring().SetDiameterBefore("601").accepted);
  const ValueEntry above = session->Measuring().SetDiameterAfter("600.5");
  EXPECT_TRUE(above.accepted);
  EXPECT_EQ(above.message, "");
  const ValueEntry below = session->Measuring().SetDiameterAfter("599.6");
  EXPECT_TRUE(below.accepted);
  EXPECT_EQ(below.message, "The diameter after is below the roll's scrap diameter (600.000 mm)");
  // Another roll, without a scrap diameter: no warning; back to this one: warned again.
  EXPECT_EQ(session->Measuring().SetRollId("W-9").message, "");
  EXPECT_NE(session->Measuring().SetRollId("W-4711").message, "");
  const WriteOutcome written = session->Docs().Calculate(dir / "p.txt");
  EXPECT_TRUE(written.recorded);
  EXPECT_EQ(written.statuses.back(), "Done!");
}

// The history and the files SQLite keeps beside it, in a folder named in Czech: none is
// written as a protocol, nor opened as one, by any of its names.
TEST_F(SessionHistoryTest, TheHistorysFilesAreNeverAProtocol) {
  const std::string folder = dir / "Brusírna č. 3";
  std::filesystem::create_directory(testing::Utf8(folder));
  auto session = std::make_unique<Session>(folder + "/brimtal", [](const std::string& path) {
    return std::make_unique<SqliteHistory>(path);
  });
  WriteFile(folder + "/brimtal.CFG", SettingsBytes(1, "old.txt"));
  session->Start();
  for (auto [row, text] : {std::pair{kRowL, "2"}, {kRowS, "100"}, {kRowV, "0.1"}, {kRowM, "300"}})
    ASSERT_EQ(session->Inputs().LeaveRow(row, text).validation.outcome, kAccepted);
  ASSERT_TRUE(session->Measuring().EnterReading(0, Side::kLeft, "0.001").accepted);
  ASSERT_TRUE(session->Measuring().SetRollId("W-1").accepted);
  ASSERT_EQ(session->Docs().Calculate(folder + "/p.txt").statuses.back(), "Done!");
  ASSERT_TRUE(session->Measuring().SetRollId("").accepted);
  const std::string history = folder + "/brimtal-history.sqlite";
  for (const std::string& name :
       {history, history + "-wal", history + "-shm", folder + "/./brimtal-history.sqlite"}) {
    const bool existed = std::filesystem::exists(testing::Utf8(name));
    const auto size = existed ? std::filesystem::file_size(testing::Utf8(name)) : 0;
    EXPECT_EQ(session->Docs().Calculate(name).statuses.back(), "Write error!") << name;
    EXPECT_FALSE(session->Docs().Reopen(name).opened) << name;
    EXPECT_EQ(std::filesystem::exists(testing::Utf8(name)), existed) << name;
    if (existed) {
      EXPECT_EQ(std::filesystem::file_size(testing::Utf8(name)), size) << name;
    }
  }
  std::vector<GrindSummary> grinds;
  ASSERT_TRUE(session->History()->RollGrinds("W-1", 10, grinds).ok());
  EXPECT_EQ(grinds.size(), 1u);
}

#ifndef _WIN32
// An installed program: the settings in the user's configuration folder, the history in
// the user's local data folder. A history an earlier Brimtal left beside the settings,
// killed with grinds still in its write-ahead log, is moved there whole, once.
class InstalledHistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(std::filesystem::path(dir / "bin"));
    WriteFile(dir / "bin/brimtal.installed", "");
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    std::filesystem::create_directories(std::filesystem::path(dir / "config/brimtal"));
    WriteFile(dir / "config/brimtal/brimtal.CFG", SettingsBytes(1, "old.txt"));
  }
  void TearDown() override {
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
  }
  std::unique_ptr<Session> MakeSession() {
    auto session = std::make_unique<Session>(dir / "bin/brimtal", [](const std::string& path) {
      SqliteHistoryOptions options;
      options.busyTimeoutMs = 200;
      return std::make_unique<SqliteHistory>(path, options);
    });
    session->Start();
    return session;
  }
  std::size_t Grinds(Session& s) {
    std::vector<GrindSummary> grinds;
    EXPECT_TRUE(s.History()->LastGrinds(100, false, grinds).ok());
    return grinds.size();
  }

  TempDir dir;
  std::string former = dir / "config/brimtal/brimtal-history.sqlite";
  std::string local = dir / "data/brimtal/brimtal-history.sqlite";
};

TEST_F(InstalledHistoryTest, ANewHistoryLiesInTheLocalDataFolder) {
  auto session = MakeSession();
  EXPECT_EQ(session->HistoryPath(), local);
  ASSERT_TRUE(session->History()->Record(testing::FullRecord("W-1", 1, Verdict::kWithin)).ok());
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(local)));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(former)));
}

TEST_F(InstalledHistoryTest, AFormerHistoryMovesWithWhatItsLogHeldAndOnce) {
  // An earlier Brimtal, killed: its last grinds are in the log, not yet in the file.
  ASSERT_TRUE(testing::KilledWhileRunning([&] {
    SqliteHistory earlier(former);
    for (int i = 0; i < 5; ++i) {
      (void)earlier.Record(testing::FullRecord("W-" + std::to_string(i), i, Verdict::kWithin));
    }
    raise(SIGKILL);
  }));
  ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(former + "-wal")));
  auto session = MakeSession();
  EXPECT_EQ(Grinds(*session), 5u);
  for (const char* suffix : {"", "-wal", "-shm"}) {
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(former + suffix))) << suffix;
  }
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(local + ".moving")));
  GrindRecord next = testing::FullRecord("W-9", 9, Verdict::kWithin);
  next.uuid = "4d0c8e5a-9a1e-4b7e-8f00-000000000009";  // the child drew the parent's next UUIDs
  const HistoryResult recorded = session->History()->Record(next);
  ASSERT_TRUE(recorded.ok()) << recorded.detail;
  session.reset();
  EXPECT_EQ(Grinds(*MakeSession()), 6u);
}

// Another program holds the former history: nothing moves, and this start uses it where it
// is; the next start, with the other program gone, moves it.
TEST_F(InstalledHistoryTest, AFormerHistoryInUseStaysWhereItIsUntilItIsFree) {
  ASSERT_TRUE(SqliteHistory(former).Record(testing::FullRecord("W-1", 1, Verdict::kWithin)).ok());
  std::optional<testing::RawConnection> writing;
  writing.emplace(former);
  writing->Exec("BEGIN IMMEDIATE");
  {
    auto session = MakeSession();
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(local)));
    writing.reset();
    EXPECT_EQ(Grinds(*session), 1u);
  }
  auto session = MakeSession();
  EXPECT_EQ(Grinds(*session), 1u);
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(local)));
}
#else
// An installed program on Windows: the settings in %APPDATA%, which a shop may redirect to
// a file share, the history in %LOCALAPPDATA%. A history an earlier Brimtal kept in
// %APPDATA% moves there, whole and once.
class InstalledHistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(testing::Utf8(dir / "bin"));
    WriteFile(dir / "bin\\brimtal.installed", "");
    _wputenv_s(L"APPDATA", (dir.path() / L"roaming").c_str());
    _wputenv_s(L"LOCALAPPDATA", (dir.path() / L"local").c_str());
    std::filesystem::create_directories(testing::Utf8(dir / "roaming\\Brimtal"));
    WriteFile(dir / "roaming\\Brimtal\\brimtal.CFG", SettingsBytes(1, "old.txt"));
  }
  void TearDown() override {
    _wputenv_s(L"APPDATA", appData_.c_str());
    _wputenv_s(L"LOCALAPPDATA", localAppData_.c_str());
  }
  std::unique_ptr<Session> MakeSession() {
    auto session = std::make_unique<Session>(dir / "bin\\brimtal.exe", [](const std::string& path) {
      return std::make_unique<SqliteHistory>(path);
    });
    session->Start();
    return session;
  }

  TempDir dir;
  std::wstring appData_ = _wgetenv(L"APPDATA") ? _wgetenv(L"APPDATA") : L"";
  std::wstring localAppData_ = _wgetenv(L"LOCALAPPDATA") ? _wgetenv(L"LOCALAPPDATA") : L"";
  std::string former = dir / "roaming\\Brimtal\\brimtal-history.sqlite";
  std::string local = dir / "local\\Brimtal\\brimtal-history.sqlite";
};

TEST_F(InstalledHistoryTest, AFormerHistoryInAppDataMovesToLocalAppDataWhole) {
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(SqliteHistory(former).Record(testing::FullRecord("W-1", i, Verdict::kWithin)).ok());
  }
  auto session = MakeSession();
  EXPECT_EQ(session->HistoryPath(), local);
  std::vector<GrindSummary> grinds;
  ASSERT_TRUE(session->History()->RollGrinds("W-1", 10, grinds).ok());
  EXPECT_EQ(grinds.size(), 3u);
  EXPECT_TRUE(std::filesystem::exists(testing::Utf8(local)));
  EXPECT_FALSE(std::filesystem::exists(testing::Utf8(former)));
}
#endif

TEST(HistoryTexts, ListsAndCsvFollowTheLanguage) {
  GrindSummary grind;
  grind.rollId = "W-4711";
  grind.time = 0;
  grind.grinder = "Bruska 3";
  grind.operatorName = "Jana Nováková";
  grind.diameterAfter = 811.9;
  grind.stockRemoved = 0.6;
  grind.h = 0.1;
  grind.achievedCrown = 0.085;
  grind.taper = -0.00001;
  grind.verdict = Verdict::kOut;
  const auto row = HistoryRow(grind, kGerman);
  EXPECT_EQ(row[0], "W-4711");
  EXPECT_EQ(row[3], "Jana Nov\xE1kov\xE1");  // Windows-1250 in the list
  EXPECT_EQ(row[8], "+0.000");               // a taper of zero has no minus
  EXPECT_EQ(row[9],
            "Au\xDF"
            "er Toleranz");
  const std::string csv = FormatHistoryCsv({grind}, kGerman);
  EXPECT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_NE(csv.find("Walze;Datum und Uhrzeit;"), std::string::npos);
  EXPECT_NE(csv.find(";811,900;0,600;0,100;0,085;+0,000;Au\xC3\x9F"
                     "er Toleranz\r\n"),
            std::string::npos)
      << csv;
  const std::string en = FormatHistoryCsv({grind}, kEnglish);
  EXPECT_NE(en.find(",811.900,0.600,0.100,0.085,+0.000,Out of tolerance\r\n"), std::string::npos);
  EXPECT_EQ(HistoryProblemText(HistoryProblem::kNewerSchema, kCzech),
            "soubor historie je z nov\xECj\x9A\xED verze");
}

// What Test connection and the status line say of the shop's server, in each language:
// how the line runs, plainly when it is not encrypted, and the server's own reason on one
// line where it refused a grind (nothing more where it could not be reached).
TEST(HistoryTexts, TheServersAnswerSaysHowTheLineRunsAndWhyItRefused) {
  const ServerFacts facts{"15.18", 4, ServerLine::kEncrypted};
  const HistoryResult refused{HistoryProblem::kOther, "the grind table has no column taper"};
  const HistoryResult untrusted{HistoryProblem::kUntrusted,
                                "root certificate file \"/x\" does not exist\nEither provide it"};
  struct Case {
    Language language;
    ServerLine line;
    const char* answer;  // UTF-8
    const char* refusal;
  } cases[] = {
      {kEnglish, ServerLine::kEncrypted,
       "The server answers: 15.18, schema 4; the line is encrypted",
       "; the server says: the grind table has no column taper"},
      {kEnglish, ServerLine::kUnencrypted,
       "The server answers: 15.18, schema 4; the line is NOT encrypted: the password goes in "
       "clear text",
       nullptr},
      {kEnglish, ServerLine::kLocalSocket,
       "The server answers: 15.18, schema 4; a local socket: nothing crosses the network", nullptr},
      {kCzech, ServerLine::kUnencrypted,
       "Server odpovídá: 15.18, schéma 4; spojení NENÍ šifrované: heslo jde sítí čitelně",
       "; server hlásí: the grind table has no column taper"},
      {kGerman, ServerLine::kUnencrypted,
       "Der Server antwortet: 15.18, Schema 4; die Verbindung ist NICHT verschlüsselt: Passwort "
       "im Klartext",
       "; der Server meldet: the grind table has no column taper"},
  };
  for (const Case& c : cases) {
    ServerFacts line = facts;
    line.line = c.line;
    EXPECT_EQ(Cp1250ToUtf8(ServerTestText({}, line, c.language)), c.answer);
    if (c.refusal != nullptr) {
      EXPECT_EQ(Cp1250ToUtf8(ServerRefusalText(refused, c.language)), c.refusal);
    }
  }
  EXPECT_EQ(ServerRefusalText({HistoryProblem::kUnreachable, "connection refused"}, kEnglish), "");
  EXPECT_EQ(ServerRefusalText({}, kEnglish), "");
  EXPECT_EQ(ServerRefusalText(untrusted, kEnglish),
            "; no verified, encrypted line to the server: root certificate file \"/x\" does not "
            "exist Either provide it");
  EXPECT_EQ(ServerTestText(untrusted, {}, kEnglish),
            "no verified, encrypted line to the server: root certificate file \"/x\" does not "
            "exist Either provide it");
}

// Names come from the history, where another program may have put anything: a line
// break stays inside its cell, so each grind is still one row of the CSV.
TEST(HistoryTexts, CsvQuotesCellsWithLineBreaks) {
  GrindSummary grind;
  grind.rollId = "W-1";
  grind.grinder = "Bruska\r\n3";
  grind.operatorName = "Jana\nNov\xC3\xA1kov\xC3\xA1";
  grind.h = 0.1;
  const std::string csv = FormatHistoryCsv({grind}, kEnglish);
  EXPECT_NE(csv.find(",\"Bruska\r\n3\",\"Jana\nNov\xC3\xA1kov\xC3\xA1\","), std::string::npos)
      << csv;
}

// The largest year the C library's calendar holds is larger than an int once 1900 is
// added; a time from another program may be that far ahead, or behind.
TEST(HistoryTexts, TimesAtTheCalendarsEndsKeepTheirYear) {
  for (const auto& [seconds, year] :
       {std::pair<std::int64_t, const char*>{67768007790477456, "21474"},
        {-67768040609740800, "-21474"}}) {
    const std::string text = LocalTimeText(seconds);
    if (!text.empty()) {
      EXPECT_EQ(text.substr(0, std::string(year).size()), year) << text;
    }
  }
}

// An export proposes a file name of the roll, or of the days listed, and never a path.
TEST(HistoryTexts, AnExportIsNamedByItsRollOrItsDays) {
  GrindSummary newer, older;
  newer.time = 1798718400;  // 2026-12-31 12:00 UTC
  older.time = newer.time - 30 * 86400;
  const std::string newDay = LocalTimeText(newer.time).substr(0, 10);
  const std::string oldDay = LocalTimeText(older.time).substr(0, 10);
  ASSERT_NE(newDay, oldDay);
  const struct {
    std::vector<GrindSummary> listed;
    std::string roll, name;
  } cases[] = {
      {{newer, older}, "W-4711", "W-4711.dfq"},
      {{newer, older}, "", "grinds-" + oldDay + "-" + newDay + ".dfq"},
      {{newer}, "", "grinds-" + newDay + ".dfq"},
      {{}, "", "grinds.dfq"},
      {{newer}, "../W 1/x", ".._W_1_x.dfq"},
      {{newer}, "..", "grinds.dfq"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExportFileName(c.listed, c.roll, ".dfq"), c.name) << c.roll;
}

// A diameter no roll has, as another program may store it, stays off the diameter chart:
// its scale is the roll's own.
TEST(HistoryChart, ADiameterNoRollHasStaysOffTheChart) {
  GrindSummary good, odd;
  good.time = 1798718400;
  good.diameterAfter = 811.5;
  odd.time = good.time + 60;
  odd.diameterAfter = 1e300;
  const HistoryChart chart = MakeHistoryChart({odd, good}, 780.0, kEnglish);
  ASSERT_EQ(chart.diameterAfter.size(), 2u);
  EXPECT_FALSE(chart.diameterAfter.back());  // oldest first: the odd one is the newest
  EXPECT_LT(chart.diameterScale.high, 1000.0);
  EXPECT_GE(chart.diameterScale.high, 811.5);
}

// A reading is shown at the point whose place it has; one without a place (NaN, as
// another program may store it) is at no point, whatever the table.
TEST(HistoryChart, ScalesHaveRoundValuesAroundWhatTheyShow) {
  struct Case {
    double low, high;
  };
  for (const Case& c : {Case{811.5, 811.5}, Case{780, 811.5}, Case{0, 0.1}, Case{0, 0},
                        Case{-0.004, 0.12}, Case{2400, 2500}, Case{0.1, 0.1}}) {
    const ChartScale scale = MakeChartScale(c.low, c.high, 4, "%.3f");
    ASSERT_GE(scale.ticks.size(), 2u) << c.low;
    EXPECT_LE(scale.ticks.size(), 12u) << c.low;
    EXPECT_LT(scale.low, scale.high) << c.low;
    EXPECT_LE(scale.low, c.low);
    EXPECT_GE(scale.high, c.high);
    for (const ChartTick& tick : scale.ticks) {
      EXPECT_FALSE(tick.text[0] == '-' && tick.text.find_first_not_of("-0.") == std::string::npos)
          << tick.text;  // no negative zero
    }
    if (c.low == c.high) {
      // One value stands inside its scale, not on its edge.
      EXPECT_LT(scale.low, c.low);
      EXPECT_GT(scale.high, c.high);
    }
  }
  EXPECT_EQ(MakeChartScale(780, 811.5, 4, "%.1f").ticks.front().text, "770.0");
  EXPECT_EQ(MakeChartScale(780, 811.5, 4, "%.1f").ticks.back().text, "820.0");
}

TEST(HistoryChart, NamesItsScalesAndTheScrapLineInTheLanguage) {
  GrindSummary g;
  g.diameterAfter = 811.5;
  g.h = 0.1;
  g.achievedCrown = 0.098;
  const HistoryChart chart = MakeHistoryChart({g}, 780, kGerman);
  EXPECT_EQ(chart.scrapLabel, "Ausmusterungsdurchmesser 780.000 mm");
  EXPECT_EQ(chart.diameterScale.title, "Durchmesser nachher [mm]");
  EXPECT_EQ(MakeHistoryChart({g}, std::nullopt, kCzech).scrapLabel, "");
  // Many grinds: a number every few, the first and the last always.
  const HistoryChart many = MakeHistoryChart(std::vector<GrindSummary>(45, g), {}, kEnglish);
  EXPECT_LE(many.grindTicks.size(), 11u);
  EXPECT_EQ(many.grindTicks.front().text, "1");
  EXPECT_EQ(many.grindTicks.back().text, "45");
}

TEST(GrindSheet, ReadingsOnlyAtTheirOwnPoints) {
  GrindRecord grind;
  grind.L = 2;
  grind.h = 0.1;
  grind.M = 300;
  grind.D = 10;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  grind.readings = {
      {nan, Side::kLeft, 0.5}, {0, Side::kRight, 0.001}, {300.0000001, Side::kLeft, 0.01}};
  const MeasuringSheet sheet = SheetOfGrind(grind, kEnglish);
  ASSERT_GE(sheet.rows.size(), 2u);
  EXPECT_EQ(sheet.rows[0].reading[0], std::nullopt);
  EXPECT_EQ(sheet.rows[0].reading[1], 0.001);
  EXPECT_EQ(sheet.rows[1].reading[0], 0.01);

  grind.M = nan;
  for (const SheetRow& row : SheetOfGrind(grind, kEnglish).rows) {
    EXPECT_EQ(row.reading[0], std::nullopt);
    EXPECT_EQ(row.reading[1], std::nullopt);
  }
}

}  // namespace
}  // namespace brimtal

namespace brimtal {
namespace {

// A library loaded on first use that is missing is named, with the system's reason, in the
// window's language; the reason itself stays in the system's words.
TEST(LibraryTexts, AMissingLibraryIsNamedWithTheSystemsReason) {
  const std::string why = "brimtal-sqlite.dll: Le module spécifié est introuvable";
  const HistoryResult missing{HistoryProblem::kLibraryMissing, why};
  struct Case {
    Language language;
    const char* history;  // UTF-8
    const char* print;
  };
  const Case cases[] = {
      {kCzech,
       "jeho knihovnu nelze načíst (brimtal-sqlite.dll: Le module spécifié est introuvable)",
       "Tisk není k dispozici: jeho knihovnu nelze načíst (x.dll: y)"},
      {kEnglish,
       "its library could not be loaded (brimtal-sqlite.dll: Le module spécifié est introuvable)",
       "Printing is not available: its library could not be loaded (x.dll: y)"},
      {kGerman,
       "seine Bibliothek lässt sich nicht laden (brimtal-sqlite.dll: Le module spécifié est "
       "introuvable)",
       "Drucken ist nicht verfügbar: seine Bibliothek lässt sich nicht laden (x.dll: y)"}};
  for (const Case& c : cases) {
    EXPECT_EQ(Cp1250ToUtf8(HistoryProblemText(missing, c.language)), c.history);
    EXPECT_EQ(Cp1250ToUtf8(FeatureUnavailableText(txPrintUnavailable, "x.dll: y", c.language)),
              c.print);
  }
  // Any other problem keeps its own words, its detail left to the log.
  EXPECT_EQ(HistoryProblemText({HistoryProblem::kDiskFull, "ENOSPC"}, kEnglish),
            HistoryProblemText(HistoryProblem::kDiskFull, kEnglish));
}

// The loop as a shop runs it: a grind, its correction written into the grinder's folder
// and kept with the grind, then the roll's next grind to the same target, which says how
// much it helped; the Capability page's words come from that.
TEST_F(SessionHistoryTest, ACorrectionWrittenIsKeptAndTheNextGrindSaysHowMuchItHelped) {
  std::filesystem::create_directories(dir.path() / "corrections");
  std::filesystem::copy_file(std::string(BRIMTAL_CORRECTION_FORMATS) + "/csv.format",
                             dir.path() / "corrections/csv.format");
  std::filesystem::create_directories(dir.path() / "cnc");
  auto session = MakeSession();
  WriteFile(dir / "brimtal.CFG", SettingsBytes(1, "old.txt"));
  session->Start();
  for (auto [row, text] : {std::pair{kRowL, "2"}, {kRowS, "100"}, {kRowV, "0.1"}, {kRowM, "250"}})
    ASSERT_EQ(session->Inputs().LeaveRow(row, text).validation.outcome, kAccepted);
  ASSERT_TRUE(session->Measuring().SetRollId("W-4711").accepted);
  CorrectionChoice choice = session->Shop().Correction();
  choice.folder = dir / "cnc";
  ASSERT_TRUE(session->Shop().SetCorrection(choice));
  // Each grind 10 um, then 4 um, short of the depth at the ends.
  const auto grind = [&](double sag, const std::string& protocol) {
    const std::vector<MeasuringPoint>& points = session->Inputs().points();
    for (std::size_t i = 0; i < points.size(); ++i) {
      const double share = points[i].x / 1000;
      const std::string reading = FormatClassic("%.3lf", points[i].depth - sag * share * share);
      for (Side side : {Side::kLeft, Side::kRight}) {
        ASSERT_TRUE(session->Measuring().EnterReading(i, side, reading).accepted);
      }
    }
    ASSERT_TRUE(session->Docs().Calculate(dir / protocol).recorded);
  };
  grind(0.010, "first.txt");
  const CorrectionFile file = session->Correction().Make(NowUtcSeconds());
  ASSERT_TRUE(session->Correction().WriteIntoFolder(file).written);
  std::vector<CorrectionEffect> effects;
  ASSERT_TRUE(session->Local()->CorrectionEffects(effects).ok());
  EXPECT_TRUE(effects.empty());  // kept, waiting for the roll's next grind
  grind(0.004, "second.txt");
  ASSERT_TRUE(session->Local()->CorrectionEffects(effects).ok());
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0].grinder, session->Shop().GrinderName());
  EXPECT_DOUBLE_EQ(effects[0].gain, 1.0);
  EXPECT_NEAR(effects[0].residualAfter / effects[0].residualBefore, 0.4, 0.05);
  const auto lines =
      CorrectionEffectLines(CorrectionEffectsByGrinder(effects, 0, NowUtcSeconds()), kEnglish);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("left 0.4"), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace brimtal
