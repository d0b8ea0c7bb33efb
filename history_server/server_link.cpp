#include "server_link.h"

#include "postgres_history.h"

namespace brimtal {

ServerLink::ServerLink(std::string conninfo, PostToSession post, PgTimeouts timeouts)
    : post_(std::move(post)) {
  thread_ = std::thread([this, conninfo = std::move(conninfo), timeouts]() mutable {
    Run(std::move(conninfo), timeouts);
  });
}

ServerLink::~ServerLink() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void ServerLink::Enqueue(Task task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  wake_.notify_one();
}

void ServerLink::Run(std::string conninfo, PgTimeouts timeouts) {
  PostgresHistory server(std::move(conninfo), timeouts, &stop_);
  for (;;) {
    Task task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stop_.load() || !tasks_.empty(); });
      if (stop_) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    task(server);
  }
}

void ServerLink::Send(std::vector<GrindRecord> grinds, SendDone done) {
  Enqueue([this, grinds = std::move(grinds), done = std::move(done)](PostgresHistory& server) {
    std::vector<std::string> sent;
    HistoryResult result;
    for (const GrindRecord& grind : grinds) {
      result = server.Record(grind);
      if (!result.ok() || stop_) break;
      sent.push_back(grind.uuid);
    }
    if (stop_) return;
    post_([done, sent = std::move(sent), result]() mutable { done(std::move(sent), result); });
  });
}

void ServerLink::Read(Query query, std::function<void(HistoryResult)> done) {
  Enqueue([this, query = std::move(query), done = std::move(done)](PostgresHistory& server) {
    HistoryResult result = server.Open();
    if (result.ok()) result = query(server);
    if (stop_) return;
    post_([done, result] { done(result); });
  });
}

void ServerLink::Check(std::function<void(HistoryResult, std::string)> done) {
  Enqueue([this, done = std::move(done)](PostgresHistory& server) {
    const HistoryResult result = server.Open();
    std::string described = result.ok() ? server.Describe() : std::string();
    if (stop_) return;
    post_([done, result, described = std::move(described)] { done(result, described); });
  });
}

std::unique_ptr<HistoryServer> OpenServerLink(const std::string& conninfo, PostToSession post) {
  if (HistoryResult checked = CheckConnectionString(conninfo); !checked.ok()) {
    return nullptr;
  }
  return std::make_unique<ServerLink>(conninfo, std::move(post));
}

}  // namespace brimtal
