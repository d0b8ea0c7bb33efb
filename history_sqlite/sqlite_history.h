#pragma once
// The grind history in a SQLite file on this PC, through SQLite's own C interface: no
// Qt, and no value of a million-grind study wrapped on its way out. (The shop's server
// is reached through libpq, history_server/.)
//
// The file is opened at first use, so start-up does not pay for it. Use a store from one
// thread at a time: its connection runs without SQLite's own mutex.

#include <memory>
#include <string>
#include <vector>

#include "history/history_store.h"

namespace brimtal {

struct SqliteHistoryOptions {
  int busyTimeoutMs = 5000;  // how long to wait for another program's write
  // A capability study over many grinds reads its stretches of time side by side, one
  // connection each: at most this many (0: the PC's cores, up to 4), one per this many
  // grinds the study is expected to read.
  unsigned studyReaders = 0;
  long long grindsPerStudyReader = 200'000;
};

class SqliteHistory final : public LocalHistory {
 public:
  explicit SqliteHistory(std::string path, SqliteHistoryOptions options = {});
  ~SqliteHistory() override;
  SqliteHistory(const SqliteHistory&) = delete;
  SqliteHistory& operator=(const SqliteHistory&) = delete;

  // Opens, creates or upgrades the file now; every other call does this first.
  HistoryResult Open();

  // `PRAGMA name` as this store's own connection answers it (its settings are per
  // connection), opening the file first; empty for a name that is no plain word. For tests.
  std::string PragmaForTesting(std::string_view name);

  HistoryResult Record(const GrindRecord& record) override;
  HistoryResult FindRolls(std::string_view prefix, std::size_t limit,
                          std::vector<RollInfo>& out) override;
  HistoryResult RollGrinds(std::string_view rollId, std::size_t limit,
                           std::vector<GrindSummary>& out) override;
  HistoryResult LastGrinds(std::size_t limit, bool outOfToleranceOnly,
                           std::vector<GrindSummary>& out) override;
  HistoryResult LoadGrind(std::string_view uuid, GrindRecord& out) override;
  HistoryResult LoadGrinds(const std::vector<std::string>& uuids,
                           std::vector<GrindRecord>& out) override;
  HistoryResult SetScrapDiameter(std::string_view rollId, std::optional<double> diameter) override;
  HistoryResult ScrapDiameter(std::string_view rollId, std::optional<double>& out) override;
  HistoryResult CapabilityGrinds(const CapabilityQuery& query, CapabilitySample& out) override;
  HistoryResult Grinders(std::vector<std::string>& out) override;
  HistoryResult AllRolls(std::int64_t now, std::vector<RollDiameters>& out) override;

  HistoryResult UnsentGrinds(std::size_t limit, std::vector<std::string>& uuids) override;
  HistoryResult CountUnsent(std::size_t& count) override;
  HistoryResult MarkSent(std::string_view uuid) override;
  HistoryResult RecordOwingFile(const GrindRecord& record, const OwedFile& file) override;
  HistoryResult OwedFiles(std::size_t limit, std::vector<OwedFile>& out) override;
  HistoryResult CountOwedFiles(std::size_t& count) override;
  HistoryResult MarkFileWritten(std::string_view uuid) override;
  HistoryResult RecordCorrection(const CorrectionKept& kept) override;
  HistoryResult FollowCorrection(const GrindRecord& next, std::string_view target,
                                 double residualRms) override;
  HistoryResult CorrectionEffects(std::vector<CorrectionEffect>& out) override;
  HistoryResult CopyInto(const std::string& path) override;

 private:
  struct Connection;
  struct GrindReader;
  bool PrepareGrindReader(GrindReader& reader, HistoryResult& result);
  HistoryResult ReadGrind(GrindReader& reader, std::string_view uuid, GrindRecord& out);
  // A study cut into stretches of time to be read side by side; one where it is small.
  std::vector<CapabilityQuery> StudyStretches(const CapabilityQuery& query);

  std::unique_ptr<Connection> connection_;
};

}  // namespace brimtal
