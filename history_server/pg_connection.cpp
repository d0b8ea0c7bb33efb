#include "pg_connection.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#include "texts/utf8.h"

#ifdef _WIN32
#include <winsock2.h>
#else
#include <sys/select.h>
#endif

namespace brimtal {
namespace {

using Clock = std::chrono::steady_clock;
// How often a wait looks at the stop flag.
constexpr std::chrono::milliseconds kSlice{100};

HistoryResult Problem(HistoryProblem problem, std::string detail) {
  return {problem, std::move(detail)};
}

// libpq's words, as the window shows them. Its complaints quote the input a byte at a time
// ("unexpected character \"%c\""), which can cut a character of a UTF-8 string in two:
// whatever is no whole character becomes '?', so that the text stays UTF-8.
std::string Trimmed(const char* message) {
  const std::string_view raw = message != nullptr ? message : "";
  std::string text;
  for (std::size_t i = 0; i < raw.size();) {
    char32_t cp = 0;
    const std::size_t length = DecodeUtf8(raw, i, cp);
    if (length == 0) {
      text += '?';
      ++i;
    } else {
      text.append(raw, i, length);
      i += length;
    }
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// text with every byte that starts no well-formed UTF-8 character made '?': libpq's
// complaint about a URI quotes a parameter's name percent-decoded, which may be any byte.
std::string WellFormedUtf8(std::string text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t extra = lead < 0x80                   ? 0
                        : lead >= 0xC2 && lead < 0xE0 ? 1
                        : lead >= 0xE0 && lead < 0xF0 ? 2
                        : lead >= 0xF0 && lead < 0xF5 ? 3
                                                      : 4;
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    bool good = extra < 4 && i + extra < text.size();
    for (std::size_t k = 1; good && k <= extra; ++k) {
      const auto b = static_cast<unsigned char>(text[i + k]);
      good = (b & 0xC0) == 0x80;
      cp = (cp << 6) | (b & 0x3F);
    }
    good = good && !(extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp < 0xE000))) &&
           !(extra == 3 && (cp < 0x10000 || cp > 0x10FFFF));
    if (!good) {
      text[i++] = '?';
      continue;
    }
    i += extra + 1;
  }
  return text;
}

constexpr const char* kPasswordRefused =
    "a password belongs in the password file, not in the connection string";

// The keywords whose value is a secret: the login's password and the client key's
// passphrase.
bool IsSecret(std::string_view keyword) {
  return keyword == "password" || keyword == "sslpassword";
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Whether "key=value ..." names a secret with a value anywhere, read as libpq reads it
// (a quoted value, a backslash taking the next character). libpq keeps only the last of a
// keyword written twice: "password=x password=" would pass its parse with the password
// still in the text.
bool KeywordsHoldSecret(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsSpace(text[i])) ++i;
    if (i == text.size()) break;
    const std::size_t start = i;
    while (i < text.size() && text[i] != '=' && !IsSpace(text[i])) ++i;
    const std::string_view keyword = text.substr(start, i - start);
    while (i < text.size() && IsSpace(text[i])) ++i;
    if (i == text.size() || text[i] != '=') return false;  // libpq refuses the rest
    ++i;
    while (i < text.size() && IsSpace(text[i])) ++i;
    std::size_t length = 0;
    if (i < text.size() && text[i] == '\'') {
      for (++i; i < text.size() && text[i] != '\''; ++i, ++length) {
        if (text[i] == '\\' && i + 1 < text.size()) ++i;
      }
      if (i < text.size()) ++i;  // the closing quote
    } else {
      for (; i < text.size() && !IsSpace(text[i]); ++i, ++length) {
        if (text[i] == '\\' && i + 1 < text.size()) ++i;
      }
    }
    if (IsSecret(keyword) && length > 0) return true;
  }
  return false;
}

// A query parameter's key as libpq decodes it (%XX); empty when it cannot be decoded.
std::string UriDecoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    unsigned value = 0;
    for (std::size_t k = i + 1; k <= i + 2; ++k) {
      if (k >= text.size()) return {};
      const char c = text[k];
      const int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
      if (digit < 0) return {};
      value = value * 16 + static_cast<unsigned>(digit);
    }
    out += static_cast<char>(value);
    i += 2;
  }
  return out;
}

