/*
 * Reads rolls and grinds through ServerSync and holds the answers for the history window. Each
 * read runs in two steps: the first fills a holder of its own from the store, the second moves it
 * into the members if the read succeeded and its number is still the newest of its kind. LifeLines
 * and Chart then word what is held without another read. The second steps refer to this object, so
 * it must outlive the answers still on their way.
 */
#include "history_browser.h"

#include <memory>

#include "program_language.h"
#include "roll_life_view.h"

namespace brimtal {

HistoryBrowser::HistoryBrowser(ServerSync& server, const ProgramSettings& settings,
                               const ShopPreferences& shop)
    : server_(server), settings_(settings), shop_(shop) {}

void HistoryBrowser::Read(const std::string& rollId, std::int64_t now, ServerSync::ReadDone done) {
  // An empty ID starts no read and done is not told, so a caller must not wait for it.
  if (rollId.empty()) return;
  // With roll A read as 1 and roll B as 2, A's late answer finds reads_ at 2 and is not kept.
  const int read = ++reads_;
  struct Roll {
    std::vector<GrindSummary> grinds;
    std::optional<double> scrap;
  };
  // Shared, because both steps need it after this method has returned.
  auto roll = std::make_shared<Roll>();
  server_.Read(
      [roll, rollId](HistoryStore& store) {
        // The scrap diameter is asked for only once the grinds are there; otherwise the first
        // failure is the answer.
        HistoryResult result = store.RollGrinds(rollId, kRollGrindsShown, roll->grinds);
        return result.ok() ? store.ScrapDiameter(rollId, roll->scrap) : result;
      },
      [this, read, roll, rollId, now, done = std::move(done)](HistoryResult result,
                                                              bool fromServer) {
        // A later choice's answer is the one shown; this one is only said.
        if (read == reads_ && result.ok()) {
          // ID, grinds, scrap diameter and life change together, so they always belong to one
          // roll. The life is worked out from grinds_, as roll->grinds has been moved from by
          // then.
          rollId_ = rollId;
          grinds_ = std::move(roll->grinds);
          scrap_ = roll->scrap;
          life_ = RollLifeOf(RollGrindsOf(grinds_), scrap_, now);
        }
        if (done) done(std::move(result), fromServer);
      });
}

void HistoryBrowser::SetScrapDiameter(std::optional<double> mm, std::int64_t now,
                                      ServerSync::ReadDone done) {
  if (rollId_.empty()) return;
  // The ID is copied, so the write and the read after it concern the same roll even if another is
  // chosen meanwhile.
  server_.Read(
      [id = rollId_, mm](HistoryStore& store) { return store.SetScrapDiameter(id, mm); },
      [this, id = rollId_, now, done = std::move(done)](HistoryResult result, bool fromServer) {
        if (!result.ok()) {
          if (done) done(std::move(result), fromServer);
          return;
        }
        // done is handed on and told by Read once the new values are in, not here as well.
        Read(id, now, done);
      });
}

namespace {

// A read of one kind: its answer is kept only while it is the latest of that kind.
template <typename Value, typename Query>
void ReadInto(ServerSync& server, int& reads, Value& kept, Query query, ServerSync::ReadDone done) {
  // reads and kept are the browser's own members, captured by reference; the counter passed must
  // be the one that belongs to kept.
  const int read = ++reads;
  auto value = std::make_shared<Value>();
  server.Read(
      [value, query](HistoryStore& store) { return query(store, *value); },
      [&reads, &kept, read, value, done = std::move(done)](HistoryResult result, bool fromServer) {
        if (read == reads && result.ok()) kept = std::move(*value);
        if (done) done(std::move(result), fromServer);
      });
}

}  // namespace

void HistoryBrowser::FindRolls(const std::string& prefix, ServerSync::ReadDone done) {
  ReadInto(
      server_, searches_, rollsFound_,
      [prefix](HistoryStore& store, std::vector<RollInfo>& out) {
        return store.FindRolls(prefix, kRollsFound, out);
      },
      std::move(done));
}

void HistoryBrowser::ReadLastGrinds(bool outOfToleranceOnly, ServerSync::ReadDone done) {
  ReadInto(
      server_, lastReads_, lastGrinds_,
      [outOfToleranceOnly](HistoryStore& store, std::vector<GrindSummary>& out) {
        return store.LastGrinds(kLastGrindsShown, outOfToleranceOnly, out);
      },
      std::move(done));
}

void HistoryBrowser::OpenGrind(const std::string& uuid, ServerSync::ReadDone done) {
  ReadInto(
      server_, opens_, opened_,
      [uuid](HistoryStore& store, std::optional<GrindRecord>& out) {
        // LoadGrind needs a record to fill. This one is in the holder, so a failed load leaves the
        // grind opened before untouched.
        out.emplace();
        return store.LoadGrind(uuid, *out);
      },
      std::move(done));
}

void HistoryBrowser::LoadListed(ServerSync::ReadDone done) {
  std::vector<std::string> uuids;
  // The list runs newest first, so walking it backwards gives the oldest first. The IDs are copied
  // now, and a list that changes later does not alter this load.
  for (auto g = Listed().rbegin(); g != Listed().rend(); ++g) uuids.push_back(g->uuid);
  ReadInto(
      server_, loads_, loaded_,
      [uuids](HistoryStore& store, std::vector<GrindRecord>& out) {
        return store.LoadGrinds(uuids, out);
      },
      std::move(done));
}

void HistoryBrowser::Clear() {
  // Answers still on their way are no longer wanted.
  ++reads_;
  // Counted up, not set back to 0: a number used again could match an old answer and bring it back
  // into the cleared window.
  ++searches_;
  ++lastReads_;
  ++opens_;
  ++loads_;
  rollId_.clear();
  grinds_.clear();
  scrap_.reset();
  life_ = {};
  rollsFound_.clear();
  lastGrinds_.clear();
  opened_.reset();
  loaded_.clear();
}

std::vector<std::string> HistoryBrowser::LifeLines() const {
  return RollLifeLines(life_, ProgramLanguage(settings_), shop_.Units());
}

HistoryChart HistoryBrowser::Chart() const {
  HistoryChart chart = MakeHistoryChart(grinds_, scrap_, ProgramLanguage(settings_), shop_.Units());
  // The forecast is drawn onto the finished chart from life_, so it stands as of the time given to
  // the last kept read.
  AddRollForecast(chart, life_, ProgramLanguage(settings_));
  return chart;
}

}  // namespace brimtal
