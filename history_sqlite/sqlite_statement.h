#pragma once
// SQLite's C interface in the few steps the history takes, written once: a connection, a
// statement prepared with its parameters bound in order and its columns read by type, and
// a transaction that rolls back unless committed. Codes stay SQLite's own (extended codes
// are on); the history turns them into its problems.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace brimtal::sqlite {

// One connection to one file, closed with the object. Use it from one thread at a time:
// it is opened without SQLite's own mutex, since whatever holds it is not shared either.
class Database {
 public:
  Database() = default;
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Read and write, made where missing, never through a symbolic link (where SQLite can
  // tell one), with this long a wait for another program's lock. SQLite's result code.
  int Open(const std::string& utf8Path, int busyTimeoutMs);
  // Reading only: never made, never written.
  int OpenForReading(const std::string& utf8Path, int busyTimeoutMs);
  // Closes now, or once the last statement still prepared on it is finalized.
  void Close();
  bool isOpen() const { return handle_ != nullptr; }
  sqlite3* handle() const { return handle_; }
  // SQLite's words for the latest failure on this connection (or of its opening).
  std::string Message(int code) const;
  // Runs one statement without parameters to its end.
  int Exec(std::string_view sql);

 private:
  int OpenWith(const std::string& utf8Path, int flags, int busyTimeoutMs);

  sqlite3* handle_ = nullptr;
  std::string openError_;
};

// A blob parameter, where a std::string_view is text.
struct Bytes {
  std::string_view bytes;
};

// One prepared statement. Parameters are bound in order, ?1 first; a parameter that could
// not be bound fails the next Step. Readers take the current row's column by index.
class Statement {
 public:
  Statement() = default;
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  int Prepare(const Database& db, std::string_view sql);

  Statement& Bind(std::int64_t value);
  Statement& Bind(int value) { return Bind(std::int64_t{value}); }
  Statement& Bind(double value);
  Statement& Bind(std::optional<double> value);  // NULL for nothing
  Statement& Bind(std::string_view utf8);
  Statement& Bind(Bytes value);
  Statement& BindNull();

  // SQLITE_ROW with a row to read, SQLITE_DONE at the end, or the failure's code.
  int Step();
  // Steps to the end: SQLITE_DONE, or the failure's code.
  int Run();
  // Ready to be bound and stepped again, its parameters cleared.
  void Reset();

  bool IsNull(int column) const;
  std::int64_t Integer(int column) const;  // 0 for NULL
  double Real(int column) const;           // 0 for NULL
  std::optional<double> OptionalReal(int column) const;
  std::string Text(int column) const;           // text, or a blob's bytes; empty for NULL
  std::string_view TextView(int column) const;  // valid until the next step or reset

 private:
  sqlite3_stmt* statement_ = nullptr;
  int next_ = 1;
  int bindError_ = 0;
  Statement& Bound(int code);
};

// BEGIN (or the kind given), and ROLLBACK when it goes out of scope uncommitted, unless the
// connection closed meanwhile.
class Transaction {
 public:
  explicit Transaction(Database& db) : db_(db) {}
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  int Begin(std::string_view begin = "BEGIN IMMEDIATE");
  int Commit();

 private:
  Database& db_;
  bool open_ = false;
};

}  // namespace brimtal::sqlite
