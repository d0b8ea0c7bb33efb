// The shop's history on the scratch PostgreSQL server at shop scale: a roll's grinds and
// the roll search among BRIMTAL_HISTORY_GRINDS grinds (default a million, 50 per roll, 30
// readings each), as a grinder's account sees them; and recording one grind beside its
// floor, the same rows in one bare transaction on the same connection.
//
// BRIMTAL_BENCH_PG names the server's state folder (scripts/pg-test-server). The data are
// made once, on the server itself with generate_series, in a database named by the count,
// and kept while the server's folder is; every run measures them after a VACUUM.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <limits>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "capability_study.h"
#include "history/uuid.h"
#include "history_server/postgres_history.h"

namespace brimtal {
namespace {

constexpr int kGrindsPerRoll = 50;

long long g_grinds = 0;
long long g_rolls = 0;
std::string g_state, g_database;

std::string Read(const std::string& name) {
  std::ifstream in(g_state + "/" + name);
  std::string line;
  std::getline(in, line);
  return line;
}

std::string As(const std::string& role, const std::string& database) {
  if (role == "brimtal_admin") {
    return "host=" + Read("socket") + " port=" + Read("port") + " user=" + role +
           " dbname=" + database;
  }
  // As a grinder's Brimtal reaches it: TLS, checked against the test CA.
  return "host=127.0.0.1 port=" + Read("port") + " user=" + role + " dbname=" + database +
         " passfile=" + g_state + "/pgpass sslrootcert=" + Read("rootcert");
}

std::string RollId(long long roll) {
  char id[32];
  std::snprintf(id, sizeof id, "R-%06lld", roll);
  return id;
}

bool Run(PgConnection& c, const std::string& sql) {
  const HistoryResult done = c.Exec(sql);
  if (!done.ok()) std::fprintf(stderr, "%s: %s\n", sql.substr(0, 60).c_str(), done.detail.c_str());
  return done.ok();
}

long long Number(PgConnection& c, const std::string& sql) {
  PgRows rows;
  if (!c.Exec(sql, {}, &rows).ok() || rows.count() != 1) return -1;
  return std::stoll(rows.Text(0, 0));
}

bool Generate() {
  const PgTimeouts patient{std::chrono::milliseconds(5000), std::chrono::hours(2)};
  PgConnection admin(As("brimtal_admin", "postgres"), patient, nullptr);
  Run(admin, "DROP DATABASE IF EXISTS " + g_database);
  if (!Run(admin, "CREATE DATABASE " + g_database + " OWNER brimtal_owner")) return false;
  PgConnection grants(As("brimtal_admin", g_database), patient, nullptr);
  for (const char* sql : {"REVOKE ALL ON SCHEMA public FROM PUBLIC",
                          "GRANT USAGE ON SCHEMA public TO brimtal_grinder, brimtal_inspector",
                          "ALTER DEFAULT PRIVILEGES FOR ROLE brimtal_owner IN SCHEMA public "
                          "GRANT SELECT ON TABLES TO brimtal_grinder, brimtal_inspector"}) {
    if (!Run(grants, sql)) return false;
  }
  if (!PostgresHistory(As("brimtal_owner", g_database)).Open().ok()) return false;
  PgConnection owner(As("brimtal_owner", g_database), patient, nullptr);
  const std::string n = std::to_string(g_grinds), r = std::to_string(g_rolls);
  const std::string uuid = "md5(g::text)::uuid::text";
  return Run(owner,
             "INSERT INTO roll (roll_id) SELECT 'R-' || lpad(r::text, 6, '0') "
             "FROM generate_series(0, " +
                 r + " - 1) r") &&
         Run(owner,
             "INSERT INTO grind SELECT " + uuid + ", 1600000000 + g, 'R-' || lpad((g % " + r +
                 ")::text, 6, '0'), 'Herkules WS 2', 'Jana Novakova', 0, 2.4, 100, 0.1, 80, "
                 "14.4, 0.0007, 0.6, 0.01, 612.3, 612.0, 'circle', '', 0.004, 560, 1, 0.098, "
                 "0.001, 0.002, CASE WHEN g % 20 = 0 THEN 3 ELSE 2 END, '/home/op/Brimtal.TXT', "
                 "convert_to(repeat('p', 1200), 'UTF8') FROM generate_series(0, " +
                 n + " - 1) g") &&
         Run(owner, "INSERT INTO reading SELECT " + uuid +
                        ", i, 80.0 * (i / 2), i % 2, 0.1 - 0.001 * i FROM generate_series(0, " + n +
                        " - 1) g, generate_series(0, 29) i");
}

bool Prepare() {
  const char* state = std::getenv("BRIMTAL_BENCH_PG");
  if (state == nullptr || *state == '\0') {
    std::fprintf(stderr, "BRIMTAL_BENCH_PG names no server\n");
    return false;
  }
  g_state = state;
  const char* count = std::getenv("BRIMTAL_HISTORY_GRINDS");
  g_grinds = count != nullptr ? std::atoll(count) : 1'000'000;
  if (g_grinds < kGrindsPerRoll) g_grinds = kGrindsPerRoll;
  g_rolls = g_grinds / kGrindsPerRoll;
  g_database = "bench_" + std::to_string(g_grinds);
  {
    PgConnection admin(As("brimtal_admin", g_database), {}, nullptr);
    if (Number(admin, "SELECT COUNT(*) FROM grind") != g_grinds) {
      admin.Close();
      std::fprintf(stderr, "Making %lld grinds of %lld rolls on the server...\n", g_grinds,
                   g_rolls);
      if (!Generate()) return false;
    }
  }
  // Made by an older program: its owner brings the schema up to this one's, as the shop's
  // IT would, before a grinder's account may read it.
  if (!PostgresHistory(As("brimtal_owner", g_database)).Open().ok()) return false;
  // Measured as a shop's server runs, once autovacuum has seen the grinds: fresh rows would
  // send every index-only scan to the table to learn what is visible. Quick once done.
  const PgTimeouts patient{std::chrono::milliseconds(5000), std::chrono::hours(2)};
  PgConnection admin(As("brimtal_admin", g_database), patient, nullptr);
  return Run(admin, "VACUUM (ANALYZE)");
}

void BM_ServerRollGrinds(benchmark::State& state) {
  PostgresHistory store(As("brimtal_grinder", g_database));
  std::vector<GrindSummary> grinds;
  long long roll = 0;
  for (auto _ : state) {
    roll = (roll + 7919) % g_rolls;
    const HistoryResult done = store.RollGrinds(RollId(roll), 200, grinds);
    if (!done.ok() || grinds.size() != kGrindsPerRoll) {
      state.SkipWithError(("lookup failed: " + done.detail).c_str());
      break;
    }
  }
}
BENCHMARK(BM_ServerRollGrinds)->Unit(benchmark::kMillisecond);

void BM_ServerPrefixSearch(benchmark::State& state) {
  PostgresHistory store(As("brimtal_grinder", g_database));
  std::vector<RollInfo> rolls;
  long long roll = 0;
  for (auto _ : state) {
    roll = (roll + 7919) % g_rolls;
    const std::string prefix = RollId(roll).substr(0, 6);
    const HistoryResult done = store.FindRolls(prefix, 20, rolls);
    if (!done.ok() || rolls.empty()) {
      state.SkipWithError(("search failed: " + done.detail).c_str());
      break;
    }
  }
}
BENCHMARK(BM_ServerPrefixSearch)->Unit(benchmark::kMillisecond);

// The session's link keeps one connection for all its reads: a study runs on a server
// process that has worked before.
void ServerCapabilityStudy(benchmark::State& state, std::int64_t from, std::int64_t to,
                           long long expected) {
  static PostgresHistory store(As("brimtal_grinder", g_database));
  RunCapabilityStudy(state, store, from, to, expected);
}

// A year of ten grinders: 30,000 grinds, a second apart on the server.
void BM_ServerCapabilityYear(benchmark::State& state) {
  const long long grinds = std::min<long long>(30'000, g_grinds);
  ServerCapabilityStudy(state, 1'600'000'000, 1'600'000'000 + grinds - 1, grinds);
}
BENCHMARK(BM_ServerCapabilityYear)->Unit(benchmark::kMillisecond);

void BM_ServerCapabilityAll(benchmark::State& state) {
  ServerCapabilityStudy(state, 0, std::numeric_limits<std::int64_t>::max(), g_grinds);
}
BENCHMARK(BM_ServerCapabilityAll)->Unit(benchmark::kMillisecond);

void BM_ServerRollsPage(benchmark::State& state) {
  static PostgresHistory store(As("brimtal_grinder", g_database));
  for (auto _ : state) {
    if (!RollsPageOnce(state, store, 1'800'000'000, g_rolls)) break;
  }
}
BENCHMARK(BM_ServerRollsPage)->Unit(benchmark::kMillisecond);

// The first study after the program connects: the new server process maps the pages of
// the server's shared buffers the scan passes through, one fault each.
void BM_ServerCapabilityAllNewConnection(benchmark::State& state) {
  for (auto _ : state) {
    PostgresHistory store(As("brimtal_grinder", g_database));
    if (!StudyOnce(state, store, 0, std::numeric_limits<std::int64_t>::max(), g_grinds)) break;
  }
}
BENCHMARK(BM_ServerCapabilityAllNewConnection)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace brimtal

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (!brimtal::Prepare()) {
    std::fprintf(stderr, "ERROR OCCURRED: the server's history could not be made\n");
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
