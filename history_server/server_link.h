#pragma once
// The shop's server worked on one thread of its own, one task after another, so that the
// window's thread never waits on the network. Dropping the link stops the thread at once:
// a task in flight is abandoned (its transaction rolls back on the server) and its answer
// never comes.

#include <condition_variable>
#include <deque>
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
  void Check(std::function<void(HistoryResult, std::string)> done) override;

 private:
  using Task = std::function<void(PostgresHistory&)>;
  void Enqueue(Task task);
  void Run(std::string conninfo, PgTimeouts timeouts);

  PostToSession post_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Task> tasks_;
  std::thread thread_;
};

std::unique_ptr<HistoryServer> OpenServerLink(const std::string& conninfo, PostToSession post);

}  // namespace brimtal
