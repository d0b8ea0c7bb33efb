/*
 * Sends the PC's unsent grinds to the server in batches and runs history queries there, falling
 * back to the PC's own store. Use() has to come before Connect(), which opens nothing without an
 * opener. SendWaiting() loads one batch, and Sent() marks what was confirmed and starts the next,
 * with sending_ keeping it to one batch at a time. The server's answers pass through WhileAlive,
 * which drops them once this object is gone.
 */
#include "server_sync.h"

namespace brimtal {
namespace {

// Enough for one transaction each without holding a send for long.
constexpr std::size_t kBatch = 50;

}  // namespace

// Any other problem counts as the server's own answer, which Read() hands on instead of asking the
// PC.
bool ServerIsAway(HistoryProblem problem) {
  switch (problem) {
    case HistoryProblem::kUnreachable:
    case HistoryProblem::kLoginRefused:
    case HistoryProblem::kSchemaMissing:
    case HistoryProblem::kNewerSchema:
    case HistoryProblem::kBadServerSetting:
    case HistoryProblem::kUntrusted:
      return true;
    default:
      return false;
  }
}

ServerSync::ServerSync(std::function<LocalHistory*()> local)
    : local_(std::move(local)), alive_(std::make_shared<ServerSync*>(this)) {}

ServerSync::~ServerSync() {
  alive_.reset();
}

template <typename F>
auto ServerSync::WhileAlive(F f) {
  // The lock guards the token, not the object, so answers have to run on the thread that destroys
  // this object.
  return [weak = std::weak_ptr<ServerSync*>(alive_), f = std::move(f)](auto&&... args) {
    if (weak.lock()) f(std::forward<decltype(args)>(args)...);
  };
}

void ServerSync::Use(HistoryServerOpener open, PostToSession post, std::function<void()> changed,
                     std::function<void()> checked) {
  open_ = std::move(open);
  post_ = std::move(post);
  changed_ = std::move(changed);
  checked_ = std::move(checked);
}

HistoryResult ServerSync::Connect(const std::string& conninfo) {
  sender_.reset();
  reader_.reset();
  sending_ = false;
  lastProblem_ = {};
  setup_ = {};
  conninfo_.clear();
  // Raised before the early return, so that switching to no server also outdates a check still
  // under way.
  ++connection_;
  if (conninfo.empty() || !open_) return {};
  sender_ = open_(conninfo, post_);
  reader_ = open_(conninfo, post_);
  if (!sender_ || !reader_) {
    sender_.reset();
    reader_.reset();
    return {HistoryProblem::kBadServerSetting, "not a usable connection string"};
  }
  conninfo_ = conninfo;
  // On the sending connection, so that the first send finds the schema made.
  sender_->Check(WhileAlive([this, connection = connection_](HistoryResult result, ServerFacts) {
    if (connection != connection_) return;
    setup_ = std::move(result);
    if (checked_) checked_();
  }));
  return {};
}

void ServerSync::Count() {
  LocalHistory* local = local_ ? local_() : nullptr;
  std::size_t count = 0;
  // A count that fails leaves the last known figure standing.
  if (local != nullptr && local->CountUnsent(count).ok()) waiting_ = count;
}

void ServerSync::SendWaiting() {
  if (!sender_ || sending_) return;
  LocalHistory* local = local_ ? local_() : nullptr;
  if (local == nullptr) return;
  std::vector<std::string> uuids;
  if (!local->UnsentGrinds(kBatch, uuids).ok()) return;
  std::vector<GrindRecord> grinds;
  for (const std::string& uuid : uuids) {
    GrindRecord grind;
    if (local->LoadGrind(uuid, grind).ok()) grinds.push_back(std::move(grind));
  }
  Count();
  if (grinds.empty()) return;
  sending_ = true;
  // Judged by the grinds listed, not by those that loaded: 50 listed with 48 loaded still means
  // that more may wait.
  const bool full = uuids.size() == kBatch;
  sender_->Send(std::move(grinds),
                WhileAlive([this, full](std::vector<std::string> sent, HistoryResult result) {
                  Sent(sent, result, full);
                }));
}

void ServerSync::Sent(const std::vector<std::string>& sent, const HistoryResult& result,
                      bool full) {
  // Cleared first, because SendWaiting() returns at once while it is set, and it is called again
  // below.
  sending_ = false;
  if (LocalHistory* local = local_ ? local_() : nullptr) {
    // Confirmed grinds are marked even when the batch ended in a problem, so only the rest is sent
    // again.
    for (const std::string& uuid : sent) local->MarkSent(uuid);
  }
  lastProblem_ = result;
  Count();
  if (changed_) changed_();
  // More waited than one batch: go on while the server takes them.
  if (result.ok() && full) SendWaiting();
}

void ServerSync::Read(HistoryServer::Query query, ReadDone done) {
  const auto locally = [this, query, done] {
    LocalHistory* local = local_ ? local_() : nullptr;
    done(local != nullptr ? query(*local) : HistoryResult{HistoryProblem::kCannotOpen, {}}, false);
  };
  // Without a server, done runs before Read() returns.
  if (!reader_) return locally();
  reader_->Read(query, WhileAlive([locally, done](HistoryResult result) {
                  // The same query now runs a second time, on the PC's store, so it must bear
                  // being repeated.
                  if (ServerIsAway(result.problem)) return locally();
                  done(result, true);
                }));
}

void ServerSync::Test(const std::string& conninfo,
                      std::function<void(HistoryResult, ServerFacts)> done) {
  // A new test replaces the connection of the one before; the sender and reader in use are not
  // touched.
  tester_ = open_ ? open_(conninfo, post_) : nullptr;
  if (!tester_) {
    done({HistoryProblem::kBadServerSetting, "not a usable connection string"}, {});
    return;
  }
  tester_->Check(WhileAlive(std::move(done)));
}

}  // namespace brimtal
