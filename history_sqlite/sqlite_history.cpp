#include "sqlite_history.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <atomic>
#include <filesystem>
#include <limits>
#include <mutex>
#ifndef _WIN32
#include <unistd.h>
#endif

#include "history/capability_sql.h"
#include "history/grind_columns.h"
#include "history/migrations.h"
#include "history/utc_time.h"
#include "platform/executable_path.h"
#include "platform/path_text.h"

namespace brimtal {
namespace {

// Qt looks for its SQL drivers in the folders of its library path. The program's own
// folder (sqldrivers/ beside brimtal.exe) is among them only once an application object
// exists; a tool or test without one still finds the driver shipped beside it.
void FindDriversBesideTheProgram() {
  static std::once_flag once;
  std::call_once(once, [] {
    const std::string program = ExecutablePath();
    if (!program.empty()) {
      QCoreApplication::addLibraryPath(QString::fromStdString(FolderOf(program)));
    }
  });
}

// SQLite's primary result codes, as QSQLITE reports them in nativeErrorCode().
enum SqliteCode {
  kSqliteBusy = 5,
  kSqliteLocked = 6,
  kSqliteReadOnly = 8,
  kSqliteCorrupt = 11,
  kSqliteFull = 13,
  kSqliteCantOpen = 14,
  kSqliteNotADatabase = 26,
};

HistoryResult Problem(HistoryProblem problem, std::string detail) {
  return {problem, std::move(detail)};
}

HistoryResult FromError(const QSqlError& error) {
  bool number = false;
  const int code = error.nativeErrorCode().toInt(&number) & 0xFF;  // extended codes too
  std::string detail = error.text().toStdString();
  if (!number) return Problem(HistoryProblem::kOther, std::move(detail));
  switch (code) {
    case kSqliteBusy:
    case kSqliteLocked:
      return Problem(HistoryProblem::kBusy, std::move(detail));
    case kSqliteReadOnly:
      return Problem(HistoryProblem::kReadOnly, std::move(detail));
    case kSqliteCorrupt:
    case kSqliteNotADatabase:
      return Problem(HistoryProblem::kDamaged, std::move(detail));
    case kSqliteFull:
      return Problem(HistoryProblem::kDiskFull, std::move(detail));
    case kSqliteCantOpen:
      return Problem(HistoryProblem::kCannotOpen, std::move(detail));
    default:
      return Problem(HistoryProblem::kOther, std::move(detail));
  }
}

QString Text(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string Utf8(const QVariant& value) {
  return value.toString().toStdString();
}

// A typed NULL, as the server's driver will want it.
QVariant Number(std::optional<double> value) {
  return value ? QVariant(*value) : QVariant(QMetaType::fromType<double>());
}

std::optional<double> OptionalNumber(const QVariant& value) {
  if (value.isNull()) return {};
  return value.toDouble();
}

qlonglong Limit(std::size_t limit) {
  return limit > static_cast<std::size_t>(std::numeric_limits<qlonglong>::max())
             ? std::numeric_limits<qlonglong>::max()
             : static_cast<qlonglong>(limit);
}

// The least text greater than every text that begins with prefix, in code point order
// (which is SQLite's binary order of UTF-8); nothing when there is none. A range query
// takes the prefix literally, where LIKE would read % and _ as wildcards.
std::optional<QString> PrefixEnd(std::string_view prefix) {
  QList<uint> codes = Text(prefix).toUcs4();
  while (!codes.isEmpty()) {
    uint last = codes.takeLast();
    if (last >= 0x10FFFF) continue;
    ++last;
    if (last >= 0xD800 && last <= 0xDFFF) last = 0xE000;
    codes.append(last);
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(codes.constData()), codes.size());
  }
  return {};
}

const QString kSummaryColumns = QStringLiteral(
    "uuid, recorded_at, roll_id, grinder, operator_name, diameter_before, diameter_after, "
    "crown_rise_h, achieved_crown, taper, verdict");

GrindSummary ReadSummary(const QSqlQuery& q) {
  GrindSummary s;
  s.uuid = Utf8(q.value(0));
  s.time = q.value(1).toLongLong();
  s.rollId = Utf8(q.value(2));
  s.grinder = Utf8(q.value(3));
  s.operatorName = Utf8(q.value(4));
  s.diameterAfter = OptionalNumber(q.value(6));
  s.stockRemoved = StockRemoved(OptionalNumber(q.value(5)), s.diameterAfter);
  s.h = q.value(7).toDouble();
  s.achievedCrown = OptionalNumber(q.value(8));
  s.taper = OptionalNumber(q.value(9));
  s.verdict = VerdictFromCode(q.value(10).toLongLong()).value_or(Verdict::kNone);
  return s;
}

// A column's value as Qt SQL binds it; a null typed as the column is.
QVariant Bound(const ColumnValue& value, ColumnKind kind) {
  switch (kind) {
    case ColumnKind::kInteger:
      return value.null ? QVariant(QMetaType::fromType<qlonglong>())
                        : QVariant(static_cast<qlonglong>(value.integer));
    case ColumnKind::kReal:
      return value.null ? QVariant(QMetaType::fromType<double>()) : QVariant(value.real);
    case ColumnKind::kText:
      return value.null ? QVariant(QMetaType::fromType<QString>()) : QVariant(Text(value.text));
    case ColumnKind::kBytes:
      break;
  }
  return QByteArray(value.text.data(), static_cast<qsizetype>(value.text.size()));
}

ColumnValue Read(const QVariant& value, ColumnKind kind) {
  ColumnValue v;
  v.null = value.isNull();
  if (v.null) return v;
  switch (kind) {
    case ColumnKind::kInteger:
      v.integer = value.toLongLong();
      break;
    case ColumnKind::kReal:
      v.real = value.toDouble();
      break;
    case ColumnKind::kText:
      v.text = Utf8(value);
      break;
    case ColumnKind::kBytes: {
      const QByteArray bytes = value.toByteArray();
      v.text.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
      break;
    }
  }
  return v;
}

std::atomic<unsigned> connectionCount{0};

}  // namespace

struct SqliteHistory::Connection {
  std::string path;
  SqliteHistoryOptions options;
  std::string name;
  QSqlDatabase db;
  bool open = false;
  // Set when the file must never be written again: damaged, or of a newer schema.
  std::optional<HistoryResult> refusal;