// Whether a URI's query ("?sslpassword=...&...") names a secret with a value, in any of its
// parameters: the last one written is all libpq keeps.
bool UriQueryHoldsSecret(std::string_view conninfo) {
  const std::size_t query = conninfo.find('?');
  if (query == std::string_view::npos) return false;
  std::string_view rest = conninfo.substr(query + 1);
  while (!rest.empty()) {
    const std::size_t amp = rest.find('&');
    const std::string_view parameter = rest.substr(0, amp);
    rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
    const std::size_t equals = parameter.find('=');
    if (equals == std::string_view::npos) continue;
    if (IsSecret(UriDecoded(parameter.substr(0, equals))) && equals + 1 < parameter.size()) {
      return true;
    }
  }
  return false;
}

// Whether a URI names a password: "user:password@", up to an '@' before any '/', as libpq
// reads the credentials.
bool UriHoldsPassword(std::string_view conninfo) {
  for (std::string_view scheme : {"postgresql://", "postgres://"}) {
    if (conninfo.substr(0, scheme.size()) != scheme) continue;
    const std::string_view rest = conninfo.substr(scheme.size());
    const std::size_t at = rest.find_first_of("@/");
    // A '/' that comes first ends the host part, so an '@' further on belongs to the path and not
    // to credentials.
    if (at == std::string_view::npos || rest[at] != '@') return false;
    const std::size_t colon = rest.substr(0, at).find(':');
    // In "u:pw@host" the colon is at 1 and the '@' at 4, so there is a password. In "u:@host"
    // nothing stands between them, which counts as none.
    return colon != std::string_view::npos && colon + 1 < at;
  }
  return false;
}

// A failed statement's reason as the server gave it, on one line: the primary message,
// without the severity or the lines of context that follow.
std::string ServerMessage(const PGresult* result) {
  const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
  return primary != nullptr && *primary != '\0' ? Trimmed(primary)
                                                : Trimmed(PQresultErrorMessage(result));
}

// What a failed statement's SQLSTATE means here.
HistoryProblem ProblemOfState(std::string_view state) {
  // Full codes are compared first, then class prefixes: "28" is a refused authorization, "08" a
  // connection failure, and "57P" takes in a server that is shutting down or starting up.
  if (state == "42501") return HistoryProblem::kNotAllowed;
  if (state == "53100") return HistoryProblem::kDiskFull;
  if (state.substr(0, 2) == "28") return HistoryProblem::kLoginRefused;
  if (state.substr(0, 2) == "08" || state.substr(0, 3) == "57P") {
    return HistoryProblem::kUnreachable;
  }
  return HistoryProblem::kOther;
}

}  // namespace

// Owns a libpq result, so leaving any scope that holds one frees it. PQclear accepts null.
struct PgRows::Result {
  PGresult* result = nullptr;
  ~Result() { PQclear(result); }
};

// Defaulted here and not in the class, because destroying or moving the owned Result needs its
// full definition.
PgRows::PgRows() = default;
PgRows::~PgRows() = default;
PgRows::PgRows(PgRows&&) noexcept = default;
PgRows& PgRows::operator=(PgRows&&) noexcept = default;

// Without a result there are no rows, so a loop up to count() never reaches the accessors below,
// which do need one.
int PgRows::count() const {
  return result_ ? PQntuples(result_->result) : 0;
}

bool PgRows::IsNull(int row, int column) const {
  return PQgetisnull(result_->result, row, column) != 0;
}

// A NULL comes back as an empty string too; only IsNull tells the two apart.
std::string PgRows::Text(int row, int column) const {
  return std::string(PQgetvalue(result_->result, row, column),
                     static_cast<std::size_t>(PQgetlength(result_->result, row, column)));
}

// Send asks for results as text, so a bytea value arrives escaped and has to be decoded here. The
// length is taken from the decoder, as the bytes may include zeros.
std::string PgRows::Bytes(int row, int column) const {
  std::size_t length = 0;
  unsigned char* bytes = PQunescapeBytea(
      reinterpret_cast<const unsigned char*>(PQgetvalue(result_->result, row, column)), &length);
  if (bytes == nullptr) return {};
  std::string out(reinterpret_cast<const char*>(bytes), length);
  // libpq allocated the buffer, so libpq must free it: on Windows its heap may differ from the
  // program's.
  PQfreemem(bytes);
  return out;
}

// Owns the libpq connection; resetting link_ closes it. PQfinish accepts null.
struct PgConnection::Link {
  PGconn* conn = nullptr;
  ~Link() { PQfinish(conn); }
};

// Opens nothing yet. stop may be null; otherwise it is borrowed and must outlive the connection.
PgConnection::PgConnection(std::string conninfo, PgTimeouts timeouts, const std::atomic<bool>* stop)
    : conninfo_(std::move(conninfo)), timeouts_(timeouts), stop_(stop) {}

PgConnection::~PgConnection() = default;

