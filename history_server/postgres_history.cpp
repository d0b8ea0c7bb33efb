#include "postgres_history.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <functional>
#include <system_error>

#include "grind_json.h"
#include "history/capability_sql.h"
#include "history/grind_columns.h"
#include "history/migrations.h"
#include "history/utc_time.h"
#include "pg_binary_copy.h"

namespace brimtal {
namespace {

// Any two programs that migrate the same server take this lock first.
constexpr std::string_view kMigrationLock = "SELECT pg_advisory_xact_lock(7451263)";

// Numbers travel as text: the shortest form that reads back as the same double, in no
// locale.
PgParam Number(double value) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return {std::string(buffer, end)};
}

PgParam Number(std::optional<double> value) {
  return value ? Number(*value) : PgParam{};
}

PgParam Integer(std::int64_t value) {
  return {std::to_string(value)};
}

PgParam Text(std::string_view text) {
  return {std::string(text)};
}

double ToDouble(const std::string& text) {
  double value = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

std::int64_t ToInteger(const std::string& text) {
  std::int64_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

std::optional<double> OptionalNumber(const PgRows& rows, int row, int column) {
  if (rows.IsNull(row, column)) return std::nullopt;
  return ToDouble(rows.Text(row, column));
}

ColumnValue Read(const PgRows& rows, int row, int column, ColumnKind kind) {
  ColumnValue v;
  v.null = rows.IsNull(row, column);
  if (v.null) return v;
  switch (kind) {
    case ColumnKind::kInteger:
      v.integer = ToInteger(rows.Text(row, column));
      break;
    case ColumnKind::kReal:
      v.real = ToDouble(rows.Text(row, column));
      break;
    case ColumnKind::kText:
      v.text = rows.Text(row, column);
      break;
    case ColumnKind::kBytes:
      v.text = rows.Bytes(row, column);
      break;
  }
  return v;
}

PgParam Limit(std::size_t limit) {
  return Integer(static_cast<std::int64_t>(std::min<std::size_t>(limit, INT64_MAX)));
}

constexpr std::string_view kSummaryColumns =
    "uuid, recorded_at, roll_id, grinder, operator_name, diameter_before, diameter_after, "
    "crown_rise_h, achieved_crown, taper, verdict";

GrindSummary ReadSummary(const PgRows& rows, int i) {
  GrindSummary s;
  s.uuid = rows.Text(i, 0);
  s.time = ToInteger(rows.Text(i, 1));
  s.rollId = rows.Text(i, 2);
  s.grinder = rows.Text(i, 3);
  s.operatorName = rows.Text(i, 4);
  s.diameterAfter = OptionalNumber(rows, i, 6);
  s.stockRemoved = StockRemoved(OptionalNumber(rows, i, 5), s.diameterAfter);
  s.h = ToDouble(rows.Text(i, 7));
  s.achievedCrown = OptionalNumber(rows, i, 8);
  s.taper = OptionalNumber(rows, i, 9);
  s.verdict = VerdictFromCode(ToInteger(rows.Text(i, 10))).value_or(Verdict::kNone);
  return s;
}

}  // namespace

PostgresHistory::PostgresHistory(std::string conninfo, PgTimeouts timeouts,
                                 const std::atomic<bool>* stop)
    : connection_(std::move(conninfo), timeouts, stop) {}

PostgresHistory::~PostgresHistory() = default;

ServerFacts PostgresHistory::Facts() const {
  return {connection_.ServerVersion(), schemaVersion_, connection_.Line()};
}

HistoryResult PostgresHistory::ReadVersion(int& version) {
  version = 0;
  // Asked in two steps: a statement that names a missing table fails as a whole.
  PgRows exists;
  HistoryResult result =
      connection_.Exec("SELECT to_regclass('schema_version') IS NOT NULL", {}, &exists);
  if (!result.ok() || exists.count() != 1 || exists.Text(0, 0) != "t") return result;
  PgRows rows;
  result = connection_.Exec("SELECT COALESCE(MAX(version), 0) FROM schema_version", {}, &rows);
  if (result.ok() && rows.count() == 1) version = static_cast<int>(ToInteger(rows.Text(0, 0)));
  return result;
}

HistoryResult PostgresHistory::InTransaction(const std::function<HistoryResult()>& work) {
  if (HistoryResult begun = connection_.Exec("BEGIN"); !begun.ok()) return begun;
  HistoryResult result = work();
  if (result.ok()) result = connection_.Exec("COMMIT");
  if (!result.ok() && connection_.connected()) {
    connection_.Exec("ROLLBACK");
  }
  return result;
}

// All missing migrations in one transaction under the migration lock: the schema is
// either as it was or the newest, never between.
HistoryResult PostgresHistory::Migrate() {
  return InTransaction([&]() -> HistoryResult {
    if (HistoryResult locked = connection_.Exec(kMigrationLock); !locked.ok()) return locked;
    int version = 0;
    if (HistoryResult read = ReadVersion(version); !read.ok()) return read;
    for (const Migration& m : Migrations()) {
      if (m.version <= version) continue;
      for (const std::string& statement : MigrationStatements(m.sql, kPostgresEngine)) {
        if (HistoryResult done = connection_.Exec(statement); !done.ok()) return done;
      }
      HistoryResult marked = connection_.Exec("INSERT INTO schema_version VALUES ($1, $2)",
                                              {Integer(m.version), Integer(NowUtcSeconds())});
      if (!marked.ok()) return marked;
    }
    return {};
  });
}

HistoryResult PostgresHistory::Open() {
  if (checked_ && connection_.connected()) return {};
  checked_ = false;
  if (HistoryResult connected = connection_.Connect(); !connected.ok()) return connected;
  int version = 0;
  if (HistoryResult read = ReadVersion(version); !read.ok()) return read;
  schemaVersion_ = version;
  if (version > LatestSchemaVersion()) {
    return {HistoryProblem::kNewerSchema, "the server's schema version " + std::to_string(version) +
                                              " is newer than " +
                                              std::to_string(LatestSchemaVersion())};
  }
  if (version < LatestSchemaVersion()) {
    HistoryResult migrated = Migrate();
    if (migrated.problem == HistoryProblem::kNotAllowed) {
      return {HistoryProblem::kSchemaMissing,
              "the server's schema is at version " + std::to_string(version) + ", " +
                  std::to_string(LatestSchemaVersion()) +
                  " is needed, and this account may not make it: " + migrated.detail};
    }
    if (!migrated.ok()) return migrated;
    if (HistoryResult read = ReadVersion(version); !read.ok()) return read;
    schemaVersion_ = version;
  }
  checked_ = true;
  return {};
}

HistoryResult PostgresHistory::Record(const GrindRecord& r) {
  if (HistoryResult opened = Open(); !opened.ok()) return opened;
  // One call, one transaction on the server: the owner's function adds the grind with its
  // readings, or nothing when it is there already (sent before, its confirmation lost).
  return connection_.Exec("SELECT public.record_grind($1::json, $2::json)",
                          {Text(GrindJson(GrindRowOf(r))), Text(ReadingsJson(r.readings))});
}

HistoryResult PostgresHistory::FindRolls(std::string_view prefix, std::size_t limit,
                                         std::vector<RollInfo>& out) {
  out.clear();
  if (HistoryResult opened = Open(); !opened.ok() || limit == 0) return opened;
  // Byte order and a literal prefix, whatever the database's collation.
  PgRows rows;
  HistoryResult result = connection_.Exec(
      "SELECT r.roll_id, r.scrap_diameter, "
      "(SELECT COUNT(*) FROM grind g WHERE g.roll_id = r.roll_id) FROM roll r "
      "WHERE substr(r.roll_id, 1, length($1)) = $1 ORDER BY r.roll_id COLLATE \"C\" LIMIT $2",
      {Text(prefix), Limit(limit)}, &rows);
  if (!result.ok()) return result;
  for (int i = 0; i < rows.count(); ++i) {
    out.push_back({rows.Text(i, 0), OptionalNumber(rows, i, 1),
                   static_cast<std::size_t>(ToInteger(rows.Text(i, 2)))});
  }
  return result;
}

HistoryResult PostgresHistory::Summaries(std::string_view sql, const std::vector<PgParam>& params,
                                         std::vector<GrindSummary>& out) {
  PgRows rows;
  HistoryResult result = connection_.Exec(sql, params, &rows);
  if (!result.ok()) return result;
  for (int i = 0; i < rows.count(); ++i) out.push_back(ReadSummary(rows, i));
  return result;
}

HistoryResult PostgresHistory::RollGrinds(std::string_view rollId, std::size_t limit,
                                          std::vector<GrindSummary>& out) {
  out.clear();
  if (HistoryResult opened = Open(); !opened.ok() || limit == 0) return opened;
  return Summaries("SELECT " + std::string(kSummaryColumns) +
                       " FROM grind WHERE roll_id = $1 "
                       "ORDER BY recorded_at DESC, uuid DESC LIMIT $2",
                   {Text(rollId), Limit(limit)}, out);
}

HistoryResult PostgresHistory::LastGrinds(std::size_t limit, bool outOfToleranceOnly,
                                          std::vector<GrindSummary>& out) {
  out.clear();
  if (HistoryResult opened = Open(); !opened.ok() || limit == 0) return opened;
  if (outOfToleranceOnly) {
    return Summaries("SELECT " + std::string(kSummaryColumns) +
                         " FROM grind WHERE verdict = $1 "
                         "ORDER BY recorded_at DESC, uuid DESC LIMIT $2",
                     {Integer(VerdictCode(Verdict::kOut)), Limit(limit)}, out);
  }
  return Summaries("SELECT " + std::string(kSummaryColumns) +
                       " FROM grind ORDER BY recorded_at DESC, uuid DESC LIMIT $1",
                   {Limit(limit)}, out);
}

HistoryResult PostgresHistory::LoadGrind(std::string_view uuid, GrindRecord& out) {
  if (HistoryResult opened = Open(); !opened.ok()) return opened;
  PgRows rows;
  HistoryResult result = connection_.Exec(
      "SELECT " + GrindColumnList() + " FROM grind WHERE uuid = $1", {Text(uuid)}, &rows);
  if (!result.ok()) return result;
  if (rows.count() == 0) return {HistoryProblem::kNotFound, "no grind " + std::string(uuid)};
  GrindRow row;
  for (std::size_t c = 0; c < kGrindColumnCount; ++c) {
    row[c] = Read(rows, 0, static_cast<int>(c), kGrindColumns[c].kind);
  }
  GrindRecord r = GrindOfRow(row);

  PgRows readings;
  result = connection_.Exec("SELECT x, side, value FROM reading WHERE grind_uuid = $1 ORDER BY idx",
                            {Text(uuid)}, &readings);
  if (!result.ok()) return result;
  for (int i = 0; i < readings.count(); ++i) {
    r.readings.push_back({ToDouble(readings.Text(i, 0)),
                          SideFromCode(ToInteger(readings.Text(i, 1))),
                          ToDouble(readings.Text(i, 2))});
  }
  out = std::move(r);
  return result;
}

HistoryResult PostgresHistory::SetScrapDiameter(std::string_view rollId,
                                                std::optional<double> diameter) {
  if (HistoryResult opened = Open(); !opened.ok()) return opened;
  return connection_.Exec(
      "INSERT INTO roll (roll_id, scrap_diameter) VALUES ($1, $2) "
      "ON CONFLICT (roll_id) DO UPDATE SET scrap_diameter = excluded.scrap_diameter",
      {Text(rollId), Number(diameter)});
}

HistoryResult PostgresHistory::ScrapDiameter(std::string_view rollId, std::optional<double>& out) {
  out.reset();
  if (HistoryResult opened = Open(); !opened.ok()) return opened;
  PgRows rows;
  HistoryResult result =
      connection_.Exec("SELECT scrap_diameter FROM roll WHERE roll_id = $1", {Text(rollId)}, &rows);
  if (result.ok() && rows.count() == 1) out = OptionalNumber(rows, 0, 0);
  return result;
}

HistoryResult PostgresHistory::CapabilityGrinds(const CapabilityQuery& query,
                                                CapabilitySample& out) {
  out.counted.clear();
  out.leftOut.clear();
  if (HistoryResult opened = Open(); !opened.ok()) return opened;
  // Copied out in binary, a row at a time: a million grinds as one answer would hold
  // them all twice in this PC's memory, and as text take both ends longer to write and
  // read than the scan itself. A COPY takes no parameters: the names go in as literals.
  HistoryResult result;
  const SqlValues literals{[](std::int64_t value) { return std::to_string(value); },
                           [&](const std::string& text) {
                             std::string literal;
                             if (result.ok()) result = connection_.Literal(text, literal);
                             return literal;
                           }};
  const std::string sql = "COPY (" + CapabilitySql(query, literals) + ") TO STDOUT (FORMAT binary)";
  if (!result.ok()) return result;
  PgBinaryCopyReader reader;
  const auto grind = [&out](const std::vector<PgField>& fields) {
    if (fields.size() != 5) return false;
    CapabilityGrind read;
    for (std::size_t i = 0; i < 3; ++i) {
      double value = 0.0;
      if (fields[i].null()) continue;
      if (!Float8Of(fields[i].bytes(), value)) return false;
      (i == 0 ? read.tolerance : i == 1 ? read.crownError : read.taper) = value;
    }
    if (!fields[3].null() && !Int8Of(fields[3].bytes(), read.time)) return false;
    if (!fields[4].null()) read.rollId = std::string(fields[4].bytes());
    AddToSample(out, std::move(read));
    return true;
  };
  result = connection_.CopyOut(sql, [&](std::string_view bytes, std::string& refusal) {
    if (reader.Read(bytes, grind)) return true;
    refusal = "the server's capability rows: " + reader.problem();
    return false;
  });
  if (result.ok() && !reader.finished()) {
    result = {HistoryProblem::kOther, "the server's capability rows end cut short"};
  }
  if (!result.ok()) {
    out.counted.clear();
    out.leftOut.clear();
  }
  return result;
}

HistoryResult PostgresHistory::Grinders(std::vector<std::string>& out) {
  out.clear();
  if (HistoryResult opened = Open(); !opened.ok()) return opened;
  PgRows rows;
  HistoryResult result = connection_.Exec(
      "SELECT grinder FROM grind GROUP BY grinder ORDER BY grinder COLLATE \"C\"", {}, &rows);
  if (!result.ok()) return result;
  for (int i = 0; i < rows.count(); ++i) out.push_back(rows.Text(i, 0));
  return result;
}

}  // namespace brimtal
