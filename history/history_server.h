#pragma once
// The shop's shared history as the session sees it: work handed to another thread, whose
// answers come back on the session's own thread through the post function the server was
// made with. Nothing here waits on the network.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "grind_record.h"
#include "history_store.h"

namespace brimtal {

// How the line to the server runs, as the connection that was checked found it.
enum class ServerLine {
  kEncrypted,    // TLS
  kUnencrypted,  // the password and the grinds cross the network readable
  kLocalSocket,  // a Unix socket on this machine: nothing crosses the network
};

// What a server said of itself when it was checked.
struct ServerFacts {
  std::string version;  // as it announced itself: "15.5"
  std::int64_t schema = 0;
  ServerLine line = ServerLine::kUnencrypted;
};

class HistoryServer {
 public:
  virtual ~HistoryServer() = default;

  // Stores the grinds; done gets the UUIDs the server now holds (new or already there),
  // in order, and the first problem, which stopped the rest.
  using SendDone = std::function<void(std::vector<std::string> sent, HistoryResult result)>;
  virtual void Send(std::vector<GrindRecord> grinds, SendDone done) = 0;

  // Runs query against the server's history; done gets its result.
  using Query = std::function<HistoryResult(HistoryStore& server)>;
  virtual void Read(Query query, std::function<void(HistoryResult)> done) = 0;

  // Connects and checks the schema; done gets the outcome and, when it worked, what the
  // server said of itself.
  virtual void Check(std::function<void(HistoryResult, ServerFacts)> done) = 0;
};

// Makes the server for a connection string; the session's post function runs a task on
// its thread.
using PostToSession = std::function<void(std::function<void()>)>;
using HistoryServerOpener =
    std::function<std::unique_ptr<HistoryServer>(const std::string& conninfo, PostToSession)>;

}  // namespace brimtal
