#pragma once
// The shop's server worked on one thread of its own, one task after another, so that the
// window's thread never waits on the network. Dropping the link stops the thread: a task in
// flight is abandoned (its transaction rolls back on the server) and its answer never
// comes. A thread stuck where no wait can be cut (libpq resolving a host name) is left to
// end by itself, so dropping the link never takes longer than a moment either.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "history/history_server.h"
#include "pg_connection.h"

namespace brimtal {

class PostgresHistory;

class ServerLink final : public HistoryServer {
 public:
  ServerLink(std::string conninfo, PostToSession post, PgTimeouts timeouts = {});
  ~ServerLink() override;
  ServerLink(const ServerLink&) = delete;
  ServerLink& operator=(const ServerLink&) = delete;

  void Send(std::vector<GrindRecord> grinds, SendDone done) override;
  void Read(Query query, std::function<void(HistoryResult)> done) override;
  void Check(std::function<void(HistoryResult, ServerFacts)> done) override;

 private:
  using Task = std::function<void(PostgresHistory&)>;
  // What the thread uses, kept alive by the thread itself when the link is gone first.
  struct Shared {
    PostToSession post;
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Task> tasks;
    bool finished = false;
  };
  void Enqueue(Task task);
  static void Run(const std::shared_ptr<Shared>& shared, std::string conninfo, PgTimeouts timeouts);

  std::shared_ptr<Shared> shared_;
  std::thread thread_;
};

std::unique_ptr<HistoryServer> OpenServerLink(const std::string& conninfo, PostToSession post);

}  // namespace brimtal
