/*
 * Keeps grinds and their readings in one SQLite file and answers queries on them: lists, whole
 * grinds, correction results, capability studies and roll life. The methods work through a shared
 * Connection, which opens, checks and migrates the file at the first call that needs it and turns
 * SQLite's codes into a HistoryResult. Recording a grind also queues it as unsent and, if asked,
 * queues a file still owed, all in one transaction; those rows stay until the caller marks them
 * done. Once a statement finds the file damaged, or the schema proves too new, later opens return
 * the same refusal. Copying the file and the extra readers of a study use connections of their
 * own.
 */
#include "sqlite_history.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <thread>
#include <vector>
#ifndef _WIN32
#include <unistd.h>
#endif

#include "history/capability_sql.h"
#include "history/grind_columns.h"
#include "history/migrations.h"
#include "history/utc_time.h"
#include "sqlite_statement.h"

namespace brimtal {
namespace {

using sqlite::Bytes;
using sqlite::Statement;

HistoryResult Problem(HistoryProblem problem, std::string detail) {
  return {problem, std::move(detail)};
}

// By SQLite's primary result code: the low byte of an extended one.
HistoryProblem ProblemOf(int code) {
  // Extended codes keep the primary one in the low byte: SQLITE_BUSY_SNAPSHOT is 517, or 0x205,
  // and 0x205 & 0xFF is 5, SQLITE_BUSY.
  switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return HistoryProblem::kBusy;
    case SQLITE_READONLY:
      return HistoryProblem::kReadOnly;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return HistoryProblem::kDamaged;
    case SQLITE_FULL:
      return HistoryProblem::kDiskFull;
    case SQLITE_CANTOPEN:
      return HistoryProblem::kCannotOpen;
    default:
      return HistoryProblem::kOther;
  }
}

// Clamps instead of casting: a size above the int64 maximum would turn negative, and SQLite reads
// a negative LIMIT as no limit.
std::int64_t Limit(std::size_t limit) {
  return limit > static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max())
             ? std::numeric_limits<std::int64_t>::max()
             : static_cast<std::int64_t>(limit);
}

