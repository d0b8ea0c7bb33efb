/*
 * Keeps the last list of rolls that was read successfully, together with the time it was read for.
 * A new number of due months or another language then goes through Reword() alone, which rebuilds
 * the view from that list and tells the listener.
 */
#include "rolls_overview.h"

#include <algorithm>

#include "program_language.h"

namespace brimtal {

RollsOverview::RollsOverview(ServerSync& server, const ProgramSettings& settings,
                             const ShopPreferences& shop)
    : server_(server), settings_(settings), shop_(shop) {}

void RollsOverview::Read(std::int64_t now) {
  const int read = ++reads_;
  auto rolls = std::make_shared<std::vector<RollDiameters>>();
  server_.Read([now, rolls](HistoryStore& store) { return store.AllRolls(now, *rolls); },
               [this, read, rolls, now](HistoryResult result, bool fromServer) {
                 if (read != reads_) return;  // a newer read is on its way
                 result_ = std::move(result);
                 fromServer_ = fromServer;
                 // A failed read keeps the earlier list and its time together; result_ and
                 // fromServer_ still describe the failure.
                 if (result_.ok()) {
                   rolls_ = rolls;
                   now_ = now;
                 }
                 Reword();
               });
}

void RollsOverview::SetDueMonths(int months) {
  // 0 becomes 1 and 500 becomes 120 before the comparison.
  months = std::clamp(months, 1, 120);
  if (months == dueMonths_) return;
  dueMonths_ = months;
  Reword();
}

void RollsOverview::Reword() {
  if (rolls_)
    view_ = MakeRollsView(*rolls_, now_, dueMonths_, ProgramLanguage(settings_), shop_.Units());
  if (changed_) changed_();
}

}  // namespace brimtal
