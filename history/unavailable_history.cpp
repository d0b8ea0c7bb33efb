/*
 * Implements both history interfaces without any storage or connection behind them. Each object
 * builds one failure when it is made and answers from it: the local history by returning it, the
 * server by posting a task that passes it to the caller's callback.
 */
#include "unavailable_history.h"

#include <utility>

namespace brimtal {
namespace {

// Output arguments are left as the caller had them, so a count or list means nothing until the
// result has been checked. LoadGrinds is inherited: its loop meets the failure at the first UUID
// and leaves the list empty.
class UnavailableLocal final : public LocalHistory {
 public:
  // The reason becomes the result's detail, beside a problem code the window can put into words.
  explicit UnavailableLocal(std::string why)
      : failure_{HistoryProblem::kLibraryMissing, std::move(why)} {}

  HistoryResult Record(const GrindRecord&) override { return failure_; }
  HistoryResult FindRolls(std::string_view, std::size_t, std::vector<RollInfo>&) override {
    return failure_;
  }
  HistoryResult RollGrinds(std::string_view, std::size_t, std::vector<GrindSummary>&) override {
    return failure_;
  }
  HistoryResult LastGrinds(std::size_t, bool, std::vector<GrindSummary>&) override {
    return failure_;
  }
  HistoryResult LoadGrind(std::string_view, GrindRecord&) override { return failure_; }
  HistoryResult SetScrapDiameter(std::string_view, std::optional<double>) override {
    return failure_;
  }
  HistoryResult ScrapDiameter(std::string_view, std::optional<double>&) override {
    return failure_;
  }
  HistoryResult CapabilityGrinds(const CapabilityQuery&, CapabilitySample&) override {
    return failure_;
  }
  HistoryResult Grinders(std::vector<std::string>&) override { return failure_; }
  HistoryResult AllRolls(std::int64_t, std::vector<RollDiameters>&) override { return failure_; }
  HistoryResult UnsentGrinds(std::size_t, std::vector<std::string>&) override { return failure_; }
  HistoryResult CountUnsent(std::size_t&) override { return failure_; }
  HistoryResult MarkSent(std::string_view) override { return failure_; }
  HistoryResult RecordOwingFile(const GrindRecord&, const OwedFile&) override { return failure_; }
  HistoryResult OwedFiles(std::size_t, std::vector<OwedFile>&) override { return failure_; }
  HistoryResult CountOwedFiles(std::size_t&) override { return failure_; }
  HistoryResult MarkFileWritten(std::string_view) override { return failure_; }
  HistoryResult RecordCorrection(const CorrectionKept&) override { return failure_; }
  HistoryResult FollowCorrection(const GrindRecord&, std::string_view, double) override {
    return failure_;
  }
  HistoryResult CorrectionEffects(std::vector<CorrectionEffect>&) override { return failure_; }
  HistoryResult CopyInto(const std::string&) override { return failure_; }

 private:
  HistoryResult failure_;
};

// Callbacks are not run directly but handed to post, which must hold a callable function, since
// calling an empty one throws.
class UnavailableServer final : public HistoryServer {
 public:
  UnavailableServer(std::string why, PostToSession post)
      : failure_{HistoryProblem::kLibraryMissing, std::move(why)}, post_(std::move(post)) {}

  void Send(std::vector<GrindRecord>, SendDone done) override {
    // The task holds its own copies of the callback and the failure, not a pointer to this object,
    // so it may still run after the server is gone. The empty list tells the caller that none of
    // its grinds were stored.
    post_([done = std::move(done), failure = failure_] { done({}, failure); });
  }
  // The query is dropped without being run, as there is no store to give it; only done hears of
  // it.
  void Read(Query, std::function<void(HistoryResult)> done) override {
    post_([done = std::move(done), failure = failure_] { done(failure); });
  }
  void Check(std::function<void(HistoryResult, ServerFacts)> done) override {
    // The facts are bare defaults, with schema 0 and an unencrypted line, and describe no server;
    // the failure beside them says so.
    post_([done = std::move(done), failure = failure_] { done(failure, {}); });
  }

 private:
  HistoryResult failure_;
  PostToSession post_;
};

}  // namespace

std::unique_ptr<LocalHistory> UnavailableLocalHistory(std::string why) {
  return std::make_unique<UnavailableLocal>(std::move(why));
}

std::unique_ptr<HistoryServer> UnavailableHistoryServer(std::string why, PostToSession post) {
  return std::make_unique<UnavailableServer>(std::move(why), std::move(post));
}

}  // namespace brimtal