  HistoryResult Fail(const QSqlError& error) {
    HistoryResult result = FromError(error);
    if (result.problem == HistoryProblem::kDamaged) Refuse(result);
    return result;
  }

  void Refuse(const HistoryResult& result) {
    refusal = result;
    Close();
  }

  void Close() {
    if (db.isValid()) db.close();
    open = false;
  }

  // Runs one statement without parameters.
  bool Exec(const QString& sql, HistoryResult& result) {
    QSqlQuery q(db);
    if (q.exec(sql)) return true;
    result = Fail(q.lastError());
    return false;
  }

  bool Prepare(QSqlQuery& q, const QString& sql, HistoryResult& result) {
    q.setForwardOnly(true);
    if (q.prepare(sql)) return true;
    result = Fail(q.lastError());
    return false;
  }

  bool Run(QSqlQuery& q, HistoryResult& result) {
    if (q.exec()) return true;
    result = Fail(q.lastError());
    return false;
  }

  void Rollback() {
    QSqlQuery q(db);
    q.exec(QStringLiteral("ROLLBACK"));
  }

  // Something that is there but is no plain file is refused before SQLite sees it: opening
  // a FIFO would block, and a device is never a history.
  HistoryResult CheckPath() const {
    std::error_code error;
    const std::filesystem::path p(std::u8string(path.begin(), path.end()));
    const auto status = std::filesystem::status(p, error);
    if (status.type() == std::filesystem::file_type::not_found) return {};
    if (error) return Problem(HistoryProblem::kCannotOpen, error.message());
    if (status.type() != std::filesystem::file_type::regular) {
      return Problem(HistoryProblem::kCannotOpen, "not a plain file: " + path);
    }
#ifdef _WIN32
    const bool writable = (status.permissions() & std::filesystem::perms::owner_write) !=
                          std::filesystem::perms::none;
#else
    const bool writable = access(path.c_str(), W_OK) == 0;
#endif
    if (!writable)
      return Problem(HistoryProblem::kReadOnly, "the file may not be written: " + path);
    return {};
  }

