// Grinds kept on the PC first and sent to the shop's real PostgreSQL server: each fault
// (server stopped, killed mid-send, paused, a wrong password, no schema, the program gone
// between the local commit and the send) ends with every grind on the server exactly once
// and none lost on the PC.

#include <sys/wait.h>
#include <unistd.h>

#include <deque>
#include <mutex>
#include <thread>

#include "history/migrations.h"
#include "history_server/postgres_history.h"
#include "history_server/server_link.h"
#include "history_sqlite/sqlite_history.h"
#include "pg_test_server.h"
#include "sample_grinds.h"
#include "session/history_texts.h"
#include "session/server_sync.h"
#include "temp_dir.h"
#include "texts/text_table.h"

namespace brimtal {
namespace {

using testing::FullRecord;
using testing::PgTestServer;
using namespace std::chrono_literals;

// The session's thread: answers posted from the server's threads wait here until pumped.
class PostedTasks {
 public:
  PostToSession Post() {
    return [this](std::function<void()> task) {
      std::lock_guard lock(mutex_);
      tasks_.push_back(std::move(task));
    };
  }
  // Runs what was posted until done() holds; false if it did not within the limit.
  bool PumpUntil(const std::function<bool()>& done, std::chrono::seconds limit = 20s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::function<void()> task;
      {
        std::lock_guard lock(mutex_);
        if (!tasks_.empty()) {
          task = std::move(tasks_.front());
          tasks_.pop_front();
        }
      }
      if (task) {
        task();
      } else {
        std::this_thread::sleep_for(10ms);
      }
    }
    return true;
  }

 private:
  std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
};

// A test's link times out sooner than the program's, so that a paused server costs
// seconds, not half a minute.
std::unique_ptr<HistoryServer> QuickLink(const std::string& conninfo, PostToSession post) {
  return std::make_unique<ServerLink>(conninfo, std::move(post), PgTimeouts{2s, 3s});
}

class ServerSyncTest : public testing::PgTest {
 protected:
  void SetUp() override {
    PgTest::SetUp();
    database_ = PgTestServer::NewDatabase();
    PostgresSchema();
  }
  void PostgresSchema() {
    ASSERT_TRUE(PostgresHistory(PgTestServer::Tcp("brimtal_owner", database_)).Open().ok());
  }
  std::string Grinder() const { return PgTestServer::Tcp("brimtal_grinder", database_); }

  // A PC's history and its link to the server, as one running Brimtal has them.
  struct Pc {
    explicit Pc(const std::string& path, PostedTasks& tasks)
        : local(path), sync([this] { return &local; }) {
      sync.Use(QuickLink, tasks.Post(), [this] { ++changes; });
    }
    SqliteHistory local;
    ServerSync sync;
    int changes = 0;
  };

  std::vector<GrindRecord> RecordLocally(Pc& pc, int count, const std::string& roll = "W-1") {
    std::vector<GrindRecord> grinds;
    for (int i = 0; i < count; ++i) {
      grinds.push_back(FullRecord(roll, 1000 + i, Verdict::kWithin));
      EXPECT_TRUE(pc.local.Record(grinds.back()).ok());
    }
    return grinds;
  }
  // Sends until the PC's last send has answered.
  void SendAndWait(Pc& pc) {
    const int before = pc.changes;
    pc.sync.SendWaiting();
    ASSERT_TRUE(tasks_.PumpUntil([&] { return pc.changes > before; }));
  }
  long long OnServer(const std::string& sql = "SELECT COUNT(*) FROM grind") const {
    return PgTestServer::Count(database_, sql);
  }
  std::size_t Unsent(Pc& pc) {
    std::size_t count = 0;
    EXPECT_TRUE(pc.local.CountUnsent(count).ok());
    return count;
  }