bool PgConnection::connected() const {
  return link_ != nullptr;
}

void PgConnection::Close() {
  link_.reset();
}

std::string PgConnection::ServerVersion() const {
  if (!link_) return {};
  const char* version = PQparameterStatus(link_->conn, "server_version");
  return version != nullptr ? version : "";
}

ServerLine PgConnection::Line() const {
  if (!link_) return ServerLine::kUnencrypted;
  if (PQsslInUse(link_->conn) != 0) return ServerLine::kEncrypted;
  // libpq takes a host that is a path (or Linux's abstract "@name") as a socket's folder.
  const std::string host = PQhost(link_->conn) != nullptr ? PQhost(link_->conn) : "";
  const bool socket =
      !host.empty() && (host[0] == '/' || host[0] == '@' ||
                        (host.size() > 2 && host[1] == ':' && (host[2] == '\\' || host[2] == '/')));
  return socket ? ServerLine::kLocalSocket : ServerLine::kUnencrypted;
}

// For failures after which the link can't be used. detail is taken by value, so a message read
// from the connection is already copied when Close frees it.
HistoryResult PgConnection::Broken(std::string detail) {
  Close();
  sqlState_.clear();
  return Problem(HistoryProblem::kUnreachable, std::move(detail));
}

// Returns ok once the socket is ready, and otherwise closes the link. The deadline is a point in
// time rather than a duration, so callers that wait repeatedly share one limit.
HistoryResult PgConnection::WaitFor(Wait wait, Clock::time_point deadline, std::string_view what) {
  for (;;) {
    if (stop_ != nullptr && stop_->load()) return Broken("stopped");
    const auto now = Clock::now();
    if (now >= deadline)
      return Broken("no answer from the server within the time allowed to " + std::string(what));
    // Asked for on each turn, since libpq may change sockets while it is connecting, for example
    // to try another address.
    const int socket = PQsocket(link_->conn);
    if (socket < 0) return Broken("no connection");
    // A wait with 30 ms left sleeps 30 ms, and one with 5 s left sleeps 100 ms before the stop
    // flag is looked at again.
    const auto slice = std::min<Clock::duration>(kSlice, deadline - now);
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(slice).count();
    timeval timeout{static_cast<decltype(timeval::tv_sec)>(micros / 1000000),
                    static_cast<decltype(timeval::tv_usec)>(micros % 1000000)};
    fd_set set;
    FD_ZERO(&set);
#ifdef _WIN32
    FD_SET(static_cast<SOCKET>(socket), &set);
#else
    FD_SET(socket, &set);
#endif
    const int ready = select(socket + 1, wait == Wait::kRead ? &set : nullptr,
                             wait == Wait::kWrite ? &set : nullptr, nullptr, &timeout);
    if (ready > 0) return {};
    // An interrupted select, like one that timed out, goes round the loop and checks the flag and
    // the deadline again.
    if (ready < 0 && errno != EINTR) return Broken("waiting for the server failed");
  }
}

HistoryResult PgConnection::Connect() {
  if (link_) return {};
  sqlState_.clear();
  // The connection string is expanded in place of dbname, so what it says wins over what is
  // given before it here; a service file and the environment fill only what is still open,
  // and sslmode is not.
  const char* const keys[] = {"sslmode", "application_name", "dbname", nullptr};
  const char* const values[] = {"verify-full", "brimtal", conninfo_.c_str(), nullptr};
  link_ = std::make_unique<Link>();
  link_->conn = PQconnectStartParams(keys, values, 1);
  if (link_->conn == nullptr) return Broken("out of memory");
  if (PQstatus(link_->conn) == CONNECTION_BAD) return Broken(Trimmed(PQerrorMessage(link_->conn)));
  const auto deadline = Clock::now() + timeouts_.connect;
  PostgresPollingStatusType status = PGRES_POLLING_WRITING;
  // Where the connection stood before the poll that failed: a failure while TLS was being
  // negotiated (the server declined it, or its certificate was not the one expected) is
  // no server away but a line that cannot be trusted.
  ConnStatusType stage = PQstatus(link_->conn);
  while (status != PGRES_POLLING_OK) {
    if (status == PGRES_POLLING_FAILED) {
      std::string detail = Trimmed(PQerrorMessage(link_->conn));
      // Asked for a password it was not given, or given one the server refused.
      const bool login =
          PQconnectionNeedsPassword(link_->conn) != 0 || PQconnectionUsedPassword(link_->conn) != 0;
      Close();
      return Problem(login                             ? HistoryProblem::kLoginRefused
                     : stage == CONNECTION_SSL_STARTUP ? HistoryProblem::kUntrusted
                                                       : HistoryProblem::kUnreachable,
                     std::move(detail));
    }
    HistoryResult waited =
        WaitFor(status == PGRES_POLLING_READING ? Wait::kRead : Wait::kWrite, deadline, "connect");
    if (!waited.ok()) return waited;
    stage = PQstatus(link_->conn);
    status = PQconnectPoll(link_->conn);
  }
  if (PQsetnonblocking(link_->conn, 1) != 0) return Broken(Trimmed(PQerrorMessage(link_->conn)));
  return {};
}