  // The highest migration the file has run; 0 for a new, empty file.
  bool SchemaVersion(int& version, HistoryResult& result) {
    QSqlQuery tables(db);
    tables.setForwardOnly(true);
    if (!tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
      result = Fail(tables.lastError());
      return false;
    }
    bool any = false, versioned = false;
    while (tables.next()) {
      any = true;
      versioned = versioned || tables.value(0).toString() == QStringLiteral("schema_version");
    }
    if (!any) {
      version = 0;
      return true;
    }
    if (!versioned) {
      result = Problem(HistoryProblem::kDamaged, "not a Brimtal history: " + path);
      Refuse(result);
      return false;
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT MAX(version) FROM schema_version")) || !q.next()) {
      result = Fail(q.lastError());
      return false;
    }
    version = q.value(0).toInt();
    return true;
  }

  // Each migration in its own transaction; the version is read again inside it, since
  // another Brimtal may have upgraded the file meanwhile.
  bool Migrate(HistoryResult& result) {
    for (;;) {
      if (!Exec(QStringLiteral("BEGIN IMMEDIATE"), result)) return false;
      int version = 0;
      if (!SchemaVersion(version, result)) {
        Rollback();
        return false;
      }
      if (version >= LatestSchemaVersion()) {
        return Exec(QStringLiteral("COMMIT"), result) || (Rollback(), false);
      }
      const Migration& next = Migrations()[static_cast<std::size_t>(version)];
      for (const std::string& statement : MigrationStatements(next.sql, kSqliteEngine)) {
        if (!Exec(Text(statement), result)) {
          Rollback();
          return false;
        }
      }
      QSqlQuery mark(db);
      if (!Prepare(mark, QStringLiteral("INSERT INTO schema_version VALUES (?, ?)"), result)) {
        Rollback();
        return false;
      }
      mark.addBindValue(next.version);
      mark.addBindValue(static_cast<qlonglong>(NowUtcSeconds()));
      if (!Run(mark, result) || !Exec(QStringLiteral("COMMIT"), result)) {
        Rollback();
        return false;
      }
    }
  }

