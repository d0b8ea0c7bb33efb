/*
 * Keeps one roll's grinds, scrap diameter and derived life together, replacing them as a set when
 * a read succeeds. LifeLines and Chart work from that kept set, so they need no store. Setting a
 * scrap diameter goes through the store and then reads again, so what is shown is what was kept.
 */
#include "roll_browser.h"

#include <memory>

#include "roll_life_view.h"

namespace brimtal {

RollBrowser::RollBrowser(ServerSync& server, const TSettingsRecord& settings)
    : server_(server), settings_(settings) {}

void RollBrowser::Read(const std::string& rollId, std::int64_t now, ServerSync::ReadDone done) {
  if (rollId.empty()) return;
  const int read = ++reads_;
  struct Roll {
    std::vector<GrindSummary> grinds;
    std::optional<double> scrap;
  };
  // Both callbacks share this: the first fills it from the store, the second moves it into the
  // members, which stay untouched until the whole answer is there.
  auto roll = std::make_shared<Roll>();
  server_.Read(
      [roll, rollId](HistoryStore& store) {
        HistoryResult result = store.RollGrinds(rollId, kRollGrindsShown, roll->grinds);
        return result.ok() ? store.ScrapDiameter(rollId, roll->scrap) : result;
      },
      [this, read, roll, rollId, now, done = std::move(done)](HistoryResult result,
                                                              bool fromServer) {
        // A later choice's answer is the one shown; this one is only said.
        if (read == reads_ && result.ok()) {
          rollId_ = rollId;
          grinds_ = std::move(roll->grinds);
          scrap_ = roll->scrap;
          life_ = RollLifeOf(RollGrindsOf(grinds_), scrap_, now);
        }
        if (done) done(std::move(result), fromServer);
      });
}

void RollBrowser::SetScrapDiameter(std::optional<double> mm, std::int64_t now,
                                   ServerSync::ReadDone done) {
  if (rollId_.empty()) return;
  server_.Read(
      [id = rollId_, mm](HistoryStore& store) { return store.SetScrapDiameter(id, mm); },
      [this, id = rollId_, now, done = std::move(done)](HistoryResult result, bool fromServer) {
        if (!result.ok()) {
          if (done) done(std::move(result), fromServer);
          return;
        }
        // done is passed on and told once, by the read that follows a successful write.
        Read(id, now, done);
      });
}

void RollBrowser::Clear() {
  ++reads_;  // an answer still on its way is no longer wanted
  rollId_.clear();
  grinds_.clear();
  scrap_.reset();
  life_ = {};
}

std::vector<std::string> RollBrowser::LifeLines() const {
  return RollLifeLines(life_, settings_.Language);
}

HistoryChart RollBrowser::Chart() const {
  HistoryChart chart = MakeHistoryChart(grinds_, scrap_, settings_.Language);
  AddRollForecast(chart, life_, settings_.Language);
  return chart;
}

}  // namespace brimtal
