#pragma once
// The shop's list of rolls: read where the session reads the history (the shop's server, or
// this PC), kept, and worded for the months a new roll takes to come and in the session's
// language without reading again.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "history/history_store.h"
#include "program_settings.h"
#include "rolls_view.h"
#include "server_sync.h"
#include "shop_preferences.h"

namespace brimtal {

class RollsOverview {
 public:
  // shop: the units its diameters are shown in.
  RollsOverview(ServerSync& server, const ProgramSettings& settings, const ShopPreferences& shop);

  // Reads every roll as it stands at now; changed() is told when they are there.
  void Read(std::int64_t now);
  void OnChanged(std::function<void()> changed) { changed_ = std::move(changed); }
  // Which rolls are due: those at scrap within this many months.
  void SetDueMonths(int months);
  int dueMonths() const { return dueMonths_; }
  // The words anew in the session's language.
  void Reword();

  bool answered() const { return rolls_ != nullptr; }
  const HistoryResult& result() const { return result_; }
  bool fromServer() const { return fromServer_; }
  const RollsView& view() const { return view_; }

 private:
  ServerSync& server_;
  const ProgramSettings& settings_;
  const ShopPreferences& shop_;
  std::function<void()> changed_;
  int reads_ = 0;
  std::shared_ptr<const std::vector<RollDiameters>> rolls_;
  std::int64_t now_ = 0;
  HistoryResult result_;
  bool fromServer_ = false;
  int dueMonths_ = kDefaultDueMonths;
  RollsView view_;
};

}  // namespace brimtal
