#pragma once
// One connection to the shop's PostgreSQL server through libpq's non-blocking calls. Every
// wait is cut into short slices that look at a stop flag and a deadline, so the thread
// that uses it can always be stopped, and a server that has stopped answering (paused,
// unplugged) costs at most the deadline. Use it from one thread only.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "history/history_server.h"
#include "history/history_store.h"

namespace brimtal {

struct PgTimeouts {
  std::chrono::milliseconds connect{5000};
  std::chrono::milliseconds statement{30000};
};

// A statement's parameter: nothing is NULL; bytes go to the server unchanged.
struct PgParam {
  std::optional<std::string> value;
  bool bytes = false;
};

// The rows of a statement's answer.
class PgRows {
 public:
  PgRows();
  ~PgRows();
  PgRows(PgRows&&) noexcept;
  PgRows& operator=(PgRows&&) noexcept;

  int count() const;
  bool IsNull(int row, int column) const;
  std::string Text(int row, int column) const;
  // A BYTEA column as the bytes it holds.
  std::string Bytes(int row, int column) const;

 private:
  friend class PgConnection;
  struct Result;
  std::unique_ptr<Result> result_;
};

class PgConnection {
 public:
  // conninfo: a libpq connection string, taken as it stands (service=, host=, ...). Where
  // it names no sslmode the line is verify-full: encrypted, and only to the server that the
  // shop's certificate authority vouches for under the host's name (sslrootcert), so that
  // no password goes to whoever answers in the server's place. libpq's default, prefer,
  // would send it in clear text to a server that declines TLS. A weaker mode must be
  // written in the string itself; the service file and PGSSLMODE cannot bring one back.
  PgConnection(std::string conninfo, PgTimeouts timeouts, const std::atomic<bool>* stop);
  ~PgConnection();
  PgConnection(const PgConnection&) = delete;
  PgConnection& operator=(const PgConnection&) = delete;

  // Connects unless connected.
  HistoryResult Connect();
  bool connected() const;
  // Runs one statement; rows may be null. A broken or timed-out connection is closed, so
  // the next Connect starts anew.
  HistoryResult Exec(std::string_view sql, const std::vector<PgParam>& params = {},
                     PgRows* rows = nullptr);
  // Runs "COPY (...) TO STDOUT", whose statement takes no parameters, and hands each message
  // the server sends to message, as it comes; a false from message ends the COPY with
  // kOther and the reason given.
  using CopyMessage = std::function<bool(std::string_view bytes, std::string& refusal)>;
  HistoryResult CopyOut(std::string_view sql, const CopyMessage& message);
  // text written as an SQL literal this server reads back as that very text, for a
  // statement that cannot take parameters; connects first.
  HistoryResult Literal(std::string_view text, std::string& out);
  void Close();

  // The server's version, as it announced itself (e.g. "15.5"); empty when not connected.
  std::string ServerVersion() const;
  // Whether the line is encrypted (TLS), or a local socket; unencrypted when not connected.
  ServerLine Line() const;

  // The SQLSTATE of the last failed statement; empty after a success or a broken link.
  const std::string& lastSqlState() const { return sqlState_; }

 private:
  enum class Wait { kRead, kWrite };
  HistoryResult WaitFor(Wait wait, std::chrono::steady_clock::time_point deadline,
                        std::string_view what);
  HistoryResult Broken(std::string detail);
  HistoryResult Send(std::string_view sql, const std::vector<PgParam>& params,
                     std::chrono::steady_clock::time_point deadline);
  // Takes the statement's results up to the last; the first failure is the outcome.
  HistoryResult Results(std::chrono::steady_clock::time_point deadline, PgRows* rows);

  std::string conninfo_;
  PgTimeouts timeouts_;
  const std::atomic<bool>* stop_;
  struct Link;
  std::unique_ptr<Link> link_;
  std::string sqlState_;
};

// Checks a connection string without connecting: one libpq can read, naming no password
// and no client key's passphrase (sslpassword) anywhere in it, in either spelling (they
// belong in libpq's password or service file), and no sslmode libpq does not know. Empty
// detail when it is fine.
HistoryResult CheckConnectionString(std::string_view conninfo);

}  // namespace brimtal