  testing::TempDir dir_;
  std::string database_;
  PostedTasks tasks_;
};

TEST_F(ServerSyncTest, WithTheServerUpEveryGrindLandsOnceAndNothingWaits) {
  Pc pc(dir_ / "h.sqlite", tasks_);
  ASSERT_TRUE(pc.sync.Connect(Grinder()).ok());
  const auto grinds = RecordLocally(pc, 120);  // more than one batch
  SendAndWait(pc);
  ASSERT_TRUE(tasks_.PumpUntil([&] { return Unsent(pc) == 0; }));
  EXPECT_EQ(OnServer(), 120);
  EXPECT_EQ(OnServer("SELECT COUNT(*) FROM reading"),
            static_cast<long long>(120 * grinds[0].readings.size()));
  EXPECT_EQ(pc.sync.waiting(), 0u);
  EXPECT_TRUE(pc.sync.lastProblem().ok());
}

TEST_F(ServerSyncTest, AStoppedServerLeavesGrindsWaitingUntilItIsBack) {
  Pc pc(dir_ / "h.sqlite", tasks_);
  ASSERT_TRUE(pc.sync.Connect(Grinder()).ok());
  PgTestServer::Control("stop");
  RecordLocally(pc, 3);
  SendAndWait(pc);
  EXPECT_EQ(pc.sync.lastProblem().problem, HistoryProblem::kUnreachable);
  EXPECT_EQ(pc.sync.waiting(), 3u);
  PgTestServer::Control("start");
  EXPECT_EQ(OnServer(), 0);
  SendAndWait(pc);
  EXPECT_TRUE(pc.sync.lastProblem().ok()) << pc.sync.lastProblem().detail;
  EXPECT_EQ(pc.sync.waiting(), 0u);
  EXPECT_EQ(OnServer(), 3);
}

// Paused first, so that the send is surely under way when the server dies.
TEST_F(ServerSyncTest, AServerKilledWhileAGrindIsSentLosesAndDoublesNothing) {
  Pc pc(dir_ / "h.sqlite", tasks_);
  ASSERT_TRUE(pc.sync.Connect(Grinder()).ok());
  RecordLocally(pc, 1);
  SendAndWait(pc);  // connected before the pause
  PgTestServer::Control("pause");
  RecordLocally(pc, 5);
  const int before = pc.changes;
  pc.sync.SendWaiting();
  std::this_thread::sleep_for(500ms);
  PgTestServer::Control("kill");
  ASSERT_TRUE(tasks_.PumpUntil([&] { return pc.changes > before; }));
  EXPECT_FALSE(pc.sync.lastProblem().ok());
  EXPECT_EQ(pc.sync.waiting(), 5u);
  PgTestServer::Control("start");
  SendAndWait(pc);
  EXPECT_EQ(pc.sync.waiting(), 0u);
  EXPECT_EQ(OnServer(), 6);
  EXPECT_EQ(OnServer("SELECT COUNT(DISTINCT uuid) FROM grind"), 6);
}

TEST_F(ServerSyncTest, APausedServerNeverHoldsUpTheCallerAndTheGrindsGoWhenItResumes) {
  Pc pc(dir_ / "h.sqlite", tasks_);
  ASSERT_TRUE(pc.sync.Connect(Grinder()).ok());
  PgTestServer::Control("pause");
  RecordLocally(pc, 2);
  pc.sync.SendWaiting();  // returns at once: the link's thread waits, not this one
  // The history window's read falls back to the PC's own history.
  std::optional<bool> fromServer;
  std::vector<GrindSummary> listed;
  pc.sync.Read([&](HistoryStore& s) { return s.LastGrinds(10, false, listed); },
               [&](HistoryResult result, bool server) {
                 EXPECT_TRUE(result.ok());
                 fromServer = server;
               });
  ASSERT_TRUE(tasks_.PumpUntil([&] { return fromServer.has_value(); }));
  EXPECT_FALSE(*fromServer);
  EXPECT_EQ(listed.size(), 2u);
  ASSERT_TRUE(tasks_.PumpUntil([&] { return pc.changes > 0; }));
  EXPECT_EQ(pc.sync.lastProblem().problem, HistoryProblem::kUnreachable);
  PgTestServer::Control("resume");
  SendAndWait(pc);
  EXPECT_EQ(OnServer(), 2);
  // And with the server answering, the window reads the server's history.
  fromServer.reset();
  pc.sync.Read([&](HistoryStore& s) { return s.LastGrinds(10, false, listed); },
               [&](HistoryResult, bool server) { fromServer = server; });
  ASSERT_TRUE(tasks_.PumpUntil([&] { return fromServer.has_value(); }));
  EXPECT_TRUE(*fromServer);
}

// A link dropped (the window closing, the server setting changed) while its thread waits
// on a server that never answers does not wait with it, and its answer never comes.
TEST_F(ServerSyncTest, DroppingALinkWhoseServerIsPausedEndsAtOnce) {
  PgTestServer::Control("pause");
  bool answered = false;
  const auto start = std::chrono::steady_clock::now();
  {
    ServerLink link(Grinder(), tasks_.Post(), PgTimeouts{10min, 10min});
    link.Send({FullRecord("W-1", 1, Verdict::kWithin)},
              [&](std::vector<std::string>, HistoryResult) { answered = true; });
    std::this_thread::sleep_for(300ms);  // connected, waiting for the server's greeting
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1min);  // not the ten minutes
  EXPECT_FALSE(tasks_.PumpUntil([&] { return answered; }, 1s));
}

TEST_F(ServerSyncTest, AWrongPasswordOrAMissingSchemaKeepsTheGrindsOnThePc) {
  const std::string fresh = PgTestServer::NewDatabase();
  testing::TempDir passwords;
  testing::WriteFile(passwords / "pgpass",
                     "*:" + PgTestServer::Read("port") + ":*:brimtal_grinder:wrong\n");
  chmod((passwords / "pgpass").c_str(), 0600);
  struct Case {
    std::string conninfo;
    HistoryProblem problem;
  } cases[] = {
      {"host=127.0.0.1 port=" + PgTestServer::Read("port") + " user=brimtal_grinder dbname=" +
           database_ + " passfile=" + passwords / "pgpass" + PgTestServer::RootCert(),
       HistoryProblem::kLoginRefused},
      {PgTestServer::Tcp("brimtal_grinder", fresh), HistoryProblem::kSchemaMissing},
  };
  for (const Case& c : cases) {
    testing::TempDir pcDir;
    Pc pc(pcDir / "h.sqlite", tasks_);
    ASSERT_TRUE(pc.sync.Connect(c.conninfo).ok());
    RecordLocally(pc, 2);
    SendAndWait(pc);
    EXPECT_EQ(pc.sync.lastProblem().problem, c.problem) << pc.sync.lastProblem().detail;
    EXPECT_EQ(pc.sync.waiting(), 2u);
    // Put right (the IT fixes the password, the owner makes the schema): they go.
    ASSERT_TRUE(pc.sync.Connect(Grinder()).ok());
    SendAndWait(pc);
    EXPECT_EQ(pc.sync.waiting(), 0u);
  }
  EXPECT_EQ(OnServer(), 4);
  EXPECT_EQ(
      PgTestServer::Count(fresh, "SELECT COUNT(*) FROM pg_tables WHERE schemaname = 'public'"), 0);
}

TEST_F(ServerSyncTest, AGrindLeftUnsentWhenTheProgramEndedGoesAtTheNextStart) {
  const std::string path = dir_ / "h.sqlite";
  {
    // Committed on the PC, and the program gone before the server answered.
    Pc pc(path, tasks_);
    ASSERT_TRUE(pc.sync.Connect(Grinder()).ok());
    RecordLocally(pc, 2);
    pc.sync.SendWaiting();
  }
  Pc next(path, tasks_);
  ASSERT_TRUE(next.sync.Connect(Grinder()).ok());
  SendAndWait(next);
  ASSERT_TRUE(tasks_.PumpUntil([&] { return Unsent(next) == 0; }));
  EXPECT_EQ(OnServer(), 2);  // once, even if the first program's send had landed
}

// Two grinders, each its own process and PC history, sending 200 grinds at once.
TEST_F(ServerSyncTest, TwoGrindersSendingAtOnceLandEachGrindOnce) {
  std::vector<pid_t> children;
  for (int grinder = 0; grinder < 2; ++grinder) {
    const std::string path = dir_ / ("pc" + std::to_string(grinder) + ".sqlite");
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      PostedTasks tasks;
      Pc pc(path, tasks);
      bool ok = pc.sync.Connect(Grinder()).ok();
      for (int i = 0; i < 200; ++i) {
        ok = pc.local.Record(FullRecord("R-" + std::to_string(i % 7), i, Verdict::kWithin)).ok() &&
             ok;
        pc.sync.SendWaiting();  // after each grind, as the window does
        tasks.PumpUntil([] { return true; });
      }
      ok = tasks.PumpUntil([&] {
        pc.sync.SendWaiting();
        std::size_t unsent = 1;
        return pc.local.CountUnsent(unsent).ok() && unsent == 0;
      }) && ok;
      _exit(ok ? 0 : 1);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(OnServer(), 400);
  EXPECT_EQ(OnServer("SELECT COUNT(DISTINCT uuid) FROM grind"), 400);
  EXPECT_EQ(OnServer("SELECT COUNT(*) FROM roll"), 7);
}

// A start, before any grind: the owner's login makes the schema on an empty database; a
// grinder's leaves it empty and says why; a stopped or paused server holds nothing up.
TEST_F(ServerSyncTest, AnOwnersStartSetsUpAnEmptyServerBeforeAnyGrind) {
  const std::string fresh = PgTestServer::NewDatabase();
  const auto tables = [&] {
    return PgTestServer::Count(fresh, "SELECT COUNT(*) FROM pg_tables WHERE schemaname = 'public'");
  };
  ASSERT_EQ(tables(), 0);
  Pc pc(dir_ / "h.sqlite", tasks_);
  int checked = 0;
  pc.sync.Use(
      QuickLink, tasks_.Post(), [&pc] { ++pc.changes; }, [&checked] { ++checked; });

  ASSERT_TRUE(pc.sync.Connect(PgTestServer::Tcp("brimtal_grinder", fresh)).ok());
  ASSERT_TRUE(tasks_.PumpUntil([&] { return checked == 1; }));
  EXPECT_EQ(pc.sync.setup().problem, HistoryProblem::kSchemaMissing) << pc.sync.setup().detail;
  EXPECT_EQ(tables(), 0);  // nothing half-made
  EXPECT_EQ(HistoryProblemText(pc.sync.setup().problem, kEnglish),
            "the server's database is not set up");

  ASSERT_TRUE(pc.sync.Connect(PgTestServer::Tcp("brimtal_owner", fresh)).ok());
  EXPECT_TRUE(pc.sync.setup().ok());  // not known yet: nothing said
  ASSERT_TRUE(tasks_.PumpUntil([&] { return checked == 2; }));
  EXPECT_TRUE(pc.sync.setup().ok()) << pc.sync.setup().detail;
  EXPECT_EQ(PgTestServer::Count(fresh, "SELECT MAX(version) FROM schema_version"),
            LatestSchemaVersion());
  EXPECT_EQ(PgTestServer::Count(fresh, "SELECT COUNT(*) FROM grind"), 0);
  EXPECT_EQ(pc.changes, 0);  // no send was made for it
  // The grinder's next start finds it set up.
  ASSERT_TRUE(pc.sync.Connect(PgTestServer::Tcp("brimtal_grinder", fresh)).ok());
  ASSERT_TRUE(tasks_.PumpUntil([&] { return checked == 3; }));
  EXPECT_TRUE(pc.sync.setup().ok()) << pc.sync.setup().detail;
}

TEST_F(ServerSyncTest, AStartWithTheServerStoppedOrPausedReturnsAtOnce) {
  for (const char* fault : {"stop", "pause"}) {
    const std::string fresh = PgTestServer::NewDatabase();
    Pc pc(dir_ / (std::string(fault) + ".sqlite"), tasks_);
    int checked = 0;
    pc.sync.Use(
        QuickLink, tasks_.Post(), [&pc] { ++pc.changes; }, [&checked] { ++checked; });
    PgTestServer::Control(fault);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(pc.sync.Connect(PgTestServer::Tcp("brimtal_owner", fresh)).ok());
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(tasks_.PumpUntil([&] { return checked == 1; }));
    PgTestServer::Control(std::string(fault) == "stop" ? "start" : "resume");
    // The caller did not wait for the connection's timeout, which the check did.
    EXPECT_LT(took, 1s) << fault;
    EXPECT_EQ(pc.sync.setup().problem, HistoryProblem::kUnreachable) << fault;
    EXPECT_EQ(
        PgTestServer::Count(fresh, "SELECT COUNT(*) FROM pg_tables WHERE schemaname = 'public'"),
        0);
  }
}

}  // namespace
}  // namespace brimtal
