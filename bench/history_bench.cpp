// The grind history at shop scale: a roll's grinds and the roll search in a file of
// BRIMTAL_HISTORY_GRINDS grinds (default a million, 50 per roll, 30 readings each), and
// recording one grind beside its floor: the same rows in a bare transaction through the
// same driver with the same durability.
//
// The big file is made once and kept in $BRIMTAL_BENCH_CACHE (or the temp folder), since
// making it takes minutes; it is made again when its grind count differs.

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "capability_study.h"
#include "history/capability_sql.h"
#include "history/uuid.h"
#include "history_sqlite/sqlite_history.h"
#include "history_sqlite/sqlite_statement.h"
#include "platform/file_replacement.h"
#include "qdas/dfq_file.h"
#include "session/qdas_export.h"

namespace brimtal {
namespace {

constexpr int kReadings = 30;
constexpr int kGrindsPerRoll = 50;
constexpr int kGrindsPerTransaction = 10000;

long long g_grinds = 0;
long long g_rolls = 0;
std::string g_path;
std::filesystem::path g_folder;

std::string RollId(long long roll) {
  char id[32];
  std::snprintf(id, sizeof id, "R-%06lld", roll);
  return id;
}

// A protocol the size of a real one with 15 rows of readings.
std::string Protocol() {
  return std::string(1200, 'p');
}

GrindRecord Grind(const std::string& rollId, std::int64_t time) {
  GrindRecord r;
  r.uuid = NewUuid();
  r.time = time;
  r.rollId = rollId;
  r.grinder = "Herkules WS 2";
  r.operatorName = "Jana Novakova";
  r.grinderNumber.emplace(1, '3');  // not = "3": GCC 12 at -O3 warns falsely (-Wrestrict)
  r.L = 2.4;
  r.S = 100;
  r.h = 0.1;
  r.M = 80;
  r.D = 14.4;
  r.VK = 0.0007;
  r.RK = 0.6;
  r.tolerance = 0.01;
  r.diameterBefore = 612.3;
  r.diameterAfter = 612.0;
  for (int i = 0; i < kReadings; ++i) {
    r.readings.push_back({80.0 * (i / 2), i % 2 ? Side::kRight : Side::kLeft, 0.1 - 0.001 * i});
  }
  r.largestDeviation = GrindDeviation{0.004, 560, Side::kRight};
  r.achievedCrown = 0.098;
  r.taper = 0.001;
  r.largestResidual = 0.002;
  r.verdict = time % 20 == 0 ? Verdict::kOut : Verdict::kWithin;
  r.protocolPath = "/home/op/Brimtal.TXT";
  r.protocolBytes = Protocol();
  return r;
}

// A bare connection of the kind the floor and the generator use: SQLite's C interface,
// as the store has it.
class Connection {
 public:
  explicit Connection(const std::string& path) {
    if (db_.Open(path, 5000) != SQLITE_OK) std::fprintf(stderr, "%s: cannot open\n", path.c_str());
  }
  bool Exec(const char* sql) {
    const int code = db_.Exec(sql);
    if (code == SQLITE_OK) return true;
    std::fprintf(stderr, "%s: %s\n", sql, db_.Message(code).c_str());
    return false;
  }
  sqlite::Database& db() { return db_; }

