#pragma once
// The shop's server beside a PC's own history: every grind is committed on the PC first,
// then sent; what the server has not confirmed waits in the PC's history and is sent
// again after the next grind, every minute and at start-up. The history window reads the
// server when it answers and the PC's own history when not. Everything the server does
// runs on other threads; the answers come back on the session's through its post
// function, so nothing here waits on the network.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "history/history_server.h"
#include "history/history_store.h"

namespace brimtal {

class ServerSync {
 public:
  explicit ServerSync(std::function<LocalHistory*()> local);
  ~ServerSync();
  ServerSync(const ServerSync&) = delete;
  ServerSync& operator=(const ServerSync&) = delete;

  // How to reach a server, whom to tell when what waits or the server's state changed, and
  // whom when the check made on connecting has answered.
  void Use(HistoryServerOpener open, PostToSession post, std::function<void()> changed,
           std::function<void()> checked = {});

  // Talks to this server from now on (a libpq connection string); "" for none. A string the
  // opener refuses leaves no server and says why. At once, off this thread, the server's
  // schema is checked, and made or migrated where the login may: an owner's first start
  // sets the server up before any grind is sent.
  HistoryResult Connect(const std::string& conninfo);
  // What that check found; ok until it has answered.
  const HistoryResult& setup() const { return setup_; }
  bool configured() const { return sender_ != nullptr; }
  // The connection string in use; "" for none.
  const std::string& conninfo() const { return conninfo_; }

  // Sends what waits, unless a send is under way or there is no server.
  void SendWaiting();
  // Grinds the server has not confirmed, as last counted.
  std::size_t waiting() const { return waiting_; }
  // Why the last send stopped; ok while the server takes them.
  const HistoryResult& lastProblem() const { return lastProblem_; }

  // Runs query against the server, or against the PC's history when there is no server or
  // it cannot be reached, logged in to, or used; done learns which answered.
  using ReadDone = std::function<void(HistoryResult result, bool fromServer)>;
  void Read(HistoryServer::Query query, ReadDone done);

  // Connects to a server (perhaps not the one in use) and checks its schema; done learns
  // what the server said of itself and how the line runs.
  void Test(const std::string& conninfo, std::function<void(HistoryResult, ServerFacts)> done);

 private:
  void Count();
  void Sent(const std::vector<std::string>& sent, const HistoryResult& result, bool full);
  template <typename F>
  auto WhileAlive(F f);

  std::function<LocalHistory*()> local_;
  HistoryServerOpener open_;
  PostToSession post_;
  std::function<void()> changed_;
  std::function<void()> checked_;
  HistoryResult setup_;
  std::string conninfo_;
  unsigned connection_ = 0;  // an answer of an earlier connection's check is not this one's
  // Sends and reads on separate connections, so that a list never waits behind a send.
  std::unique_ptr<HistoryServer> sender_, reader_, tester_;
  bool sending_ = false;
  std::size_t waiting_ = 0;
  HistoryResult lastProblem_;
  // Answers posted before this object went away find it gone.
  std::shared_ptr<ServerSync*> alive_;
};

// A problem that sends the history window to the PC's own history.
bool ServerIsAway(HistoryProblem problem);

}  // namespace brimtal
