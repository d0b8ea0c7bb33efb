/*
 * Runs a PostgresHistory on one worker thread and hands results back through the post callback.
 * Send, Read and Check wrap their work in tasks that the worker takes from a mutex-guarded queue,
 * oldest first. The queue, callback and stop flag live in a shared block that the worker co-owns,
 * so they outlast the link if the thread has to be detached.
 */
#include "server_link.h"

#include <chrono>

#include "postgres_history.h"

namespace brimtal {

ServerLink::ServerLink(std::string conninfo, PostToSession post, PgTimeouts timeouts)
    : shared_(std::make_shared<Shared>()) {
  // Set before the thread starts, because the worker reads it without the lock.
  shared_->post = std::move(post);
  thread_ = std::thread(&ServerLink::Run, shared_, std::move(conninfo), timeouts);
}

ServerLink::~ServerLink() {
  std::unique_lock lock(shared_->mutex);
  shared_->stop = true;
  shared_->wake.notify_all();
  // Every wait of the thread's looks at the stop flag ten times a second.
  if (shared_->wake.wait_for(lock, std::chrono::seconds(1), [&] { return shared_->finished; })) {
    lock.unlock();
    thread_.join();
  } else {
    lock.unlock();
    // Destroying a thread still joinable would end the program.
    thread_.detach();
  }
}

void ServerLink::Enqueue(Task task) {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->tasks.push_back(std::move(task));
  }
  shared_->wake.notify_all();
}

void ServerLink::Run(const std::shared_ptr<Shared>& shared, std::string conninfo,
                     PgTimeouts timeouts) {
  {
    // This scope closes the connection before finished is set, so the destructor's join has almost
    // nothing left to wait for.
    PostgresHistory server(std::move(conninfo), timeouts, &shared->stop);
    for (;;) {
      Task task;
      {
        std::unique_lock lock(shared->mutex);
        shared->wake.wait(lock, [&] { return shared->stop.load() || !shared->tasks.empty(); });
        // Stop wins over waiting work: tasks still queued are dropped unrun.
        if (shared->stop) break;
        task = std::move(shared->tasks.front());
        shared->tasks.pop_front();
      }
      task(server);
    }
  }
  std::lock_guard lock(shared->mutex);
  shared->finished = true;
  shared->wake.notify_all();
}

void ServerLink::Send(std::vector<GrindRecord> grinds, SendDone done) {
  // A plain pointer, since a shared one inside Shared's own queue would keep Shared alive in a
  // cycle.
  Enqueue([shared = shared_.get(), grinds = std::move(grinds),
           done = std::move(done)](PostgresHistory& server) {
    std::vector<std::string> sent;
    HistoryResult result;
    for (const GrindRecord& grind : grinds) {
      result = server.Record(grind);
      // Of three grinds whose second fails, sent holds the first alone, and done gets it with the
      // second's failure.
      if (!result.ok() || shared->stop) break;
      sent.push_back(grind.uuid);
    }
    if (shared->stop) return;
    shared->post(
        [done, sent = std::move(sent), result]() mutable { done(std::move(sent), result); });
  });
}

void ServerLink::Read(Query query, std::function<void(HistoryResult)> done) {
  Enqueue([shared = shared_.get(), query = std::move(query),
           done = std::move(done)](PostgresHistory& server) {
    HistoryResult result = server.Open();
    if (result.ok()) result = query(server);
    if (shared->stop) return;
    shared->post([done, result] { done(result); });
  });
}

void ServerLink::Check(std::function<void(HistoryResult, ServerFacts)> done) {
  Enqueue([shared = shared_.get(), done = std::move(done)](PostgresHistory& server) {
    const HistoryResult result = server.Open();
    ServerFacts facts = result.ok() ? server.Facts() : ServerFacts{};
    if (shared->stop) return;
    shared->post([done, result, facts = std::move(facts)] { done(result, facts); });
  });
}

std::unique_ptr<HistoryServer> OpenServerLink(const std::string& conninfo, PostToSession post) {
  if (HistoryResult checked = CheckConnectionString(conninfo); !checked.ok()) {
    return nullptr;
  }
  return std::make_unique<ServerLink>(conninfo, std::move(post));
}

}  // namespace brimtal
