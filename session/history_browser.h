#pragma once
// What the history window browses: the rolls found by a search, the roll chosen with its
// grinds and scrap diameter, the last grinds of all rolls, a grind opened and the grinds
// loaded for an export. Each is read where the session reads the history (the shop's
// server, or this PC) and kept, and worded in the session's language without reading
// again. Each read tells done when it is there; a failed one keeps what was there before,
// and an answer overtaken by a later read of its kind is not kept.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "history/grind_record.h"
#include "history/grind_summary.h"
#include "history/history_store.h"
#include "history/roll_life.h"
#include "history_chart.h"
#include "program_settings.h"
#include "server_sync.h"
#include "shop_preferences.h"

namespace brimtal {

class HistoryBrowser {
 public:
  // shop: its units are those of the roll's life and chart.
  HistoryBrowser(ServerSync& server, const ProgramSettings& settings, const ShopPreferences& shop);

  // Reads the roll's newest grinds and its scrap diameter as they stand at now (UTC
  // seconds); they are kept, and done is told, when they are there. A failed read keeps
  // the roll shown before.
  void Read(const std::string& rollId, std::int64_t now, ServerSync::ReadDone done);
  // Sets the chosen roll's scrap diameter (nothing: none), then reads the roll again.
  void SetScrapDiameter(std::optional<double> mm, std::int64_t now, ServerSync::ReadDone done);

  // The rolls whose ID begins with prefix, the first kRollsFound of them.
  void FindRolls(const std::string& prefix, ServerSync::ReadDone done);
  const std::vector<RollInfo>& rollsFound() const { return rollsFound_; }
  // The newest grinds of all rolls, or only those out of tolerance.
  void ReadLastGrinds(bool outOfToleranceOnly, ServerSync::ReadDone done);
  const std::vector<GrindSummary>& lastGrinds() const { return lastGrinds_; }
  // One grind whole, to show its readings and write its PDF.
  void OpenGrind(const std::string& uuid, ServerSync::ReadDone done);
  const std::optional<GrindRecord>& opened() const { return opened_; }
  // What the window lists: the chosen roll's grinds, or the last grinds of all rolls.
  const std::vector<GrindSummary>& Listed() const { return chosen() ? grinds_ : lastGrinds_; }
  // The listed grinds whole, oldest first (a characteristic's values follow one another in
  // time), for an export.
  void LoadListed(ServerSync::ReadDone done);
  const std::vector<GrindRecord>& loaded() const { return loaded_; }

  // Nothing browsed: a window opened anew starts from nothing.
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
  const ProgramSettings& settings_;
  const ShopPreferences& shop_;
  int reads_ = 0, searches_ = 0, lastReads_ = 0, opens_ = 0, loads_ = 0;
  std::vector<RollInfo> rollsFound_;
  std::vector<GrindSummary> lastGrinds_;
  std::optional<GrindRecord> opened_;
  std::vector<GrindRecord> loaded_;
  std::string rollId_;
  std::vector<GrindSummary> grinds_;
  std::optional<double> scrap_;
  RollLife life_;
};

// How many of a roll's grinds the window lists and charts, how many rolls a search finds,
// and how many of the last grinds are listed.
inline constexpr std::size_t kRollGrindsShown = 200, kRollsFound = 50, kLastGrindsShown = 100;

}  // namespace brimtal