  HistoryResult Open() {
    if (refusal) return *refusal;
    if (open) return {};
    if (HistoryResult checked = CheckPath(); !checked.ok()) return checked;
    if (!db.isValid()) {
      FindDriversBesideTheProgram();
      db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QString::fromStdString(name));
      db.setDatabaseName(Text(path));
      db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(options.busyTimeoutMs));
    }
    if (!db.open()) return FromError(db.lastError());
    open = true;
    HistoryResult result;
    int version = 0;
    // The version is read before anything is written: a newer schema is left as it is.
    if (!Exec(QStringLiteral("PRAGMA foreign_keys = ON"), result) ||
        !SchemaVersion(version, result)) {
      Close();
      return result;
    }
    if (version > LatestSchemaVersion()) {
      Refuse(Problem(HistoryProblem::kNewerSchema,
                     "schema version " + std::to_string(version) + " is newer than " +
                         std::to_string(LatestSchemaVersion()) + ": " + path));
      return *refusal;
    }
    // WAL lets the window read while a grind is recorded; FULL makes a committed grind
    // survive a power cut, not only a crash.
    QSqlQuery wal(db);
    if (!wal.exec(QStringLiteral("PRAGMA journal_mode = WAL")) || !wal.next()) {
      result = Fail(wal.lastError());
      Close();
      return result;
    }
    if (wal.value(0).toString() != QStringLiteral("wal")) {
      Close();
      return Problem(HistoryProblem::kOther, "no write-ahead log: " + Utf8(wal.value(0)));
    }
    wal.finish();
    if (!Exec(QStringLiteral("PRAGMA synchronous = FULL"), result) || !Migrate(result)) {
      Close();
      return result;
    }
    return {};
  }

  HistoryResult Record(const GrindRecord& r, const OwedFile* file) {
    HistoryResult result = Open();
    if (!result.ok()) return result;
    if (!Exec(QStringLiteral("BEGIN IMMEDIATE"), result)) return result;
    const auto fail = [&] {
      Rollback();
      return result;
    };
    QSqlQuery roll(db);
    if (!Prepare(roll,
                 QStringLiteral("INSERT INTO roll (roll_id) VALUES (?) "
                                "ON CONFLICT (roll_id) DO NOTHING"),
                 result)) {
      return fail();
    }
    roll.addBindValue(Text(r.rollId));
    if (!Run(roll, result)) return fail();

    QSqlQuery grind(db);
    if (!Prepare(grind,
                 QStringLiteral("INSERT INTO grind (%1) VALUES (?%2)")
                     .arg(QString::fromStdString(GrindColumnList()),
                          QStringLiteral(", ?").repeated(kGrindColumnCount - 1)),
                 result)) {
      return fail();
    }
    const GrindRow row = GrindRowOf(r);
    for (std::size_t c = 0; c < kGrindColumnCount; ++c) {
      grind.addBindValue(Bound(row[c], kGrindColumns[c].kind));
    }
    if (!Run(grind, result)) return fail();

    QSqlQuery reading(db);
    if (!Prepare(reading, QStringLiteral("INSERT INTO reading VALUES (?, ?, ?, ?, ?)"), result)) {
      return fail();
    }
    const QString uuid = Text(r.uuid);
    for (std::size_t i = 0; i < r.readings.size(); ++i) {
      reading.bindValue(0, uuid);
      reading.bindValue(1, static_cast<qlonglong>(i));
      reading.bindValue(2, r.readings[i].x);
      reading.bindValue(3, SideCode(r.readings[i].side));
      reading.bindValue(4, r.readings[i].value);
      if (!Run(reading, result)) return fail();
    }
    // Waits for the shop's server in the same transaction, so no grind is kept unsent-less.
    QSqlQuery unsent(db);
    if (!Prepare(unsent, QStringLiteral("INSERT INTO unsent_grind (uuid) VALUES (?)"), result)) {
      return fail();
    }
    unsent.addBindValue(uuid);
    if (!Run(unsent, result)) return fail();
    // Owed in the same transaction: a kill after the commit leaves the file owed.
    if (file != nullptr) {
      QSqlQuery owed(db);
      if (!Prepare(owed,
                   QStringLiteral("INSERT INTO unwritten_qdas (uuid, folder, file_name, content) "
                                  "VALUES (?, ?, ?, ?)"),
                   result)) {
        return fail();
      }
      owed.addBindValue(uuid);
      owed.addBindValue(Text(file->folder));
      owed.addBindValue(Text(file->name));
      owed.addBindValue(QByteArray(file->bytes.data(), static_cast<qsizetype>(file->bytes.size())));
      if (!Run(owed, result)) return fail();
    }
    if (!Exec(QStringLiteral("COMMIT"), result)) return fail();
    return result;
  }

  HistoryResult Summaries(QSqlQuery& q, std::vector<GrindSummary>& out) {
    HistoryResult result;
    out.clear();
    if (!Run(q, result)) return result;
    while (q.next()) out.push_back(ReadSummary(q));
    if (q.lastError().isValid()) return Fail(q.lastError());
    return result;
  }
};

SqliteHistory::SqliteHistory(std::string path, SqliteHistoryOptions options)
    : connection_(std::make_unique<Connection>()) {
  connection_->path = std::move(path);
  connection_->options = options;
  connection_->name = "brimtal-history-" + std::to_string(++connectionCount);
}

SqliteHistory::~SqliteHistory() {
  const bool added = connection_->db.isValid();
  connection_->Close();
  connection_->db = QSqlDatabase();
  if (added) QSqlDatabase::removeDatabase(QString::fromStdString(connection_->name));
}

HistoryResult SqliteHistory::Open() {
  return connection_->Open();
}