HistoryResult PgConnection::Send(std::string_view sql, const std::vector<PgParam>& params,
                                 Clock::time_point deadline) {
  if (HistoryResult connected = Connect(); !connected.ok()) return connected;
  // Cleared for each statement, so an earlier one's SQLSTATE is not taken for this one's.
  sqlState_.clear();
  std::vector<const char*> values;
  std::vector<int> lengths, formats;
  for (const PgParam& p : params) {
    // The pointers borrow from params, and a null one sends SQL NULL. An empty string is not null
    // and stays an empty value.
    values.push_back(p.value ? p.value->c_str() : nullptr);
    // libpq uses the length only for binary parameters; text ones end at their NUL.
    lengths.push_back(p.value ? static_cast<int>(p.value->size()) : 0);
    formats.push_back(p.bytes ? 1 : 0);
  }
  const std::string text(sql);
  PGconn* conn = link_->conn;
  // The null type list leaves parameter types to the server, and the final 0 asks for results in
  // text form.
  if (PQsendQueryParams(conn, text.c_str(), static_cast<int>(params.size()), nullptr, values.data(),
                        lengths.data(), formats.data(), 0) == 0) {
    return Broken(Trimmed(PQerrorMessage(conn)));
  }
  for (;;) {
    const int flushed = PQflush(conn);
    // 0 means that all is sent; 1 means that some is still queued and the socket must take more
    // first.
    if (flushed == 0) return {};
    if (flushed < 0) return Broken(Trimmed(PQerrorMessage(conn)));
    if (HistoryResult w = WaitFor(Wait::kWrite, deadline, "send"); !w.ok()) return w;
  }
}

HistoryResult PgConnection::Results(Clock::time_point deadline, PgRows* rows) {
  PGconn* conn = link_->conn;
  HistoryResult outcome;
  std::unique_ptr<PgRows::Result> last;
  for (;;) {
    while (PQisBusy(conn) != 0) {
      if (HistoryResult w = WaitFor(Wait::kRead, deadline, "answer"); !w.ok()) return w;
      if (PQconsumeInput(conn) == 0) return Broken(Trimmed(PQerrorMessage(conn)));
    }
    PGresult* result = PQgetResult(conn);
    if (result == nullptr) break;
    auto held = std::make_unique<PgRows::Result>();
    held->result = result;
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && outcome.ok()) {
      const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
      sqlState_ = state != nullptr ? state : "";
      outcome = Problem(ProblemOfState(sqlState_), ServerMessage(result));
    }
    last = std::move(held);
  }
  if (PQstatus(conn) == CONNECTION_BAD) {
    std::string state = sqlState_;
    HistoryResult broken = Broken(outcome.ok() ? Trimmed(PQerrorMessage(conn)) : outcome.detail);
    sqlState_ = state;
    return broken;
  }
  if (outcome.ok() && rows != nullptr) rows->result_ = std::move(last);
  return outcome;
}

HistoryResult PgConnection::Exec(std::string_view sql, const std::vector<PgParam>& params,
                                 PgRows* rows) {
  // The clock starts before Send, so time spent opening a connection also counts against the
  // statement.
  const auto deadline = Clock::now() + timeouts_.statement;
  if (HistoryResult sent = Send(sql, params, deadline); !sent.ok()) return sent;
  return Results(deadline, rows);
}

