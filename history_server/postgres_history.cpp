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
#include "pg_text.h"

namespace brimtal {
namespace {

// Any two programs that migrate the same server take this lock first.
constexpr std::string_view kMigrationLock = "SELECT pg_advisory_xact_lock(7451263)";

// Numbers travel as text: the shortest form that reads back as the same double, in no
// locale.
PgParam Number(double value) {
  char buffer[32];
  // Without a format or precision, to_chars picks the shortest exact text: 0.1 becomes "0.1". The
  // longest double takes 24 characters, so the buffer cannot run out. No terminating zero is
  // written, hence the string is cut at end.
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return {std::string(buffer, end)};
}

PgParam Number(std::optional<double> value) {
  // A missing value is sent as NULL, never as 0.
  return value ? Number(*value) : PgParam{};
}

PgParam Integer(std::int64_t value) {
  return {std::to_string(value)};
}

PgParam Text(std::string_view text) {
  return {std::string(text)};
}

// A row of the answer as text, nothing for NULL.
PgTextRow TextRow(const PgRows& rows, int row, int columns) {
  PgTextRow texts;
  for (int c = 0; c < columns; ++c) {
    texts.push_back(rows.IsNull(row, c) ? std::nullopt
                                        : std::optional<std::string>(rows.Text(row, c)));
  }
  return texts;
}

// A row that says no number where one belongs refuses the whole answer: what is shown is
// what the server holds.
HistoryResult Refused(std::string_view what, const std::string& problem) {
  return {HistoryProblem::kOther, "the server's " + std::string(what) + ": " + problem};
}

PgParam Limit(std::size_t limit) {
  // LIMIT is a signed 64-bit number on the server. A larger size_t, such as SIZE_MAX, would turn
  // negative in the cast, and PostgreSQL refuses a negative LIMIT.
  return Integer(static_cast<std::int64_t>(std::min<std::size_t>(limit, INT64_MAX)));
}

}  // namespace

PostgresHistory::PostgresHistory(std::string conninfo, PgTimeouts timeouts,
                                 const std::atomic<bool>* stop)
    : connection_(std::move(conninfo), timeouts, stop) {}

PostgresHistory::~PostgresHistory() = default;

ServerFacts PostgresHistory::Facts() const {
  return {connection_.ServerVersion(), schemaVersion_, connection_.Line()};
}

HistoryResult PostgresHistory::ReadVersion(std::int64_t& version) {
  version = 0;
  // Asked in two steps: a statement that names a missing table fails as a whole.
  PgRows exists;
  HistoryResult result =
      connection_.Exec("SELECT to_regclass('schema_version') IS NOT NULL", {}, &exists);
  if (!result.ok() || exists.count() != 1 || exists.Text(0, 0) != "t") return result;
  PgRows rows;
  result = connection_.Exec("SELECT COALESCE(MAX(version), 0) FROM schema_version", {}, &rows);
  if (!result.ok() || rows.count() != 1) return result;
  // Read whole or refused: never a version made of the digits the text starts with.
  const std::optional<std::int64_t> read = PgInteger(rows.Text(0, 0));
  if (!read) return Refused("schema version", "no whole number");
  version = *read;
  return result;
}

HistoryResult PostgresHistory::InTransaction(const std::function<HistoryResult()>& work) {
  if (HistoryResult begun = connection_.Exec("BEGIN"); !begun.ok()) return begun;
  HistoryResult result = work();
  // A COMMIT that fails makes the whole work a failure and goes on to the rollback below.
  if (result.ok()) result = connection_.Exec("COMMIT");
  // Exec closes a broken connection, and the server then drops the transaction by itself, so
  // ROLLBACK is sent only over a live one. Its own result is not kept: the caller gets the error
  // that came first.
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
    std::int64_t version = 0;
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
  // The history's statements are index scans: compiling them costs more than it saves
  // (a seventh of a second on the shop's list of rolls), wherever the server enables JIT.
  if (HistoryResult set = connection_.Exec("SET jit = off"); !set.ok()) return set;
  std::int64_t version = 0;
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
  std::string problem;
  for (int i = 0; i < rows.count(); ++i) {
    const std::optional<RollInfo> roll = PgRoll(TextRow(rows, i, 3), problem);
    if (!roll) {
      out.clear();
      return Refused("roll rows", problem);
    }
    out.push_back(*roll);
  }
  return result;
}

HistoryResult PostgresHistory::Summaries(std::string_view sql, const std::vector<PgParam>& params,
                                         std::vector<GrindSummary>& out) {
  PgRows rows;
  HistoryResult result = connection_.Exec(sql, params, &rows);
  if (!result.ok()) return result;
  std::string problem;
  for (int i = 0; i < rows.count(); ++i) {
    const std::optional<GrindSummary> summary = PgSummary(TextRow(rows, i, 11), problem);
    if (!summary) {
      out.clear();
      return Refused("grind rows", problem);
    }
    out.push_back(*summary);
  }
  return result;
}

HistoryResult PostgresHistory::RollGrinds(std::string_view rollId, std::size_t limit,
                                          std::vector<GrindSummary>& out) {
  out.clear();
  if (HistoryResult opened = Open(); !opened.ok() || limit == 0) return opened;
  return Summaries("SELECT " + std::string(kPgSummaryColumns) +
                       " FROM grind WHERE roll_id = $1 "
                       "ORDER BY recorded_at DESC, uuid DESC LIMIT $2",
                   {Text(rollId), Limit(limit)}, out);
}

HistoryResult PostgresHistory::LastGrinds(std::size_t limit, bool outOfToleranceOnly,
                                          std::vector<GrindSummary>& out) {
  out.clear();
  if (HistoryResult opened = Open(); !opened.ok() || limit == 0) return opened;
  if (outOfToleranceOnly) {
    return Summaries("SELECT " + std::string(kPgSummaryColumns) +
                         " FROM grind WHERE verdict = $1 "
                         "ORDER BY recorded_at DESC, uuid DESC LIMIT $2",
                     {Integer(VerdictCode(Verdict::kOut)), Limit(limit)}, out);
  }
  return Summaries("SELECT " + std::string(kPgSummaryColumns) +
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
  std::string problem;
  for (std::size_t c = 0; c < kGrindColumnCount; ++c) {
    const int column = static_cast<int>(c);
    const bool null = rows.IsNull(0, column);
    if (kGrindColumns[c].kind == ColumnKind::kBytes) {
      row[c].null = null;
      if (!null) row[c].text = rows.Bytes(0, column);
      continue;
    }
    const std::optional<ColumnValue> value =
        PgColumn(null ? std::nullopt : std::optional<std::string>(rows.Text(0, column)),
                 kGrindColumns[c].kind, kGrindColumns[c].name, problem);
    if (!value) return Refused("grind", problem);
    row[c] = *value;
  }
  GrindRecord r = GrindOfRow(row);

  PgRows readings;
  result = connection_.Exec("SELECT x, side, value FROM reading WHERE grind_uuid = $1 ORDER BY idx",
                            {Text(uuid)}, &readings);
  if (!result.ok()) return result;
  for (int i = 0; i < readings.count(); ++i) {
    const std::optional<GrindReading> reading = PgReading(TextRow(readings, i, 3), problem);
    if (!reading) return Refused("readings", problem);
    r.readings.push_back(*reading);
  }
  out = std::move(r);
  return result;
}

HistoryResult PostgresHistory::SetScrapDiameter(std::string_view rollId,
                                                std::optional<double> diameter) {
  if (HistoryResult opened = Open(); !opened.ok()) return opened;
  // One statement makes the roll or changes it, so a diameter can be set before the roll has a
  // grind. No diameter writes NULL and so clears the old one. excluded is the row that met the
  // conflict.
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
  if (!result.ok() || rows.count() != 1 || rows.IsNull(0, 0)) return result;
  out = PgDouble(rows.Text(0, 0));
  if (!out) return Refused("scrap diameter", "no number");
  return result;
}

HistoryResult PostgresHistory::CapabilityGrinds(const CapabilityQuery& query,
                                                CapabilitySample& out) {
  out = {};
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
    if (fields.size() != 7) return false;
    GrindFigures read;
    std::optional<double>* numbers[] = {&read.tolerance, &read.crownError, &read.taper,
                                        &read.largestDeviation};
    for (std::size_t i = 0; i < 4; ++i) {
      double value = 0.0;
      if (fields[i].null()) continue;
      if (!Float8Of(fields[i].bytes(), value)) return false;
      *numbers[i] = value;
    }
    if (fields[4].null() || !Int8Of(fields[4].bytes(), read.time)) return false;
    if (fields[5].null() || fields[6].null()) return false;
    // The names as they lie in the row: the sample keeps each once.
    AddToSample(out, read, fields[5].bytes(), fields[6].bytes());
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
  if (!result.ok()) out = {};
  return result;
}

HistoryResult PostgresHistory::Grinders(std::vector<std::string>& out) {
  out.clear();
  if (HistoryResult opened = Open(); !opened.ok()) return opened;
  PgRows rows;
  // GROUP BY gives each name once. DISTINCT would not do: PostgreSQL then sorts only by selected
  // expressions, and the name under another collation is not one of them.
  HistoryResult result = connection_.Exec(
      "SELECT grinder FROM grind GROUP BY grinder ORDER BY grinder COLLATE \"C\"", {}, &rows);
  if (!result.ok()) return result;
  for (int i = 0; i < rows.count(); ++i) out.push_back(rows.Text(i, 0));
  return result;
}

HistoryResult PostgresHistory::AllRolls(std::int64_t now, std::vector<RollDiameters>& out) {
  out.clear();
  if (HistoryResult opened = Open(); !opened.ok()) return opened;
  // One statement, one snapshot: each roll's newest grinds from its index, and the counts
  // of the pace's days from the time index, which reads only those days' grinds. Copied
  // out in binary, so that this PC reads while the server still looks. Byte order would
  // take the server a sort that spills to disk; the rolls are put in it here. A COPY takes
  // no parameters: the numbers go in as literals.
  const std::string sql =
      "COPY (WITH recent AS (SELECT roll_id, COUNT(*) AS n FROM grind WHERE recorded_at > " +
      std::to_string(now - kPaceDays * 86400) + " AND recorded_at <= " + std::to_string(now) +
      " GROUP BY roll_id) "
      "SELECT r.roll_id, r.scrap_diameter, COALESCE(c.n, 0), g.recorded_at, g.diameter_before, "
      "g.diameter_after FROM roll r LEFT JOIN recent c ON c.roll_id = r.roll_id "
      "LEFT JOIN LATERAL (SELECT recorded_at, diameter_before, diameter_after FROM grind x "
      "WHERE x.roll_id = r.roll_id ORDER BY recorded_at DESC, uuid DESC LIMIT " +
      std::to_string(kLifeGrinds) + ") g ON TRUE ORDER BY r.roll_id) TO STDOUT (FORMAT binary)";
  // Read strictly: a column another program changed must not show as a forecast.
  const auto number = [](const PgField& field, std::optional<double>& value) {
    if (field.null()) return true;
    double read = 0.0;
    if (!Float8Of(field.bytes(), read)) return false;
    value = read;
    return true;
  };
  // Ordered by the roll in the database's collation, a roll's rows come together; the
  // roll's own index gives that order without a sort.
  std::string refusal;
  const auto row = [&](const std::vector<PgField>& fields) {
    if (fields.size() != 6 || fields[0].null()) return false;
    const std::string_view id = fields[0].bytes();
    if (out.empty() || out.back().rollId != id) {
      RollDiameters read{std::string(id), {}, {}, 0};
      std::int64_t recent = 0;
      if (!number(fields[1], read.scrapDiameter) || fields[2].null() ||
          !Int8Of(fields[2].bytes(), recent) || recent < 0) {
        refusal = "roll " + read.rollId + " has no number where one belongs";
        return false;
      }
      read.recentGrinds = static_cast<std::size_t>(recent);
      out.push_back(std::move(read));
    }
    RollDiameters& roll = out.back();
    if (fields[3].null()) return true;  // a roll without a grind
    RollGrind grind;
    if (!Int8Of(fields[3].bytes(), grind.time) || !number(fields[4], grind.diameterBefore) ||
        !number(fields[5], grind.diameterAfter)) {
      refusal = "a grind of roll " + roll.rollId + " has no number where one belongs";
      return false;
    }
    roll.lastGrinds.push_back(grind);
    return true;
  };
  PgBinaryCopyReader reader;
  HistoryResult result =
      connection_.CopyOut(sql, [&](std::string_view bytes, std::string& problem) {
        if (reader.Read(bytes, row)) return true;
        problem = "the server's roll rows: " + (refusal.empty() ? reader.problem() : refusal);
        return false;
      });
  if (result.ok() && !reader.finished()) {
    result = {HistoryProblem::kOther, "the server's roll rows end cut short"};
  }
  if (!result.ok()) {
    out.clear();
    return result;
  }
  // In byte order, as this PC's history lists them.
  std::sort(out.begin(), out.end(),
            [](const RollDiameters& a, const RollDiameters& b) { return a.rollId < b.rollId; });
  return result;
}

}  // namespace brimtal