const std::string& SqliteHistory::connectionName() const {
  return connection_->name;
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
  HistoryResult result = connection_->Open();
  if (!result.ok() || limit == 0) return result;
  const std::optional<QString> end = PrefixEnd(prefix);
  QSqlQuery q(connection_->db);
  if (!connection_->Prepare(
          q,
          QStringLiteral("SELECT r.roll_id, r.scrap_diameter, "
                         "(SELECT COUNT(*) FROM grind g WHERE g.roll_id = r.roll_id) "
                         "FROM roll r WHERE r.roll_id >= ? %1 ORDER BY r.roll_id LIMIT ?")
              .arg(end ? QStringLiteral("AND r.roll_id < ?") : QString()),
          result)) {
    return result;
  }
  q.addBindValue(Text(prefix));
  if (end) q.addBindValue(*end);
  q.addBindValue(Limit(limit));
  if (!connection_->Run(q, result)) return result;
  while (q.next()) {
    out.push_back({Utf8(q.value(0)), OptionalNumber(q.value(1)),
                   static_cast<std::size_t>(q.value(2).toLongLong())});
  }
  if (q.lastError().isValid()) return connection_->Fail(q.lastError());
  return result;
}

HistoryResult SqliteHistory::RollGrinds(std::string_view rollId, std::size_t limit,
                                        std::vector<GrindSummary>& out) {
  out.clear();
  HistoryResult result = connection_->Open();
  if (!result.ok() || limit == 0) return result;
  QSqlQuery q(connection_->db);
  if (!connection_->Prepare(q,
                            QStringLiteral("SELECT %1 FROM grind WHERE roll_id = ? "
                                           "ORDER BY recorded_at DESC, uuid DESC LIMIT ?")
                                .arg(kSummaryColumns),
                            result)) {
    return result;
  }
  q.addBindValue(Text(rollId));
  q.addBindValue(Limit(limit));
  return connection_->Summaries(q, out);
}

HistoryResult SqliteHistory::LastGrinds(std::size_t limit, bool outOfToleranceOnly,
                                        std::vector<GrindSummary>& out) {
  out.clear();
  HistoryResult result = connection_->Open();
  if (!result.ok() || limit == 0) return result;
  QSqlQuery q(connection_->db);
  if (!connection_->Prepare(
          q,
          QStringLiteral("SELECT %1 FROM grind %2 "
                         "ORDER BY recorded_at DESC, uuid DESC LIMIT ?")
              .arg(kSummaryColumns,
                   outOfToleranceOnly ? QStringLiteral("WHERE verdict = ?") : QString()),
          result)) {
    return result;
  }
  if (outOfToleranceOnly) q.addBindValue(VerdictCode(Verdict::kOut));
  q.addBindValue(Limit(limit));
  return connection_->Summaries(q, out);
}

// The two statements that read a grind, prepared once for as many grinds as are read.
struct SqliteHistory::GrindReader {
  QSqlQuery grind, readings;
  explicit GrindReader(const QSqlDatabase& db) : grind(db), readings(db) {}
};

bool SqliteHistory::PrepareGrindReader(GrindReader& reader, HistoryResult& result) {
  return connection_->Prepare(reader.grind,
                              QStringLiteral("SELECT %1 FROM grind WHERE uuid = ?")
                                  .arg(QString::fromStdString(GrindColumnList())),
                              result) &&
         connection_->Prepare(
             reader.readings,
             QStringLiteral("SELECT x, side, value FROM reading WHERE grind_uuid = ? ORDER BY idx"),
             result);
}

HistoryResult SqliteHistory::ReadGrind(GrindReader& reader, std::string_view uuid,
                                       GrindRecord& out) {
  HistoryResult result;
  QSqlQuery& q = reader.grind;
  q.addBindValue(Text(uuid));
  if (!connection_->Run(q, result)) return result;
  if (!q.next()) {
    if (q.lastError().isValid()) return connection_->Fail(q.lastError());
    return Problem(HistoryProblem::kNotFound, "no grind " + std::string(uuid));
  }
  GrindRow row;
  for (std::size_t c = 0; c < kGrindColumnCount; ++c) {
    row[c] = Read(q.value(static_cast<int>(c)), kGrindColumns[c].kind);
  }
  GrindRecord r = GrindOfRow(row);
  q.finish();

  QSqlQuery& readings = reader.readings;
  readings.addBindValue(Text(uuid));
  if (!connection_->Run(readings, result)) return result;
  while (readings.next()) {
    r.readings.push_back({readings.value(0).toDouble(),
                          SideFromCode(readings.value(1).toLongLong()),
                          readings.value(2).toDouble()});
  }
  if (readings.lastError().isValid()) return connection_->Fail(readings.lastError());
  readings.finish();
  out = std::move(r);
  return result;
}