// UTF-8 as code points; a byte that begins no well-formed character is U+FFFD.
std::u32string CodePoints(std::string_view utf8) {
  std::u32string codes;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // A stray continuation byte, 0x80 to 0xBF, also gets length 2 here; the test of lead below
    // turns it down.
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    // The mask keeps the lead byte's payload bits: 0x1F for length 2, 0x0F for 3, 0x07 for 4. For
    // C3 A9 the lead gives 3, and (3 << 6) | 0x29 is 0xE9.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    // C0 and C1 could only begin overlong forms, and leads above F4 only values past 0x10FFFF. The
    // length test must come before the loop, which would otherwise read beyond the end of a
    // truncated text.
    bool good = (lead < 0x80 || lead >= 0xC2) && lead <= 0xF4 && i + length <= utf8.size();
    for (std::size_t k = 1; good && k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      good = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    // least is indexed by length and catches overlong forms: E0 80 80 decodes to 0, below the
    // 0x800 that three bytes must reach. Surrogates are no characters in UTF-8 and are refused
    // too.
    good = good && code >= least[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    codes.push_back(good ? code : U'\uFFFD');
    // After a bad byte only that byte is skipped, so a good character behind it survives: C3 41
    // becomes U+FFFD and then A.
    i += good ? length : 1;
  }
  return codes;
}

// Does no checking of its own: the codes must be at most 0x10FFFF and no surrogates. CodePoints
// yields only such values, and RangeOf keeps to them when it raises the last one.
std::string Utf8Of(const std::u32string& codes) {
  std::string utf8;
  for (const char32_t c : codes) {
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else if (c < 0x800) {
      utf8 += static_cast<char>(0xC0 | (c >> 6));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      utf8 += static_cast<char>(0xE0 | (c >> 12));
      utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      utf8 += static_cast<char>(0xF0 | (c >> 18));
      utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return utf8;
}

// The range of texts that begin with prefix, in code point order (which is SQLite's binary
// order of UTF-8): from the prefix to the least text greater than every such text, nothing
// for the end where there is none. A range query takes the prefix literally, where LIKE
// would read % and _ as wildcards.
struct PrefixRange {
  std::string from;
  std::optional<std::string> to;
};

// Raises the last code point by one to get the end: prefix "R1" gives from "R1" up to, but not
// including, "R2". An empty prefix gives an empty from and no end, so it matches every text.
PrefixRange RangeOf(std::string_view prefix) {
  std::u32string codes = CodePoints(prefix);
  PrefixRange range{Utf8Of(codes), std::nullopt};
  while (!codes.empty()) {
    char32_t last = codes.back();
    codes.pop_back();
    // The highest code point has no successor, so it is dropped and the one before it is raised
    // instead: "A" followed by U+10FFFF ends at "B". If nothing is left, the range stays open.
    if (last >= 0x10FFFF) continue;
    ++last;
    // The surrogates cannot be written as UTF-8, so the successor of U+D7FF is U+E000.
    if (last >= 0xD800 && last <= 0xDFFF) last = 0xE000;
    codes.push_back(last);
    range.to = Utf8Of(codes);
    break;
  }
  return range;
}

// ReadSummary reads these by position, so a column added, removed or moved here must be changed
// there as well.
constexpr std::string_view kSummaryColumns =
    "uuid, recorded_at, roll_id, grinder, operator_name, diameter_before, diameter_after, "
    "crown_rise_h, achieved_crown, taper, verdict";

// The query must select kSummaryColumns in its own order and nothing before it.
GrindSummary ReadSummary(const Statement& q) {
  GrindSummary s;
  s.uuid = q.Text(0);
  s.time = q.Integer(1);
  s.rollId = q.Text(2);
  s.grinder = q.Text(3);
  s.operatorName = q.Text(4);
  s.diameterAfter = q.OptionalReal(6);
  // The stock removed is not stored but worked out from the diameters before and after, so
  // diameterAfter has to be read first.
  s.stockRemoved = StockRemoved(q.OptionalReal(5), s.diameterAfter);
  s.h = q.Real(7);
  s.achievedCrown = q.OptionalReal(8);
  s.taper = q.OptionalReal(9);
  // A stored code that stands for no verdict reads as kNone, so one odd row does not fail the
  // whole list.
  s.verdict = VerdictFromCode(q.Integer(10)).value_or(Verdict::kNone);
  return s;
}

// No parameter number is given: values go to the statement's parameters in the order of the calls.
// A null therefore has to be bound explicitly, or the values after it would land one place too
// early.
void Bind(Statement& statement, const ColumnValue& value, ColumnKind kind) {
  if (value.null) {
    statement.BindNull();
    return;
  }
  switch (kind) {
    case ColumnKind::kInteger:
      statement.Bind(value.integer);
      return;
    case ColumnKind::kReal:
      statement.Bind(value.real);
      return;
    case ColumnKind::kText:
      statement.Bind(std::string_view(value.text));
      return;
    case ColumnKind::kBytes:
      // The wrapper sets raw bytes apart from text, as both are held in value.text.
      statement.Bind(Bytes{value.text});
      return;
  }
}

// The inverse of Bind. Null is tested first because SQLite hands out a NULL column as 0 or empty,
// which could not be told from a real value afterwards.
ColumnValue Read(const Statement& statement, int column, ColumnKind kind) {
  ColumnValue v;
  v.null = statement.IsNull(column);
  if (v.null) return v;
  switch (kind) {
    case ColumnKind::kInteger:
      v.integer = statement.Integer(column);
      break;
    case ColumnKind::kReal:
      v.real = statement.Real(column);
      break;
    case ColumnKind::kText:
    case ColumnKind::kBytes:
      v.text = statement.Text(column);
      break;
  }
  return v;
}

// Something that is there but is no plain file is refused before SQLite sees it: opening
// a FIFO would block, and a device is never a history.
HistoryResult CheckPath(const std::string& path) {
  std::error_code error;
  // The path is UTF-8. Going through u8string says so; a plain string would be read in the
  // system's code page on Windows.
  const std::filesystem::path p(std::u8string(path.begin(), path.end()));
  const auto status = std::filesystem::status(p, error);
  // A path with nothing there is no problem, so a new history can be started. This is tested
  // before error, because a missing file may be reported through error as well.
  if (status.type() == std::filesystem::file_type::not_found) return {};
  if (error) return Problem(HistoryProblem::kCannotOpen, error.message());
  if (status.type() != std::filesystem::file_type::regular) {
    return Problem(HistoryProblem::kCannotOpen, "not a plain file: " + path);
  }
#ifdef _WIN32
  const bool writable =
      (status.permissions() & std::filesystem::perms::owner_write) != std::filesystem::perms::none;
#else
  const bool writable = access(path.c_str(), W_OK) == 0;
#endif
  // SQLite can fall back to opening such a file for reading only, and the trouble would then show
  // only at the first write. Refusing here reports it at the opening.
  if (!writable) return Problem(HistoryProblem::kReadOnly, "the file may not be written: " + path);
  return {};
}

}  // namespace

// The file's state behind SqliteHistory. It is in one of three states: not yet open, ready, or
// refused for good; a failed opening that is not a refusal goes back to the first, so a later call
// tries again.
struct SqliteHistory::Connection {
  std::string path;
  SqliteHistoryOptions options;
  sqlite::Database db;
  bool ready = false;  // opened, checked and migrated
  // Set when the file must never be written again: damaged, or of a newer schema.
  std::optional<HistoryResult> refusal;

  // Only translates the code and its message; unlike Fail it leaves the connection and refusal as
  // they are.
  HistoryResult ResultOf(int code) const { return Problem(ProblemOf(code), db.Message(code)); }

  // A failed call's result; a damaged file is closed and refused from then on.
  HistoryResult Fail(int code) {
    // The message is taken from the connection, so the result must be built before Refuse closes
    // it.
    HistoryResult result = ResultOf(code);
    if (result.problem == HistoryProblem::kDamaged) Refuse(result);
    return result;
  }

  // Nothing clears refusal again: it lasts as long as this object, even if the file is replaced
  // meanwhile.
  void Refuse(const HistoryResult& result) {
    refusal = result;
    Close();
  }

  void Close() {
    db.Close();
    ready = false;
  }

  HistoryResult Exec(std::string_view sql) {
    const int code = db.Exec(sql);
    return code == SQLITE_OK ? HistoryResult{} : Fail(code);
  }

  HistoryResult Prepare(Statement& statement, std::string_view sql) {
    const int code = statement.Prepare(db, sql);
    return code == SQLITE_OK ? HistoryResult{} : Fail(code);
  }

  // Steps a bound statement through its rows, handing each to row, then resets it for its
  // next parameters.
  template <typename Row>
  HistoryResult Each(Statement& statement, Row&& row) {
    // The code is kept across the reset, which is done on success and failure alike: a statement
    // left in mid-run would hold its read open. A failure can come after some rows were already
    // handed over, so a caller's list may be partly filled.
    for (;;) {
      const int code = statement.Step();
      if (code == SQLITE_ROW) {
        row(static_cast<const Statement&>(statement));
        continue;
      }
      statement.Reset();
      return code == SQLITE_DONE ? HistoryResult{} : Fail(code);
    }
  }

  // Every statement's steps: the file opened, sql prepared, bind giving its parameters and
  // row taking each row.
  template <typename BindParameters, typename Row>
  HistoryResult Query(std::string_view sql, BindParameters&& bind, Row&& row) {
    // Opening here lets any method built on Query be the first one called. Once the file is ready
    // this costs two tests, so it also does no harm inside a transaction already begun.
    if (HistoryResult opened = Open(); !opened.ok()) return opened;
    Statement statement;
    if (HistoryResult prepared = Prepare(statement, sql); !prepared.ok()) return prepared;
    bind(statement);
    return Each(statement, row);
  }

  // A statement that returns no rows.
  template <typename BindParameters>
  HistoryResult Change(std::string_view sql, BindParameters&& bind) {
    // A statement that touches no row still succeeds, so deleting a uuid that is not there is no
    // failure.
    return Query(sql, bind, [](const Statement&) {});
  }

  // The highest migration the file has run; 0 for a new, empty file.
  HistoryResult SchemaVersion(int& version) {
    // Two facts settle what the file is: no tables at all means a new one, and tables without
    // schema_version mean a database of some other program.
    bool any = false, versioned = false;
    Statement tables;
    HistoryResult result = Prepare(tables, "SELECT name FROM sqlite_master WHERE type = 'table'");
    if (result.ok()) {
      result = Each(tables, [&](const Statement& row) {
        any = true;
        versioned = versioned || row.TextView(0) == "schema_version";
      });
    }
    if (!result.ok()) return result;
    version = 0;
    if (!any) return {};
    if (!versioned) {
      // Reported as damage and refused, so that no migration ever writes its tables into another
      // program's file.
      result = Problem(HistoryProblem::kDamaged, "not a Brimtal history: " + path);
      Refuse(result);
      return result;
    }
    Statement highest;
    result = Prepare(highest, "SELECT MAX(version) FROM schema_version");
    if (!result.ok()) return result;
    return Each(highest, [&](const Statement& row) { version = static_cast<int>(row.Integer(0)); });
  }

  // Each migration in its own transaction; the version is read again inside it, since
  // another Brimtal may have upgraded the file meanwhile.
  HistoryResult Migrate() {
    // Each pass takes one step: begin, read the version, run the next migration if there is one,
    // mark it, commit. With the latest version at 3, a file at 1 takes three passes: two migrate,
    // and the third finds nothing to do and returns.
    for (;;) {
      sqlite::Transaction transaction(db);
      if (const int code = transaction.Begin(); code != SQLITE_OK) return Fail(code);
      int version = 0;
      if (HistoryResult read = SchemaVersion(version); !read.ok()) return read;
      if (version < LatestSchemaVersion()) {
        // The version serves as the index, so the entry at index 2 is the one run on a file at
        // version 2. The list must stay in order and without gaps.
        const Migration& next = Migrations()[static_cast<std::size_t>(version)];
        for (const std::string& statement : MigrationStatements(next.sql, kSqliteEngine)) {
          if (HistoryResult done = Exec(statement); !done.ok()) return done;
        }
        Statement mark;
        // The mark is committed together with the migration's own changes, so the file cannot
        // claim a version whose statements did not all run.
        HistoryResult marked = Prepare(mark, "INSERT INTO schema_version VALUES (?, ?)");
        if (!marked.ok()) return marked;
        mark.Bind(next.version).Bind(NowUtcSeconds());
        if (marked = Each(mark, [](const Statement&) {}); !marked.ok()) return marked;
      }
      if (const int code = transaction.Commit(); code != SQLITE_OK) return Fail(code);
      // version is the number read at the start of this pass, before any migration in it, so the
      // loop ends only after a pass that had nothing left to run.
      if (version >= LatestSchemaVersion()) return {};
    }
  }

  // Cheap to call again: a refusal or a ready connection is answered without touching the file.
  // The path is checked before SQLite is given it.
  HistoryResult Open() {
    if (refusal) return *refusal;
    if (ready) return {};
    if (HistoryResult checked = CheckPath(path); !checked.ok()) return checked;
    if (const int code = db.Open(path, options.busyTimeoutMs); code != SQLITE_OK) {
      // ResultOf and not Fail: a failure to open is not remembered, and the next call starts again
      // from CheckPath.
      return ResultOf(code);
    }
    HistoryResult result = OpenChecked();
    if (!result.ok()) {
      // Closing on any failure keeps ready and the connection in step, so no call works on a file
      // that was opened but not fully checked.
      Close();
      return result;
    }
    ready = true;
    return {};
  }

  HistoryResult OpenChecked() {
    int version = 0;
    // The version is read before anything is written: a newer schema is left as it is.
    if (HistoryResult done = Exec("PRAGMA foreign_keys = ON"); !done.ok()) return done;
    // A file that is not a history is refused in here, before the journal mode below would change
    // it.
    if (HistoryResult read = SchemaVersion(version); !read.ok()) return read;
    if (version > LatestSchemaVersion()) {
      Refuse(Problem(HistoryProblem::kNewerSchema,
                     "schema version " + std::to_string(version) + " is newer than " +
                         std::to_string(LatestSchemaVersion()) + ": " + path));
      return *refusal;
    }
    // WAL lets the window read while a grind is recorded; FULL makes a committed grind
    // survive a power cut, not only a crash.
    std::string mode;
    Statement wal;
    HistoryResult result = Prepare(wal, "PRAGMA journal_mode = WAL");
    // SQLite reports no error when it cannot change the journal mode; it returns a row with the
    // mode in force. That row has to be read and compared with "wal".
    if (result.ok()) result = Each(wal, [&](const Statement& row) { mode = row.Text(0); });
    if (!result.ok()) return result;
    if (mode != "wal") return Problem(HistoryProblem::kOther, "no write-ahead log: " + mode);
    if (result = Exec("PRAGMA synchronous = FULL"); !result.ok()) return result;
    // The migrations come last because SQLite cannot switch to WAL, or change synchronous, inside
    // a transaction.
    return Migrate();
  }

  // Writes the roll, the grind, its readings and its queue entries as one unit; file is null when
  // no file is owed. Every failure returns before the Commit at the end. The calls to Change and
  // Prepare run inside this transaction, as they share the same db.
  HistoryResult Record(const GrindRecord& r, const OwedFile* file) {
    if (HistoryResult opened = Open(); !opened.ok()) return opened;
    sqlite::Transaction transaction(db);
    if (const int code = transaction.Begin(); code != SQLITE_OK) return Fail(code);
    // A roll already known is left as it is, its scrap diameter included; a new one gets a row
    // with its id only.
    HistoryResult result =
        Change("INSERT INTO roll (roll_id) VALUES (?) ON CONFLICT (roll_id) DO NOTHING",
               [&](Statement& s) { s.Bind(std::string_view(r.rollId)); });
    if (!result.ok()) return result;

    std::string insert = "INSERT INTO grind (" + GrindColumnList() + ") VALUES (?";
    // One placeholder is already in the text, so the count starts at 1: three columns would give
    // "(?, ?, ?)".
    for (std::size_t c = 1; c < kGrindColumnCount; ++c) insert += ", ?";
    insert += ")";
    const GrindRow row = GrindRowOf(r);
    result = Change(insert, [&](Statement& s) {
      // The values are bound by position, so kGrindColumns, GrindRowOf and GrindColumnList must
      // all follow the same order.
      for (std::size_t c = 0; c < kGrindColumnCount; ++c) Bind(s, row[c], kGrindColumns[c].kind);
    });
    if (!result.ok()) return result;

    Statement reading;
    result = Prepare(reading, "INSERT INTO reading VALUES (?, ?, ?, ?, ?)");
    // One prepared statement serves all readings, since Each resets it after every row. The test
    // of result.ok() skips the loop if the preparation failed and stops it at the first reading
    // that fails.
    for (std::size_t i = 0; result.ok() && i < r.readings.size(); ++i) {
      // The table's columns are not named in the statement, so this order must be the table's own.
      // The index is stored because ReadGrind sorts by it to give the readings back in their
      // order.
      reading.Bind(std::string_view(r.uuid))
          .Bind(static_cast<std::int64_t>(i))
          .Bind(r.readings[i].x)
          .Bind(SideCode(r.readings[i].side))
          .Bind(r.readings[i].value);
      result = Each(reading, [](const Statement&) {});
    }
    if (!result.ok()) return result;
    // Waits for the shop's server in the same transaction, so no grind is kept unsent-less.
    result = Change("INSERT INTO unsent_grind (uuid) VALUES (?)",
                    [&](Statement& s) { s.Bind(std::string_view(r.uuid)); });
    if (!result.ok()) return result;
    // Owed in the same transaction: a kill after the commit leaves the file owed.
    if (file != nullptr) {
      result = Change(
          "INSERT INTO unwritten_qdas (uuid, folder, file_name, content) VALUES (?, ?, ?, ?)",
          [&](Statement& s) {
            s.Bind(std::string_view(r.uuid))
                .Bind(std::string_view(file->folder))
                .Bind(std::string_view(file->name))
                .Bind(Bytes{file->bytes});
          });
      if (!result.ok()) return result;
    }
    if (const int code = transaction.Commit(); code != SQLITE_OK) return Fail(code);
    return {};
  }

  // sql must hold a parameter for each optional that is given, in the order roll id, verdict, and
  // then the limit last. Rows are added to out, which the callers have already cleared.
  HistoryResult Summaries(std::string_view sql, std::int64_t limit,
                          std::optional<std::string_view> rollId, std::optional<int> verdict,
                          std::vector<GrindSummary>& out) {
    return Query(
        sql,
        [&](Statement& s) {
          if (rollId) s.Bind(*rollId);
          if (verdict) s.Bind(*verdict);
          s.Bind(limit);
        },
        [&](const Statement& row) { out.push_back(ReadSummary(row)); });
  }
};

// The two statements that read a grind, prepared once for as many grinds as are read.
struct SqliteHistory::GrindReader {
  Statement grind, readings;
};

// Touches no file: a bad path shows only in the result of the first call that opens it.
SqliteHistory::SqliteHistory(std::string path, SqliteHistoryOptions options)
    : connection_(std::make_unique<Connection>()) {
  connection_->path = std::move(path);
  connection_->options = options;
}

// Defined here, where Connection is a complete type, as unique_ptr needs that to delete it.
SqliteHistory::~SqliteHistory() = default;

HistoryResult SqliteHistory::Open() {
  return connection_->Open();
}

std::string SqliteHistory::PragmaForTesting(std::string_view name) {
  std::string value;
  if (name.empty() || name.find_first_not_of("abcdefghijklmnopqrstuvwxyz_") != name.npos) {
    return value;
  }
  connection_->Query(
      "PRAGMA " + std::string(name), [](Statement&) {},
      [&](const Statement& row) { value = row.Text(0); });
  return value;
}

HistoryResult SqliteHistory::Record(const GrindRecord& record) {
  return connection_->Record(record, nullptr);
}

HistoryResult SqliteHistory::RecordOwingFile(const GrindRecord& record, const OwedFile& file) {
  return connection_->Record(record, &file);
}

HistoryResult SqliteHistory::FindRolls(std::string_view prefix, std::size_t limit,
                                       std::vector<RollInfo>& out) {
  out.clear();
  // A limit of 0 still opens the file, so a caller asking for nothing learns whether the history
  // can be used.
  if (limit == 0) return connection_->Open();
  // For the prefix "R1" the query asks for roll_id >= "R1" AND roll_id < "R2". Where the range has
  // no end, the second condition and its parameter are both left out.
  const PrefixRange range = RangeOf(prefix);
  const std::string sql = std::string(
                              "SELECT r.roll_id, r.scrap_diameter, "
                              "(SELECT COUNT(*) FROM grind g WHERE g.roll_id = r.roll_id) "
                              "FROM roll r WHERE r.roll_id >= ? ") +
                          (range.to ? "AND r.roll_id < ? " : "") + "ORDER BY r.roll_id LIMIT ?";
  return connection_->Query(
      sql,
      [&](Statement& s) {
        s.Bind(std::string_view(range.from));
        // Must be bound under the same condition that put its placeholder in the text, or the
        // limit would take its place.
        if (range.to) s.Bind(std::string_view(*range.to));
        s.Bind(Limit(limit));
      },
      [&](const Statement& row) {
        out.push_back({row.Text(0), row.OptionalReal(1), static_cast<std::size_t>(row.Integer(2))});
      });
}

HistoryResult SqliteHistory::RollGrinds(std::string_view rollId, std::size_t limit,
                                        std::vector<GrindSummary>& out) {
  out.clear();
  if (limit == 0) return connection_->Open();
  // The uuid breaks ties between grinds of the same second, so the order and the cut at the limit
  // are the same at every call.
  return connection_->Summaries("SELECT " + std::string(kSummaryColumns) +
                                    " FROM grind WHERE roll_id = ? "
                                    "ORDER BY recorded_at DESC, uuid DESC LIMIT ?",
                                Limit(limit), rollId, std::nullopt, out);
}

HistoryResult SqliteHistory::LastGrinds(std::size_t limit, bool outOfToleranceOnly,
                                        std::vector<GrindSummary>& out) {
  out.clear();
  if (limit == 0) return connection_->Open();
  // The WHERE clause and the verdict handed over depend on the same flag; one without the other
  // would leave a parameter too many or too few.
  return connection_->Summaries(
      "SELECT " + std::string(kSummaryColumns) + " FROM grind " +
          (outOfToleranceOnly ? "WHERE verdict = ? " : "") +
          "ORDER BY recorded_at DESC, uuid DESC LIMIT ?",
      Limit(limit), std::nullopt,
      outOfToleranceOnly ? std::optional<int>(VerdictCode(Verdict::kOut)) : std::nullopt, out);
}

// True when both statements are ready to use; otherwise result tells why. The file is opened
// first, as Prepare itself does not open it.
bool SqliteHistory::PrepareGrindReader(GrindReader& reader, HistoryResult& result) {
  result = connection_->Open();
  if (result.ok()) {
    result = connection_->Prepare(reader.grind,
                                  "SELECT " + GrindColumnList() + " FROM grind WHERE uuid = ?");
  }
  if (result.ok()) {
    result = connection_->Prepare(
        reader.readings, "SELECT x, side, value FROM reading WHERE grind_uuid = ? ORDER BY idx");
  }
  return result.ok();
}

// Needs a reader from PrepareGrindReader that succeeded. Each resets both statements, so the same
// reader can serve grind after grind. The record is built aside and moved to out only at the end,
// so a failure leaves out as it was.
HistoryResult SqliteHistory::ReadGrind(GrindReader& reader, std::string_view uuid,
                                       GrindRecord& out) {
  std::optional<GrindRecord> found;
  reader.grind.Bind(uuid);
  HistoryResult result = connection_->Each(reader.grind, [&](const Statement& q) {
    GrindRow row;
    for (std::size_t c = 0; c < kGrindColumnCount; ++c) {
      // Column c of the query is column c of kGrindColumns, whose kind says how to read it.
      row[c] = Read(q, static_cast<int>(c), kGrindColumns[c].kind);
    }
    found = GrindOfRow(row);
  });
  if (!result.ok()) return result;
  // No row is not an SQLite error, so found is what tells a missing grind. It does not go through
  // Fail, as nothing is wrong with the file.
  if (!found) return Problem(HistoryProblem::kNotFound, "no grind " + std::string(uuid));
  reader.readings.Bind(uuid);
  result = connection_->Each(reader.readings, [&](const Statement& q) {
    found->readings.push_back({q.Real(0), SideFromCode(q.Integer(1)), q.Real(2)});
  });
  if (!result.ok()) return result;
  out = std::move(*found);
  return result;
}

HistoryResult SqliteHistory::LoadGrind(std::string_view uuid, GrindRecord& out) {
  GrindReader reader;
  HistoryResult result;
  if (!PrepareGrindReader(reader, result)) return result;
  return ReadGrind(reader, uuid, out);
}

// The grind at place i in out is the one asked for at place i in uuids, and a uuid given twice is
// read twice. All or nothing: one that is missing or cannot be read empties out.
HistoryResult SqliteHistory::LoadGrinds(const std::vector<std::string>& uuids,
                                        std::vector<GrindRecord>& out) {
  out.clear();
  GrindReader reader;
  HistoryResult result;
  if (!PrepareGrindReader(reader, result)) return result;
  // One read transaction: the grinds as they stood together, without a lock taken per grind.
  sqlite::Transaction transaction(connection_->db);
  // A plain BEGIN takes no lock by itself; the first read fixes the state that the reads after it
  // see.
  if (const int code = transaction.Begin("BEGIN"); code != SQLITE_OK) {
    return connection_->Fail(code);
  }
  out.reserve(uuids.size());
  for (const std::string& uuid : uuids) {
    out.emplace_back();
    result = ReadGrind(reader, uuid, out.back());
    if (!result.ok()) {
      out.clear();
      return result;
    }
  }
  if (const int code = transaction.Commit(); code != SQLITE_OK) return connection_->Fail(code);
  return result;
}

HistoryResult SqliteHistory::SetScrapDiameter(std::string_view rollId,
                                              std::optional<double> diameter) {
  // Works for a roll that has no row yet and for one that has. No diameter clears the one stored
  // before.
  return connection_->Change(
      "INSERT INTO roll (roll_id, scrap_diameter) VALUES (?, ?) "
      "ON CONFLICT (roll_id) DO UPDATE SET scrap_diameter = excluded.scrap_diameter",
      [&](Statement& s) { s.Bind(rollId).Bind(diameter); });
}

// A roll without a scrap diameter and a roll not known at all give the same answer: success, with
// out empty.
HistoryResult SqliteHistory::ScrapDiameter(std::string_view rollId, std::optional<double>& out) {
  out.reset();
  return connection_->Query(
      "SELECT scrap_diameter FROM roll WHERE roll_id = ?", [&](Statement& s) { s.Bind(rollId); },
      [&](const Statement& row) { out = row.OptionalReal(0); });
}

// Oldest grinds first. Reading does not take them off the queue: the same uuids come back until
// MarkSent removes them.
HistoryResult SqliteHistory::UnsentGrinds(std::size_t limit, std::vector<std::string>& uuids) {
  uuids.clear();
  if (limit == 0) return connection_->Open();
  return connection_->Query(
      "SELECT u.uuid FROM unsent_grind u JOIN grind g ON g.uuid = u.uuid "
      "ORDER BY g.recorded_at, g.uuid LIMIT ?",
      [&](Statement& s) { s.Bind(Limit(limit)); },
      [&](const Statement& row) { uuids.push_back(row.Text(0)); });
}

HistoryResult SqliteHistory::CountUnsent(std::size_t& count) {
  count = 0;
  return connection_->Query(
      "SELECT COUNT(*) FROM unsent_grind", [](Statement&) {},
      [&](const Statement& row) { count = static_cast<std::size_t>(row.Integer(0)); });
}

HistoryResult SqliteHistory::MarkSent(std::string_view uuid) {
  // To be called once the grind has been sent: afterwards UnsentGrinds no longer lists it, while
  // the grind itself stays in the history.
  return connection_->Change("DELETE FROM unsent_grind WHERE uuid = ?",
                             [&](Statement& s) { s.Bind(uuid); });
}

HistoryResult SqliteHistory::OwedFiles(std::size_t limit, std::vector<OwedFile>& out) {
  out.clear();
  if (limit == 0) return connection_->Open();
  return connection_->Query(
      "SELECT u.uuid, u.folder, u.file_name, u.content "
      "FROM unwritten_qdas u JOIN grind g ON g.uuid = u.uuid "
      "ORDER BY g.recorded_at, g.uuid LIMIT ?",
      [&](Statement& s) { s.Bind(Limit(limit)); },
      [&](const Statement& row) {
        // The selected columns must match the order of OwedFile's fields, as they are filled by
        // position.
        out.push_back({row.Text(0), row.Text(1), row.Text(2), row.Text(3)});
      });
}

HistoryResult SqliteHistory::CountOwedFiles(std::size_t& count) {
  count = 0;
  return connection_->Query(
      "SELECT COUNT(*) FROM unwritten_qdas", [](Statement&) {},
      [&](const Statement& row) { count = static_cast<std::size_t>(row.Integer(0)); });
}

HistoryResult SqliteHistory::MarkFileWritten(std::string_view uuid) {
  // This drops the stored contents of the file along with the debt, so it belongs after the file
  // is written, not before.
  return connection_->Change("DELETE FROM unwritten_qdas WHERE uuid = ?",
                             [&](Statement& s) { s.Bind(uuid); });
}

HistoryResult SqliteHistory::RecordCorrection(const CorrectionKept& kept) {
  // Keeping a correction again for the same grind replaces the row, and the NULLs drop any
  // judgement it had, leaving it open for FollowCorrection once more.
  return connection_->Change(
      "INSERT OR REPLACE INTO grind_correction (uuid, written_at, format, gain, clamp, cutoff, "
      "target, residual_before, next_uuid, residual_after) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, NULL, NULL)",
      [&](Statement& s) {
        s.Bind(std::string_view(kept.uuid))
            .Bind(kept.writtenAt)
            .Bind(std::string_view(kept.format))
            .Bind(kept.gain)
            .Bind(kept.clamp)
            .Bind(kept.cutoff)
            .Bind(std::string_view(kept.target))
            .Bind(kept.residualBefore);
      });
}

// Judges the correction made from the roll's previous grind by the residual of the next. With
// grinds A, B and C in that order, B can complete A's correction, but C looks only at B's. Where
// there is no such correction, it has another target, or it is already judged, no row changes and
// the call still succeeds.
HistoryResult SqliteHistory::FollowCorrection(const GrindRecord& next, std::string_view target,
                                              double residualRms) {
  // Only the roll's grind just before this one: a correction another grind came between
  // is not this grind's to judge.
  return connection_->Change(
      "UPDATE grind_correction SET next_uuid = ?1, residual_after = ?2 "
      "WHERE next_uuid IS NULL AND target = ?3 AND uuid = "
      "(SELECT uuid FROM grind WHERE roll_id = ?4 AND uuid <> ?1 AND recorded_at <= ?5 "
      "ORDER BY recorded_at DESC, uuid DESC LIMIT 1)",
      [&](Statement& s) {
        // Five values fill the numbered parameters in order; ?1, the new grind's uuid, is used
        // twice in the text but bound once.
        s.Bind(std::string_view(next.uuid))
            .Bind(residualRms)
            .Bind(target)
            .Bind(std::string_view(next.rollId))
            .Bind(next.time);
      });
}

HistoryResult SqliteHistory::CorrectionEffects(std::vector<CorrectionEffect>& out) {
  out.clear();
  // Corrections still waiting for a following grind have no residual_after and are left out, so
  // the last column is never NULL here.
  return connection_->Query(
      "SELECT g.grinder, g.recorded_at, c.gain, c.residual_before, c.residual_after "
      "FROM grind_correction c JOIN grind g ON g.uuid = c.uuid "
      "WHERE c.residual_after IS NOT NULL ORDER BY g.recorded_at, g.uuid",
      [](Statement&) {},
      [&](const Statement& row) {
        out.push_back({row.Text(0), row.Integer(1), row.Real(2), row.Real(3), row.Real(4)});
      });
}

HistoryResult SqliteHistory::CopyInto(const std::string& path) {
  if (HistoryResult checked = CheckPath(connection_->path); !checked.ok()) return checked;
  // A connection of its own: the lock is taken by the first transaction and held until the
  // copy is closed, so no other program writes a grind that the copy would miss.
  sqlite::Database db;
  int code = db.Open(connection_->path, connection_->options.busyTimeoutMs);
  // In this mode a lock stays with the connection after its transaction ends, so COMMIT does not
  // give it up. The COMMIT is needed because VACUUM cannot run inside a transaction.
  if (code == SQLITE_OK) code = db.Exec("PRAGMA locking_mode = EXCLUSIVE");
  if (code == SQLITE_OK) code = db.Exec("BEGIN EXCLUSIVE");
  if (code == SQLITE_OK) code = db.Exec("COMMIT");
  if (code == SQLITE_OK) {
    Statement vacuum;
    code = vacuum.Prepare(db, "VACUUM INTO ?");
    // VACUUM INTO fails if the target already exists and is not empty. A successful run ends with
    // SQLITE_DONE, which the next line turns into SQLITE_OK for the common check.
    if (code == SQLITE_OK) code = vacuum.Bind(std::string_view(path)).Run();
    if (code == SQLITE_DONE) code = SQLITE_OK;
  }
  if (code == SQLITE_OK) return {};
  // Not through Fail: the trouble was met on the separate connection, so the store's own is
  // neither closed nor refused.
  return Problem(ProblemOf(code), db.Message(code));
}

namespace {

// An empty grinder or shape means no such condition and binds nothing. The statement must come
// from CapabilitySql for the same query, so that its parameters match.
void BindStudy(Statement& s, const CapabilityQuery& query) {
  s.Bind(query.from).Bind(query.to);
  if (!query.grinder.empty()) s.Bind(std::string_view(query.grinder));
  if (!query.shape.empty()) s.Bind(std::string_view(query.shape));
}

void AddStudyRow(CapabilitySample& sample, const Statement& row) {
  AddToSample(sample,
              {row.OptionalReal(0), row.OptionalReal(1), row.OptionalReal(2), row.OptionalReal(3),
               row.Integer(4)},
              row.TextView(5), row.TextView(6));
}

// One stretch of a study on a connection of its own, opened for reading only.
HistoryResult ReadStretch(const std::string& path, int busyTimeoutMs,
                          const CapabilityQuery& stretch, CapabilitySample& out) {
  // Uses only its arguments and a connection of its own, so it can run on another thread beside
  // the store's connection.
  sqlite::Database db;
  Statement statement;
  int code = db.OpenForReading(path, busyTimeoutMs);
  if (code == SQLITE_OK) code = statement.Prepare(db, CapabilitySql(stretch, NumberedParameters()));
  if (code == SQLITE_OK) {
    BindStudy(statement, stretch);
    while ((code = statement.Step()) == SQLITE_ROW) AddStudyRow(out, statement);
  }
  // Only SQLITE_DONE means that all rows were read; a failure to open, prepare or step arrives
  // here with its own code.
  if (code == SQLITE_DONE) return {};
  return Problem(ProblemOf(code), db.Message(code));
}

}  // namespace

// Cuts the study's time into consecutive stretches that together cover it without overlap, so no
// grind is read twice. The estimate decides only how many: a poor one costs speed, not grinds.
std::vector<CapabilityQuery> SqliteHistory::StudyStretches(const CapabilityQuery& query) {
  // A studyReaders of 0 leaves the choice to the machine, from 1 to 4. hardware_concurrency may
  // return 0 when it does not know, which the clamp makes 1.
  const unsigned most = connection_->options.studyReaders != 0
                            ? connection_->options.studyReaders
                            : std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  if (most <= 1) return {query};
  // The grinds expected: the table's grinds (its rowids) by the share of its time the study
  // spans. Each bound is one seek in the time index.
  std::int64_t first = 0, last = -1, oldest = 0, newest = -1, rows = 0;
  // bounded says whether the statement has the two time parameters. If no row comes back, value
  // keeps what it was set to at the start.
  const auto one = [&](std::string_view sql, std::int64_t& value, bool bounded) {
    return connection_->Query(
        sql,
        [&](Statement& s) {
          if (bounded) s.Bind(query.from).Bind(query.to);
        },
        [&](const Statement& row) { value = row.Integer(0); });
  };
  const bool found =
      one("SELECT recorded_at FROM grind WHERE recorded_at >= ?1 AND recorded_at <= ?2 "
          "ORDER BY recorded_at LIMIT 1",
          first, true)
          .ok() &&
      one("SELECT recorded_at FROM grind WHERE recorded_at >= ?1 AND recorded_at <= ?2 "
          "ORDER BY recorded_at DESC LIMIT 1",
          last, true)
          .ok() &&
      one("SELECT recorded_at FROM grind ORDER BY recorded_at LIMIT 1", oldest, false).ok() &&
      one("SELECT recorded_at FROM grind ORDER BY recorded_at DESC LIMIT 1", newest, false).ok() &&
      one("SELECT max(rowid) FROM grind", rows, false).ok();
  // With no grind in the study, first stays 0 and last stays -1, so this returns it whole. A
  // failed query is not reported here either: the study itself will meet the trouble and report
  // it.
  if (!found || last <= first) return {query};
  // Assumes grinds spread evenly over time. With first 1000, last 1999, oldest 0 and newest 9999,
  // the share is 1000 / 10000, or 0.1; of 50000 rows, 5000 are expected. The conversion comes
  // before the subtraction so that distant times cannot overflow.
  const long double share = (static_cast<long double>(last) - first + 1) /
                            (static_cast<long double>(newest) - oldest + 1);
  const long double expected = share * static_cast<long double>(rows);
  // At least 1, so that an option of 0 does not divide by zero.
  const long long perReader = std::max(1LL, connection_->options.grindsPerStudyReader);
  // The fraction is cut off: 5000 expected at 2000 per reader is 2.5, so 2 parts.
  const auto parts = static_cast<unsigned>(
      std::clamp<long double>(expected / perReader, 1, static_cast<long double>(most)));
  if (parts <= 1) return {query};
  std::vector<CapabilityQuery> stretches;
  const long double span = static_cast<long double>(last) - first + 1;
  std::int64_t from = query.from;
  for (unsigned i = 1; i <= parts; ++i) {
    CapabilityQuery stretch = query;
    stretch.from = from;
    // With first 1000, a span of 1000 and 2 parts, the first stretch ends at 1000 + 500 - 1 = 1499
    // and the second starts at 1500. The outer ends are the query's own, not first and last, so a
    // grind recorded since the estimate is still covered.
    stretch.to = i == parts ? query.to : first + static_cast<std::int64_t>(span * i / parts) - 1;
    // More parts than seconds leave some empty: a span of 2 in 4 parts puts the first end at first
    // - 1. Such a part is skipped and from stays, so the next one takes up where the last kept one
    // ended.
    if (stretch.to < stretch.from) continue;
    from = stretch.to + 1;
    stretches.push_back(std::move(stretch));
  }
  return stretches;
}

HistoryResult SqliteHistory::CapabilityGrinds(const CapabilityQuery& query, CapabilitySample& out) {
  out = {};
  if (HistoryResult opened = connection_->Open(); !opened.ok()) return opened;
  const std::vector<CapabilityQuery> stretches = StudyStretches(query);
  // The first stretch on this store's connection, each other on its own beside it. Each
  // reads as the file stands when it starts: a grind recorded meanwhile falls in the last.
  std::vector<CapabilitySample> parts(stretches.size());
  // Both vectors get their full size before any thread starts and are not resized while one runs.
  // Each reader writes only its own element, so no lock is needed.
  std::vector<HistoryResult> results(stretches.size());
  std::vector<std::thread> readers;
  for (std::size_t i = 1; i < stretches.size(); ++i) {
    // i is captured by value, since the loop goes on changing it while the thread runs.
    readers.emplace_back([&, i] {
      results[i] = ReadStretch(connection_->path, connection_->options.busyTimeoutMs, stretches[i],
                               parts[i]);
    });
  }
  // A failure is stored and not returned at once: destroying a thread that has not been joined
  // would end the program.
  results[0] = connection_->Query(
      CapabilitySql(stretches[0], NumberedParameters()),
      [&](Statement& s) { BindStudy(s, stretches[0]); },
      [&](const Statement& row) { AddStudyRow(parts[0], row); });
  for (std::thread& reader : readers) reader.join();
  // Looked at only after all readers are joined. One failed stretch fails the study with out still
  // empty, so no part of a sample passes for the whole.
  for (const HistoryResult& result : results) {
    if (!result.ok()) return result;
  }
  out = std::move(parts[0]);
  // Joined in the order of the stretches, earliest first, whichever reader finished first.
  for (std::size_t i = 1; i < parts.size(); ++i) AppendSample(out, std::move(parts[i]));
  return {};
}

HistoryResult SqliteHistory::Grinders(std::vector<std::string>& out) {
  out.clear();
  return connection_->Query(
      "SELECT DISTINCT grinder FROM grind ORDER BY grinder", [](Statement&) {},
      [&](const Statement& row) { out.push_back(row.Text(0)); });
}

HistoryResult SqliteHistory::AllRolls(std::int64_t now, std::vector<RollDiameters>& out) {
  out.clear();
  if (HistoryResult opened = connection_->Open(); !opened.ok()) return opened;
  // One read transaction: the rolls and their grinds as they stood together, and one lock
  // for the page rather than one per roll.
  sqlite::Transaction transaction(connection_->db);
  if (const int code = transaction.Begin("BEGIN"); code != SQLITE_OK) {
    return connection_->Fail(code);
  }
  HistoryResult result = connection_->Query(
      "SELECT roll_id, scrap_diameter FROM roll ORDER BY roll_id", [](Statement&) {},
      [&](const Statement& row) {
        // The list of grinds and the count start out empty and are filled by the loop below.
        out.push_back({row.Text(0), row.OptionalReal(1), {}, 0});
      });
  if (!result.ok()) return result;
  // Each roll's grinds from the roll life index, newest first, read only as far as its
  // forecast needs: its last few, and those in the pace's days. Reading the whole index
  // would read every grind the shop ever made.
  Statement grinds;
  // INDEXED BY makes the preparation fail if that index is gone, instead of quietly falling back
  // to a slow scan for every roll.
  result = connection_->Prepare(
      grinds,
      "SELECT recorded_at, diameter_before, diameter_after FROM grind INDEXED BY grind_for_life "
      "WHERE roll_id = ?1 ORDER BY recorded_at DESC, uuid DESC");
  // Times are in seconds, 86400 to a day. If kPaceDays were 10, a now of 1000000 would give
  // 136000, and a grind at exactly that time would no longer count as recent.
  const std::int64_t recentFrom = now - kPaceDays * 86400;
  for (RollDiameters& roll : out) {
    if (!result.ok()) break;
    grinds.Bind(std::string_view(roll.rollId));
    // Stepped by hand because Each would run through all the rows, and this loop has to stop
    // early.
    for (;;) {
      const int code = grinds.Step();
      if (code != SQLITE_ROW) {
        if (code != SQLITE_DONE) result = connection_->Fail(code);
        break;
      }
      const std::int64_t time = grinds.Integer(0);
      // Stops only when both needs are met: enough last grinds, and a time before the pace's days.
      // As rows come newest first, none after this one could matter.
      if (roll.lastGrinds.size() >= kLifeGrinds && time <= recentFrom) break;
      if (roll.lastGrinds.size() < kLifeGrinds) {
        roll.lastGrinds.push_back({time, grinds.OptionalReal(1), grinds.OptionalReal(2)});
      }
      // Adds 1 or 0. A grind dated after now can still be among the last grinds, but does not
      // count towards the pace.
      roll.recentGrinds += time > recentFrom && time <= now;
    }
    // The loop may have left the statement in mid-run, and SQLite refuses new parameters until it
    // is reset.
    grinds.Reset();
  }
  if (result.ok()) {
    if (const int code = transaction.Commit(); code != SQLITE_OK) result = connection_->Fail(code);
  }
  // A failure at any roll or at the commit empties the list, so rolls without their grinds are not
  // taken for unused ones.
  if (!result.ok()) out.clear();
  return result;
}

}  // namespace brimtal