HistoryResult PgConnection::CopyOut(std::string_view sql, const CopyMessage& message) {
  const auto deadline = Clock::now() + timeouts_.statement;
  if (HistoryResult sent = Send(sql, {}, deadline); !sent.ok()) return sent;
  PGconn* conn = link_->conn;
  while (PQisBusy(conn) != 0) {
    if (HistoryResult w = WaitFor(Wait::kRead, deadline, "answer"); !w.ok()) return w;
    if (PQconsumeInput(conn) == 0) return Broken(Trimmed(PQerrorMessage(conn)));
  }
  PGresult* started = PQgetResult(conn);
  const ExecStatusType status = started != nullptr ? PQresultStatus(started) : PGRES_EMPTY_QUERY;
  std::string state, error;
  if (started != nullptr && status != PGRES_COPY_OUT) {
    const char* code = PQresultErrorField(started, PG_DIAG_SQLSTATE);
    state = code != nullptr ? code : "";
    error = ServerMessage(started);
  }
  PQclear(started);
  if (status != PGRES_COPY_OUT) {
    // A failed statement, or one that was no COPY: the rest of its answer is read, so that
    // the connection serves the next.
    if (HistoryResult rest = Results(deadline, nullptr); !rest.ok()) return rest;
    if (status != PGRES_FATAL_ERROR) {
      return Problem(HistoryProblem::kOther, "the statement sent no rows to copy");
    }
    sqlState_ = state;
    return Problem(ProblemOfState(state), std::move(error));
  }
  HistoryResult refused;
  for (;;) {
    char* bytes = nullptr;
    const int size = PQgetCopyData(conn, &bytes, 1);
    if (size > 0) {
      // Once refused, the rest is read and dropped: the connection stays usable.
      std::string reason;
      if (refused.ok() &&
          !message(std::string_view(bytes, static_cast<std::size_t>(size)), reason)) {
        refused = Problem(HistoryProblem::kOther, std::move(reason));
      }
      PQfreemem(bytes);
    } else if (size == 0) {
      if (HistoryResult w = WaitFor(Wait::kRead, deadline, "answer"); !w.ok()) return w;
      if (PQconsumeInput(conn) == 0) return Broken(Trimmed(PQerrorMessage(conn)));
    } else {
      break;  // -1: the COPY is over, its outcome follows; -2: the link failed, as Results says
    }
  }
  HistoryResult outcome = Results(deadline, nullptr);
  return outcome.ok() ? refused : outcome;
}

// Needs a connection because the escaping depends on its encoding. The text in out includes the
// surrounding quotes, and it is empty on failure.
HistoryResult PgConnection::Literal(std::string_view text, std::string& out) {
  out.clear();
  if (HistoryResult connected = Connect(); !connected.ok()) return connected;
  char* literal = PQescapeLiteral(link_->conn, text.data(), text.size());
  if (literal == nullptr) {
    return Problem(HistoryProblem::kOther, Trimmed(PQerrorMessage(link_->conn)));
  }
  out = literal;
  PQfreemem(literal);
  return {};
}

HistoryResult CheckConnectionString(std::string_view conninfo) {
  // libpq reads up to the first NUL: whatever follows it would pass unchecked.
  if (conninfo.find('\0') != std::string_view::npos) {
    return Problem(HistoryProblem::kBadServerSetting, "a NUL byte in the connection string");
  }
  // Before libpq reads it: its complaint about a URI would quote the password (even
  // percent-encoded), and a later "?password=" must not hide the one written first.
  bool uri = false;
  for (std::string_view scheme : {"postgresql://", "postgres://"}) {
    uri = uri || conninfo.substr(0, scheme.size()) == scheme;
  }
  if (uri ? UriHoldsPassword(conninfo) || UriQueryHoldsSecret(conninfo)
          : KeywordsHoldSecret(conninfo)) {
    return Problem(HistoryProblem::kBadServerSetting, kPasswordRefused);
  }
  char* error = nullptr;
  const std::string text(conninfo);
  PQconninfoOption* options = PQconninfoParse(text.c_str(), &error);
  if (options == nullptr) {
    std::string detail =
        WellFormedUtf8(Trimmed(error != nullptr ? error : "not a connection string"));
    PQfreemem(error);
    return Problem(HistoryProblem::kBadServerSetting, std::move(detail));
  }
  HistoryResult result;
  for (const PQconninfoOption* o = options; o->keyword != nullptr; ++o) {
    if (o->val == nullptr || *o->val == '\0') continue;
    if (IsSecret(o->keyword)) {
      result = Problem(HistoryProblem::kBadServerSetting, kPasswordRefused);
    } else if (std::string_view(o->keyword) == "sslmode" && result.ok()) {
      // libpq would find a mistyped mode only when connecting, each time; said here, it is
      // never kept.
      const std::string_view mode = o->val;
      bool known = false;
      for (std::string_view m :
           {"disable", "allow", "prefer", "require", "verify-ca", "verify-full"}) {
        known = known || mode == m;
      }
      if (!known) {
        result =
            Problem(HistoryProblem::kBadServerSetting,
                    "sslmode \"" + std::string(mode) +
                        "\" is none of disable, allow, prefer, require, verify-ca, verify-full");
      }
    }
  }
  PQconninfoFree(options);
  return result;
}

}  // namespace brimtal