HistoryResult SqliteHistory::LoadGrind(std::string_view uuid, GrindRecord& out) {
  HistoryResult result = connection_->Open();
  if (!result.ok()) return result;
  GrindReader reader(connection_->db);
  if (!PrepareGrindReader(reader, result)) return result;
  return ReadGrind(reader, uuid, out);
}

HistoryResult SqliteHistory::LoadGrinds(const std::vector<std::string>& uuids,
                                        std::vector<GrindRecord>& out) {
  out.clear();
  HistoryResult result = connection_->Open();
  if (!result.ok()) return result;
  GrindReader reader(connection_->db);
  if (!PrepareGrindReader(reader, result)) return result;
  // One read transaction: the grinds as they stood together, without a lock taken per grind.
  if (!connection_->Exec(QStringLiteral("BEGIN"), result)) return result;
  out.reserve(uuids.size());
  for (const std::string& uuid : uuids) {
    out.emplace_back();
    result = ReadGrind(reader, uuid, out.back());
    if (!result.ok()) break;
  }
  if (!result.ok()) {
    out.clear();
    connection_->Rollback();
    return result;
  }
  if (!connection_->Exec(QStringLiteral("COMMIT"), result)) connection_->Rollback();
  return result;
}

HistoryResult SqliteHistory::SetScrapDiameter(std::string_view rollId,
                                              std::optional<double> diameter) {
  HistoryResult result = connection_->Open();
  if (!result.ok()) return result;
  QSqlQuery q(connection_->db);
  if (!connection_->Prepare(
          q,
          QStringLiteral("INSERT INTO roll (roll_id, scrap_diameter) VALUES (?, ?) "
                         "ON CONFLICT (roll_id) DO UPDATE "
                         "SET scrap_diameter = excluded.scrap_diameter"),
          result)) {
    return result;
  }
  q.addBindValue(Text(rollId));
  q.addBindValue(Number(diameter));
  connection_->Run(q, result);
  return result;
}

HistoryResult SqliteHistory::ScrapDiameter(std::string_view rollId, std::optional<double>& out) {
  out.reset();
  HistoryResult result = connection_->Open();
  if (!result.ok()) return result;
  QSqlQuery q(connection_->db);
  if (!connection_->Prepare(q, QStringLiteral("SELECT scrap_diameter FROM roll WHERE roll_id = ?"),
                            result)) {
    return result;
  }
  q.addBindValue(Text(rollId));
  if (!connection_->Run(q, result)) return result;
  if (q.next()) out = OptionalNumber(q.value(0));
  if (q.lastError().isValid()) return connection_->Fail(q.lastError());
  return result;
}

HistoryResult SqliteHistory::UnsentGrinds(std::size_t limit, std::vector<std::string>& uuids) {
  uuids.clear();
  HistoryResult result = connection_->Open();
  if (!result.ok() || limit == 0) return result;
  QSqlQuery q(connection_->db);
  if (!connection_->Prepare(q,
                            QStringLiteral("SELECT u.uuid FROM unsent_grind u "
                                           "JOIN grind g ON g.uuid = u.uuid "
                                           "ORDER BY g.recorded_at, g.uuid LIMIT ?"),
                            result)) {
    return result;
  }
  q.addBindValue(Limit(limit));
  if (!connection_->Run(q, result)) return result;
  while (q.next()) uuids.push_back(Utf8(q.value(0)));
  if (q.lastError().isValid()) return connection_->Fail(q.lastError());
  return result;
}

