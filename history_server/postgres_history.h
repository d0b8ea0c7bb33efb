#pragma once
// The shop's shared history on a PostgreSQL server, through libpq. The same tables as a
// PC's history. An owner's account creates or migrates the schema on first use, all
// missing migrations in one transaction; a grinder's account (SELECT, and the owner's
// record_grind) finds it made or says why not. A grind the server already holds is not
// stored again: its UUID is the key, so sending is safe to repeat.
//
// Blocking calls, each bounded by the timeouts: use it off the window's thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "history/history_server.h"
#include "history/history_store.h"
#include "pg_connection.h"

namespace brimtal {

class PostgresHistory final : public HistoryStore {
 public:
  PostgresHistory(std::string conninfo, PgTimeouts timeouts = {},
                  const std::atomic<bool>* stop = nullptr);
  ~PostgresHistory() override;

  // Connects and checks (or, for an owner, makes) the schema; every other call does this
  // first. A refused schema (newer, or missing for this account) is asked again on the
  // next call, since the owner may have made it meanwhile.
  HistoryResult Open();
  // The server's version, the schema's and how the line runs, once open.
  ServerFacts Facts() const;
  std::int64_t schemaVersion() const { return schemaVersion_; }

  HistoryResult Record(const GrindRecord& record) override;
  HistoryResult FindRolls(std::string_view prefix, std::size_t limit,
                          std::vector<RollInfo>& out) override;
  HistoryResult RollGrinds(std::string_view rollId, std::size_t limit,
                           std::vector<GrindSummary>& out) override;
  HistoryResult LastGrinds(std::size_t limit, bool outOfToleranceOnly,
                           std::vector<GrindSummary>& out) override;
  HistoryResult LoadGrind(std::string_view uuid, GrindRecord& out) override;
  HistoryResult SetScrapDiameter(std::string_view rollId, std::optional<double> diameter) override;
  HistoryResult ScrapDiameter(std::string_view rollId, std::optional<double>& out) override;
  HistoryResult CapabilityGrinds(const CapabilityQuery& query, CapabilitySample& out) override;
  HistoryResult Grinders(std::vector<std::string>& out) override;
  HistoryResult AllRolls(std::int64_t now, std::vector<RollDiameters>& out) override;

 private:
  HistoryResult ReadVersion(std::int64_t& version);
  HistoryResult Migrate();
  HistoryResult InTransaction(const std::function<HistoryResult()>& work);
  HistoryResult Summaries(std::string_view sql, const std::vector<PgParam>& params,
                          std::vector<GrindSummary>& out);

  PgConnection connection_;
  bool checked_ = false;
  std::int64_t schemaVersion_ = 0;
};

}  // namespace brimtal
