#pragma once
// The roll chosen in the history window: its grinds and scrap diameter, read where the
// session reads the history (the shop's server, or this PC) and kept, and its life and
// chart worded in the session's language without reading again.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "history/grind_summary.h"
#include "history/roll_life.h"
#include "history_chart.h"
#include "server_sync.h"
#include "settings/settings_record.h"

namespace brimtal {

class RollBrowser {
 public:
  RollBrowser(ServerSync& server, const TSettingsRecord& settings);

  // Reads the roll's newest grinds and its scrap diameter as they stand at now (UTC
  // seconds); they are kept, and done is told, when they are there. A failed read keeps
  // the roll shown before.
  void Read(const std::string& rollId, std::int64_t now, ServerSync::ReadDone done);
  // Sets the chosen roll's scrap diameter (nothing: none), then reads the roll again.
  void SetScrapDiameter(std::optional<double> mm, std::int64_t now, ServerSync::ReadDone done);

  // No roll chosen: a window opened anew starts from none.
  void Clear();
  bool chosen() const { return !rollId_.empty(); }
  const std::string& rollId() const { return rollId_; }
  const std::vector<GrindSummary>& grinds() const { return grinds_; }  // newest first
  const std::optional<double>& scrapDiameter() const { return scrap_; }
  const RollLife& life() const { return life_; }
  // In the session's language, now: no read.
  std::vector<std::string> LifeLines() const;  // Windows-1250
  HistoryChart Chart() const;

 private:
  ServerSync& server_;
  const TSettingsRecord& settings_;
  int reads_ = 0;
  std::string rollId_;
  std::vector<GrindSummary> grinds_;
  std::optional<double> scrap_;
  RollLife life_;
};

// How many of a roll's grinds the window lists and charts.
inline constexpr std::size_t kRollGrindsShown = 200;

}  // namespace brimtal