HistoryResult SqliteHistory::CountUnsent(std::size_t& count) {
  count = 0;
  HistoryResult result = connection_->Open();
  if (!result.ok()) return result;
  QSqlQuery q(connection_->db);
  if (!connection_->Prepare(q, QStringLiteral("SELECT COUNT(*) FROM unsent_grind"), result)) {
    return result;
  }
  if (!connection_->Run(q, result)) return result;
  if (q.next()) count = static_cast<std::size_t>(q.value(0).toLongLong());
  if (q.lastError().isValid()) return connection_->Fail(q.lastError());
  return result;
}

HistoryResult SqliteHistory::MarkSent(std::string_view uuid) {
  HistoryResult result = connection_->Open();
  if (!result.ok()) return result;
  QSqlQuery q(connection_->db);
  if (!connection_->Prepare(q, QStringLiteral("DELETE FROM unsent_grind WHERE uuid = ?"), result)) {
    return result;
  }
  q.addBindValue(Text(uuid));
  connection_->Run(q, result);
  return result;
}

HistoryResult SqliteHistory::OwedFiles(std::size_t limit, std::vector<OwedFile>& out) {
  out.clear();
  HistoryResult result = connection_->Open();
  if (!result.ok() || limit == 0) return result;
  QSqlQuery q(connection_->db);
  if (!connection_->Prepare(q,
                            QStringLiteral("SELECT u.uuid, u.folder, u.file_name, u.content "
                                           "FROM unwritten_qdas u JOIN grind g ON g.uuid = u.uuid "
                                           "ORDER BY g.recorded_at, g.uuid LIMIT ?"),
                            result)) {
    return result;
  }
  q.addBindValue(Limit(limit));
  if (!connection_->Run(q, result)) return result;
  while (q.next()) {
    const QByteArray bytes = q.value(3).toByteArray();
    out.push_back({Utf8(q.value(0)), Utf8(q.value(1)), Utf8(q.value(2)),
                   std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()))});
  }
  if (q.lastError().isValid()) return connection_->Fail(q.lastError());
  return result;
}

HistoryResult SqliteHistory::CountOwedFiles(std::size_t& count) {
  count = 0;
  HistoryResult result = connection_->Open();
  if (!result.ok()) return result;
  QSqlQuery q(connection_->db);
  if (!connection_->Prepare(q, QStringLiteral("SELECT COUNT(*) FROM unwritten_qdas"), result) ||
      !connection_->Run(q, result)) {
    return result;
  }
  if (q.next()) count = static_cast<std::size_t>(q.value(0).toLongLong());
  if (q.lastError().isValid()) return connection_->Fail(q.lastError());
  return result;
}

HistoryResult SqliteHistory::MarkFileWritten(std::string_view uuid) {
  HistoryResult result = connection_->Open();
  if (!result.ok()) return result;
  QSqlQuery q(connection_->db);
  if (!connection_->Prepare(q, QStringLiteral("DELETE FROM unwritten_qdas WHERE uuid = ?"),
                            result)) {
    return result;
  }
  q.addBindValue(Text(uuid));
  connection_->Run(q, result);
  return result;
}

