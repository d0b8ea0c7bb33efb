/*
 * Runs SQL through SQLite's C calls and hands back result codes instead of throwing. A statement
 * is prepared on an open connection, bound from left to right, stepped, read while a row stands,
 * and reset for the next round. Binding calls can be chained because a failure is kept in the
 * statement and comes out at the next step. Transactions and one-off commands take the same path,
 * as statements run to their end.
 */
#include "sqlite_statement.h"

#include <sqlite3.h>

#include <limits>

namespace brimtal::sqlite {
namespace {

#ifdef SQLITE_OPEN_NOFOLLOW
constexpr int kNoFollow = SQLITE_OPEN_NOFOLLOW;
#else
constexpr int kNoFollow = 0;  // before SQLite 3.31
#endif

// SQLite takes lengths as int; longer text is refused as too big rather than cut.
int Length(std::size_t size) {
  // Callers must test for -1 before passing the length on: to SQLite a negative length means "read
  // up to the NUL", which a string_view need not have.
  return size > static_cast<std::size_t>(std::numeric_limits<int>::max()) ? -1
                                                                          : static_cast<int>(size);
}

}  // namespace

Database::~Database() {
  Close();
}

int Database::Open(const std::string& utf8Path, int busyTimeoutMs) {
  return OpenWith(utf8Path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, busyTimeoutMs);
}

int Database::OpenForReading(const std::string& utf8Path, int busyTimeoutMs) {
  return OpenWith(utf8Path, SQLITE_OPEN_READONLY, busyTimeoutMs);
}

int Database::OpenWith(const std::string& utf8Path, int openFlags, int busyTimeoutMs) {
  // A Database can be opened again. Statements still prepared on the earlier connection keep that
  // one alive until they are finalized.
  Close();
  openError_.clear();
  const int flags = openFlags | SQLITE_OPEN_NOMUTEX | kNoFollow;
  const int code = sqlite3_open_v2(utf8Path.c_str(), &handle_, flags, nullptr);
  if (code != SQLITE_OK) {
    // SQLite usually gives a handle even when opening fails, and the message lives in it, so the
    // text is copied before the handle is closed.
    openError_ = handle_ != nullptr ? sqlite3_errmsg(handle_) : sqlite3_errstr(code);
    sqlite3_close_v2(handle_);
    handle_ = nullptr;
    return code;
  }
  sqlite3_extended_result_codes(handle_, 1);
  sqlite3_busy_timeout(handle_, busyTimeoutMs);
  return SQLITE_OK;
}

void Database::Close() {
  if (handle_ == nullptr) return;
  sqlite3_close_v2(handle_);
  handle_ = nullptr;
}

std::string Database::Message(int code) const {
  // With a connection open, code is not used: ask before another call on the connection replaces
  // the text.
  if (handle_ != nullptr) return sqlite3_errmsg(handle_);
  return openError_.empty() ? sqlite3_errstr(code) : openError_;
}

int Database::Exec(std::string_view sql) {
  Statement statement;
  if (const int code = statement.Prepare(*this, sql); code != SQLITE_OK) return code;
  const int code = statement.Run();
  // Rows are stepped over unread, and SQLITE_DONE becomes SQLITE_OK so that callers test for one
  // value.
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

Statement::~Statement() {
  sqlite3_finalize(statement_);
}

int Statement::Prepare(const Database& db, std::string_view sql) {
  // Finalizing a null statement does nothing, so first use and reuse take the same path. The old
  // statement is gone even when the new one fails to prepare.
  sqlite3_finalize(statement_);
  statement_ = nullptr;
  next_ = 1;
  bindError_ = 0;
  if (!db.isOpen()) return SQLITE_MISUSE;
  const int length = Length(sql.size());
  if (length < 0) return SQLITE_TOOBIG;
  return sqlite3_prepare_v2(db.handle(), sql.data(), length, &statement_, nullptr);
}

Statement& Statement::Bound(int code) {
  // The position moves on even after a failure, so later values still meet their own parameters.
  // If the second of three is too long, next_ still goes from 2 to 3, the third value binds to ?3,
  // and Step returns SQLITE_TOOBIG.
  ++next_;
  if (code != SQLITE_OK && bindError_ == 0) bindError_ = code;
  return *this;
}

Statement& Statement::Bind(std::int64_t value) {
  return Bound(sqlite3_bind_int64(statement_, next_, value));
}

Statement& Statement::Bind(double value) {
  return Bound(sqlite3_bind_double(statement_, next_, value));
}

Statement& Statement::Bind(std::optional<double> value) {
  return value ? Bind(*value) : BindNull();
}

Statement& Statement::Bind(std::string_view utf8) {
  const int length = Length(utf8.size());
  if (length < 0) return Bound(SQLITE_TOOBIG);
  // SQLITE_TRANSIENT makes SQLite copy the text at once, so the caller's buffer may go before the
  // step.
  return Bound(sqlite3_bind_text(statement_, next_, utf8.data(), length, SQLITE_TRANSIENT));
}

Statement& Statement::Bind(Bytes value) {
  const int length = Length(value.bytes.size());
  if (length < 0) return Bound(SQLITE_TOOBIG);
  // An empty blob is still a blob, not NULL: SQLite reads a null pointer as NULL.
  static constexpr char kNone = 0;
  const char* bytes = value.bytes.data() != nullptr ? value.bytes.data() : &kNone;
  return Bound(sqlite3_bind_blob(statement_, next_, bytes, length, SQLITE_TRANSIENT));
}

Statement& Statement::BindNull() {
  return Bound(sqlite3_bind_null(statement_, next_));
}

int Statement::Step() {
  // The statement does not run with a parameter missing; the first binding error comes back until
  // Reset or Prepare clears it.
  if (bindError_ != 0) return bindError_;
  return sqlite3_step(statement_);
}

int Statement::Run() {
  int code = Step();
  while (code == SQLITE_ROW) code = Step();
  return code;
}

void Statement::Reset() {
  sqlite3_reset(statement_);
  // sqlite3_reset alone keeps the old values; cleared, a parameter left unbound next time is NULL,
  // not the last round's value.
  sqlite3_clear_bindings(statement_);
  next_ = 1;
  bindError_ = 0;
}

bool Statement::IsNull(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::int64_t Statement::Integer(int column) const {
  return sqlite3_column_int64(statement_, column);
}

double Statement::Real(int column) const {
  return sqlite3_column_double(statement_, column);
}

std::optional<double> Statement::OptionalReal(int column) const {
  // A NULL reads as 0.0 and stays NULL, so only a zero asks for the type: a study's million
  // values are read with one call each.
  const double value = Real(column);
  if (value == 0.0 && IsNull(column)) return std::nullopt;
  return value;
}

std::string Statement::Text(int column) const {
  return std::string(TextView(column));
}

std::string_view Statement::TextView(int column) const {
  // The pointer first, then its length: asking converts the value, and the length is the
  // converted one's.
  const auto* bytes = sqlite3_column_type(statement_, column) == SQLITE_BLOB
                          ? static_cast<const char*>(sqlite3_column_blob(statement_, column))
                          : reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  // SQLite gives a null pointer for an empty blob as well as for NULL, and both end as an empty
  // view.
  if (bytes == nullptr) return {};
  return {bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))};
}

Transaction::~Transaction() {
  // After a failure SQLite may have rolled back already; a closed connection has.
  if (open_ && db_.isOpen() && sqlite3_get_autocommit(db_.handle()) == 0) {
    db_.Exec("ROLLBACK");
  }
}

int Transaction::Begin(std::string_view begin) {
  const int code = db_.Exec(begin);
  // After a failed BEGIN, as when a transaction is already running on the connection, the
  // destructor leaves that other transaction alone.
  open_ = code == SQLITE_OK;
  return code;
}

int Transaction::Commit() {
  const int code = db_.Exec("COMMIT");
  // A COMMIT that fails, say with SQLITE_BUSY, leaves open_ set: it can be tried again, or the
  // destructor rolls back.
  if (code == SQLITE_OK) open_ = false;
  return code;
}

}  // namespace brimtal::sqlite