 private:
  sqlite::Database db_;
};

// The statements that write one grind, prepared once: what a recording costs at least.
class GrindWriter {
 public:
  explicit GrindWriter(sqlite::Database& db) : db_(db) {
    roll_.Prepare(db, "INSERT INTO roll (roll_id) VALUES (?) ON CONFLICT (roll_id) DO NOTHING");
    grind_.Prepare(db,
                   "INSERT INTO grind VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                   "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    std::string values;
    for (int i = 0; i < kReadings; ++i) values += i ? ",(?,?,?,?,?)" : "(?,?,?,?,?)";
    readings_.Prepare(db, "INSERT INTO reading VALUES " + values);
  }

  bool Write(const GrindRecord& r) {
    const std::string_view uuid = r.uuid, rollId = r.rollId;
    roll_.Bind(rollId);
    grind_.Bind(uuid)
        .Bind(r.time)
        .Bind(rollId)
        .Bind(std::string_view(r.grinder))
        .Bind(std::string_view(r.operatorName))
        .Bind(static_cast<std::int64_t>(r.language))
        .Bind(r.L)
        .Bind(r.S)
        .Bind(r.h)
        .Bind(r.M)
        .Bind(r.D)
        .Bind(r.VK)
        .Bind(r.RK)
        .Bind(r.tolerance)
        .Bind(r.diameterBefore)
        .Bind(r.diameterAfter)
        .Bind(std::string_view(r.shape))
        .Bind(std::string_view(r.shapeParameters))
        .Bind(r.largestDeviation->deviation)
        .Bind(r.largestDeviation->x)
        .Bind(1)
        .Bind(r.achievedCrown)
        .Bind(r.taper)
        .Bind(r.largestResidual)
        .Bind(VerdictCode(r.verdict))
        .Bind(std::string_view(r.protocolPath))
        .Bind(sqlite::Bytes{r.protocolBytes});
    for (const auto& number : {r.operatorNumber, r.grinderNumber}) {
      if (number)
        grind_.Bind(std::string_view(*number));
      else
        grind_.BindNull();
    }
    for (int i = 0; i < kReadings; ++i) {
      const auto& reading = r.readings[static_cast<std::size_t>(i)];
      readings_.Bind(uuid).Bind(i).Bind(reading.x).Bind(i % 2).Bind(reading.value);
    }
    bool ok = true;
    for (sqlite::Statement* statement : {&roll_, &grind_, &readings_}) {
      const int code = ok ? statement->Run() : SQLITE_DONE;
      statement->Reset();
      if (code != SQLITE_DONE) {
        std::fprintf(stderr, "writing a grind: %s\n", db_.Message(code).c_str());
        ok = false;
      }
    }
    return ok;
  }

 private:
  sqlite::Database& db_;
  sqlite::Statement roll_, grind_, readings_;
};

long long GrindCount(const std::string& path) {
  if (!std::filesystem::exists(path)) return -1;
  Connection c(path);
  sqlite::Statement q;
  if (q.Prepare(c.db(), "SELECT COUNT(*) FROM grind") != SQLITE_OK || q.Step() != SQLITE_ROW) {
    return -1;
  }
  return q.Integer(0);
}

bool Generate(const std::string& path) {
  std::filesystem::remove(path);
  std::filesystem::remove(path + "-wal");
  std::filesystem::remove(path + "-shm");
  {
    SqliteHistory store(path);  // the schema exactly as the store makes it
    if (!store.Open().ok()) return false;
  }
  Connection c(path);
  // Durability is of no use while the file is made; the measurements run with FULL.
  if (!c.Exec("PRAGMA synchronous = OFF")) return false;
  GrindWriter writer(c.db());
  for (long long i = 0; i < g_grinds; ++i) {
    if (i % kGrindsPerTransaction == 0 && !c.Exec("BEGIN")) return false;
    // Rolls take turns, so each roll's grinds are spread over the file as in a shop.
    if (!writer.Write(Grind(RollId(i % g_rolls), 1'700'000'000 + 600 * i))) return false;
    if ((i + 1) % kGrindsPerTransaction == 0 || i + 1 == g_grinds) {
      if (!c.Exec("COMMIT")) return false;
    }
  }
  return true;
}

bool PrepareHistory() {
  const char* grinds = std::getenv("BRIMTAL_HISTORY_GRINDS");
  g_grinds = grinds ? std::atoll(grinds) : 1'000'000;
  if (g_grinds < kGrindsPerRoll) g_grinds = kGrindsPerRoll;
  g_rolls = g_grinds / kGrindsPerRoll;
  const char* cache = std::getenv("BRIMTAL_BENCH_CACHE");
  g_folder = cache && *cache ? std::filesystem::path(cache)
                             : std::filesystem::temp_directory_path() / "brimtal-bench";
  std::filesystem::create_directories(g_folder);
  g_path = (g_folder / ("history-" + std::to_string(g_grinds) + ".sqlite")).string();
  if (GrindCount(g_path) != g_grinds) {
    std::fprintf(stderr, "Making %s: %lld grinds of %lld rolls...\n", g_path.c_str(), g_grinds,
                 g_rolls);
    if (!Generate(g_path)) return false;
  }
  const double size = static_cast<double>(std::filesystem::file_size(g_path));
  std::fprintf(stderr, "history file: %.0f MiB per million grinds (%lld grinds in %s)\n",
               size / 1048576.0 * 1e6 / static_cast<double>(g_grinds), g_grinds, g_path.c_str());
  return true;
}

void BM_HistoryRollGrinds(benchmark::State& state) {
  SqliteHistory store(g_path);
  std::vector<GrindSummary> grinds;
  long long roll = 0;
  for (auto _ : state) {
    roll = (roll + 7919) % g_rolls;  // a different roll each time, spread over the file
    if (!store.RollGrinds(RollId(roll), 200, grinds).ok() || grinds.size() != kGrindsPerRoll) {
      state.SkipWithError("lookup failed");
      break;
    }
  }
}
BENCHMARK(BM_HistoryRollGrinds)->Unit(benchmark::kMillisecond);

void BM_HistoryPrefixSearch(benchmark::State& state) {
  SqliteHistory store(g_path);
  std::vector<RollInfo> rolls;
  long long roll = 0;
  for (auto _ : state) {
    roll = (roll + 7919) % g_rolls;
    // What the search box holds after four of the ID's characters: up to 100 rolls match.
    const std::string prefix = RollId(roll).substr(0, 6);
    if (!store.FindRolls(prefix, 20, rolls).ok() || rolls.empty()) {
      state.SkipWithError("search failed");
      break;
    }
  }
}
BENCHMARK(BM_HistoryPrefixSearch)->Unit(benchmark::kMillisecond);

// On the file of the whole history.
void CapabilityStudy(benchmark::State& state, std::int64_t from, std::int64_t to,
                     long long expected) {
  SqliteHistory store(g_path);
  RunCapabilityStudy(state, store, from, to, expected);
}

// A year of ten grinders: 30,000 grinds, ten minutes apart in the file.
void BM_HistoryCapabilityYear(benchmark::State& state) {
  const long long grinds = std::min<long long>(30'000, g_grinds);
  CapabilityStudy(state, 1'700'000'000, 1'700'000'000 + 600 * grinds - 1, grinds);
}
BENCHMARK(BM_HistoryCapabilityYear)->Unit(benchmark::kMillisecond);

void BM_HistoryCapabilityAll(benchmark::State& state) {
  CapabilityStudy(state, 0, std::numeric_limits<std::int64_t>::max(), g_grinds);
}
BENCHMARK(BM_HistoryCapabilityAll)->Unit(benchmark::kMillisecond);

// Every roll of the file: 20,000 in a million grinds.
void BM_HistoryRollsPage(benchmark::State& state) {
  SqliteHistory store(g_path);
  for (auto _ : state) {
    if (!RollsPageOnce(state, store, 1'700'000'000 + 600 * g_grinds, g_rolls)) break;
  }
}
BENCHMARK(BM_HistoryRollsPage)->Unit(benchmark::kMillisecond);

// SQLite's own pass over the study's covering index, on a bare connection through the C
// interface: the same grinds summed in one statement, nothing handed out per row. The
// floor a study over every grind is measured against.
class CapabilityScan {
 public:
  CapabilityScan() : c_(g_path) {
    ready_ =
        scan_.Prepare(c_.db(),
                      "SELECT count(*), sum(tolerance), sum(achieved_crown - crown_rise_h), "
                      "sum(taper) FROM grind INDEXED BY grind_for_capability "
                      "WHERE recorded_at >= ?1 AND recorded_at <= ?2 AND shape = ?3") == SQLITE_OK;
  }
  // False, with the benchmark told why, where it failed.
  bool Once(benchmark::State& state) {
    if (ready_) {
      scan_.Bind(std::int64_t{0}).Bind(std::numeric_limits<std::int64_t>::max()).Bind("circle");
      ready_ = scan_.Step() == SQLITE_ROW && scan_.Integer(0) == g_grinds;
      scan_.Reset();
    }
    if (!ready_) state.SkipWithError("scan failed");
    return ready_;
  }

 private:
  Connection c_;
  sqlite::Statement scan_;
  bool ready_ = false;
};

void BM_HistoryCapabilityScan(benchmark::State& state) {
  CapabilityScan scan;
  for (auto _ : state) {
    if (!scan.Once(state)) break;
  }
}
BENCHMARK(BM_HistoryCapabilityScan)->Unit(benchmark::kMillisecond);

// The goal's ratio: a study over every grind and the scan, taken in turns so that both
// see the machine as it is then, each pair's study over its scan (the counter scan_ratio,
// the median of the pairs); its time is the studies'.
void BM_HistoryCapabilityAllOverScan(benchmark::State& state) {
  SqliteHistory store(g_path);
  CapabilityScan scan;
  std::vector<double> ratios;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    const auto start = Clock::now();
    if (!scan.Once(state)) break;
    const auto scanned = Clock::now();
    if (!StudyOnce(state, store, 0, std::numeric_limits<std::int64_t>::max(), g_grinds)) break;
    const std::chrono::duration<double> floor = scanned - start, study = Clock::now() - scanned;
    state.SetIterationTime(study.count());
    ratios.push_back(study / floor);
  }
  if (ratios.empty()) return;
  std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
  state.counters["scan_ratio"] = ratios[ratios.size() / 2];
}
BENCHMARK(BM_HistoryCapabilityAllOverScan)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// The study's own statement stepped to its end with every value read, and nothing built:
// what is left of a study once SQLite has answered is the sample and the charts.
void BM_HistoryCapabilityStatement(benchmark::State& state) {
  const CapabilityQuery query{"", "circle", 0, std::numeric_limits<std::int64_t>::max()};
  Connection c(g_path);
  sqlite::Statement study;
  if (study.Prepare(c.db(), CapabilitySql(query, NumberedParameters())) != SQLITE_OK) {
    state.SkipWithError("no statement");
    return;
  }
  for (auto _ : state) {
    study.Bind(query.from).Bind(query.to).Bind(std::string_view(query.shape));
    long long rows = 0;
    double sum = 0;
    int code = SQLITE_ROW;
    while ((code = study.Step()) == SQLITE_ROW) {
      ++rows;
      sum += study.Real(0) + study.Real(1) + study.Real(2);
    }
    study.Reset();
    benchmark::DoNotOptimize(sum);
    if (code != SQLITE_DONE || rows != g_grinds) {
      state.SkipWithError("statement failed");
      break;
    }
  }
}
BENCHMARK(BM_HistoryCapabilityStatement)->Unit(benchmark::kMillisecond);

// A recorded grind's .dfq, made and written new into the watched folder through a
// temporary file and a rename, as the session writes it after each grind (and removed
// again, as the watcher does, so that the next is new too).
void BM_QDasFilePerGrind(benchmark::State& state) {
  Preferences preferences;
  preferences.qdasFolder = g_folder.string();
  const GrindRecord record = Grind(RollId(1), 1'700'000'000);
  const std::string path = (g_folder / DfqFileName(record)).string();
  for (auto _ : state) {
    const std::optional<OwedFile> file = QDasFileOwed(preferences, record, kEnglish);
    const std::error_code error = WriteNewFile(path, file->bytes);
    if (error) {
      state.SkipWithError(("dfq failed: " + error.message()).c_str());
      break;
    }
    std::filesystem::remove(path);
  }
}
BENCHMARK(BM_QDasFilePerGrind)->Unit(benchmark::kMicrosecond);

// Export Q-DAS... of 10,000 listed grinds, as the history window does it: each grind and
// its roll's scrap diameter read from the file, one .dfq made and written.
void BM_HistoryExportQDas10000(benchmark::State& state) {
  SqliteHistory store(g_path);
  // Ten thousand, or all of a smaller file (CI's quick run).
  const auto count = static_cast<std::size_t>(std::min<long long>(10'000, g_grinds));
  std::vector<GrindSummary> listed;
  if (!store.LastGrinds(count, false, listed).ok() || listed.size() != count) {
    state.SkipWithError("too few grinds to export");
    return;
  }
  const std::string path = (g_folder / "export.dfq").string();
  DfqOptions options;
  std::vector<std::string> uuids;
  for (auto g = listed.rbegin(); g != listed.rend(); ++g) uuids.push_back(g->uuid);
  for (auto _ : state) {
    std::vector<GrindRecord> grinds;
    const bool ok = store.LoadGrinds(uuids, grinds).ok();
    if (!ok || ReplaceFile(path, DfqFile(grinds, options), InPlaceFallback::kNever)) {
      state.SkipWithError("export failed");
      break;
    }
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_HistoryExportQDas10000)->Unit(benchmark::kMillisecond);

std::string ScratchFile(const char* name) {
  const std::string path = (g_folder / name).string();
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
  return path;
}

void BM_HistoryRecord(benchmark::State& state) {
  const std::string path = ScratchFile("record.sqlite");
  SqliteHistory store(path);
  GrindRecord record = Grind("R-000001", 1'800'000'000);
  for (auto _ : state) {
    record.uuid = NewUuid();
    if (!store.Record(record).ok()) {
      state.SkipWithError("record failed");
      break;
    }
  }
}
BENCHMARK(BM_HistoryRecord)->Unit(benchmark::kMillisecond);

void BM_HistoryRecordFloor(benchmark::State& state) {
  const std::string path = ScratchFile("record-floor.sqlite");
  {
    SqliteHistory store(path);
    if (!store.Open().ok()) state.SkipWithError("no schema");
  }
  Connection c(path);
  c.Exec("PRAGMA synchronous = FULL");
  GrindWriter writer(c.db());
  GrindRecord record = Grind("R-000001", 1'800'000'000);
  for (auto _ : state) {
    record.uuid = NewUuid();
    if (!c.Exec("BEGIN IMMEDIATE") || !writer.Write(record) || !c.Exec("COMMIT")) {
      state.SkipWithError("floor failed");
      break;
    }
  }
}
BENCHMARK(BM_HistoryRecordFloor)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brimtal

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (!brimtal::PrepareHistory()) {
    std::fprintf(stderr, "ERROR OCCURRED: the history file could not be made\n");
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