HistoryResult SqliteHistory::CopyInto(const std::string& path) {
  if (HistoryResult checked = connection_->CheckPath(); !checked.ok()) return checked;
  FindDriversBesideTheProgram();
  const QString name = QString::fromStdString(connection_->name + "-copy");
  HistoryResult result;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(Text(connection_->path));
    db.setConnectOptions(
        QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(connection_->options.busyTimeoutMs));
    const auto run = [&](const QString& sql, const std::optional<QString>& bound = {}) {
      QSqlQuery q(db);
      if (!q.prepare(sql)) {
        result = FromError(q.lastError());
        return false;
      }
      if (bound) q.addBindValue(*bound);
      if (q.exec()) return true;
      result = FromError(q.lastError());
      return false;
    };
    // The lock is taken by the first transaction and held until the copy is closed: no
    // other program writes a grind that the copy would miss.
    if (!db.open()) {
      result = FromError(db.lastError());
    } else if (run(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE")) &&
               run(QStringLiteral("BEGIN EXCLUSIVE")) && run(QStringLiteral("COMMIT"))) {
      run(QStringLiteral("VACUUM INTO ?"), Text(path));
    }
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
  return result;
}

HistoryResult SqliteHistory::CapabilityGrinds(const CapabilityQuery& query, CapabilitySample& out) {
  out = {};
  HistoryResult result = connection_->Open();
  if (!result.ok()) return result;
  QSqlQuery q(connection_->db);
  q.setForwardOnly(true);
  if (!connection_->Prepare(q, QString::fromStdString(CapabilitySql(query, NumberedParameters())),
                            result)) {
    return result;
  }
  q.addBindValue(static_cast<qlonglong>(query.from));
  q.addBindValue(static_cast<qlonglong>(query.to));
  if (!query.grinder.empty()) q.addBindValue(Text(query.grinder));
  if (!query.shape.empty()) q.addBindValue(Text(query.shape));
  if (!connection_->Run(q, result)) return result;
  while (q.next()) {
    AddToSample(out, {OptionalNumber(q.value(0)), OptionalNumber(q.value(1)),
                      OptionalNumber(q.value(2)), OptionalNumber(q.value(3)),
                      q.value(4).toLongLong(), Utf8(q.value(5)), Utf8(q.value(6))});
  }
  if (q.lastError().isValid()) return connection_->Fail(q.lastError());
  return result;
}

HistoryResult SqliteHistory::Grinders(std::vector<std::string>& out) {
  out.clear();
  HistoryResult result = connection_->Open();
  if (!result.ok()) return result;
  QSqlQuery q(connection_->db);
  if (!connection_->Prepare(
          q, QStringLiteral("SELECT DISTINCT grinder FROM grind ORDER BY grinder"), result) ||
      !connection_->Run(q, result)) {
    return result;
  }
  while (q.next()) out.push_back(Utf8(q.value(0)));
  if (q.lastError().isValid()) return connection_->Fail(q.lastError());
  return result;
}

HistoryResult SqliteHistory::AllRolls(std::int64_t now, std::vector<RollDiameters>& out) {
  out.clear();
  HistoryResult result = connection_->Open();
  if (!result.ok()) return result;
  // One pass over the roll life index, each roll's grinds newest first: the first few kept,
  // the recent ones counted. The rolls' own table gives the scrap diameters.
  QSqlQuery rolls(connection_->db);
  if (!connection_->Prepare(
          rolls, QStringLiteral("SELECT roll_id, scrap_diameter FROM roll ORDER BY roll_id"),
          result) ||
      !connection_->Run(rolls, result)) {
    return result;
  }
  while (rolls.next()) out.push_back({Utf8(rolls.value(0)), OptionalNumber(rolls.value(1)), {}, 0});
  if (rolls.lastError().isValid()) return connection_->Fail(rolls.lastError());
  QSqlQuery grinds(connection_->db);
  if (!connection_->Prepare(
          grinds,
          QStringLiteral("SELECT roll_id, recorded_at, diameter_before, diameter_after FROM grind "
                         "INDEXED BY grind_for_life ORDER BY roll_id, recorded_at DESC, uuid DESC"),
          result) ||
      !connection_->Run(grinds, result)) {
    return result;
  }
  const std::int64_t recentFrom = now - kPaceDays * 86400;
  std::size_t at = 0;
  while (grinds.next()) {
    const std::string id = Utf8(grinds.value(0));
    while (at < out.size() && out[at].rollId < id) ++at;
    if (at == out.size() || out[at].rollId != id) continue;  // no roll row: never made so
    RollDiameters& roll = out[at];
    const std::int64_t time = grinds.value(1).toLongLong();
    if (roll.lastGrinds.size() < kLifeGrinds) {
      roll.lastGrinds.push_back(
          {time, OptionalNumber(grinds.value(2)), OptionalNumber(grinds.value(3))});
    }
    roll.recentGrinds += time > recentFrom && time <= now;
  }
  if (grinds.lastError().isValid()) return connection_->Fail(grinds.lastError());
  return result;
}

}  // namespace brimtal
