#pragma once
// What every history store must answer for the shop's list of rolls, checked the same way
// on the PC's SQLite file and on the shop's server: every roll once, in ID order, with its
// scrap diameter, its newest grinds' diameters (no more than the forecast reads) and how
// many of its grinds lie in the pace's days; a roll with a scrap diameter and no grind too.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "history/history_store.h"
#include "sample_grinds.h"

namespace brimtal::testing {

// rollKeeper may set a roll's scrap diameter; on the server a grinder's account may not.
inline void CheckAllRolls(HistoryStore& store, HistoryStore& rollKeeper) {
  constexpr std::int64_t kDay = 86400, kNow = 1'800'000'000;
  // W-2: eight grinds, 20 days apart, the newest 10 days ago; W-1: one grind a year ago.
  for (int i = 0; i < 8; ++i) {
    GrindRecord r = FullRecord("W-2", kNow - (10 + 20 * i) * kDay, Verdict::kWithin);
    r.diameterBefore = 700.0 + 0.5 * i + 0.4;
    r.diameterAfter = 700.0 + 0.5 * i;
    ASSERT_TRUE(store.Record(r).ok());
  }
  // and one more of W-2's long before: neither kept nor recent.
  GrindRecord older = FullRecord("W-2", kNow - 400 * kDay, Verdict::kWithin);
  older.diameterBefore = 720.4;
  older.diameterAfter = 720.0;
  ASSERT_TRUE(store.Record(older).ok());
  GrindRecord old = FullRecord("W-1", kNow - 365 * kDay, Verdict::kWithin);
  old.diameterAfter.reset();
  ASSERT_TRUE(store.Record(old).ok());
  // W-3: one grind yesterday and one stamped tomorrow by a PC whose clock ran ahead: both
  // are the roll's diameters, only yesterday's is of the pace's days.
  for (const std::int64_t time : {kNow - kDay, kNow + kDay}) {
    ASSERT_TRUE(store.Record(FullRecord("W-3", time, Verdict::kWithin)).ok());
  }
  ASSERT_TRUE(rollKeeper.SetScrapDiameter("W-2", 690.0).ok());
  ASSERT_TRUE(rollKeeper.SetScrapDiameter("W-0", 500.0).ok());  // no grind yet

  std::vector<RollDiameters> rolls;
  ASSERT_TRUE(store.AllRolls(kNow, rolls).ok());
  ASSERT_EQ(rolls.size(), 4u);
  EXPECT_EQ(rolls[3].rollId, "W-3");
  EXPECT_EQ(rolls[3].lastGrinds.size(), 2u);
  EXPECT_EQ(rolls[3].recentGrinds, 1u);
  EXPECT_EQ(rolls[0].rollId, "W-0");
  EXPECT_EQ(rolls[0].scrapDiameter, 500.0);
  EXPECT_TRUE(rolls[0].lastGrinds.empty());
  EXPECT_EQ(rolls[1].rollId, "W-1");
  EXPECT_FALSE(rolls[1].scrapDiameter);
  ASSERT_EQ(rolls[1].lastGrinds.size(), 1u);
  EXPECT_FALSE(rolls[1].lastGrinds[0].diameterAfter);
  EXPECT_EQ(rolls[1].recentGrinds, 0u);
  const RollDiameters& w2 = rolls[2];
  EXPECT_EQ(w2.scrapDiameter, 690.0);
  // The newest six of eight, whatever their order: 10, 30, ..., 110 days ago.
  ASSERT_EQ(w2.lastGrinds.size(), kLifeGrinds);
  std::vector<std::int64_t> times;
  for (const RollGrind& g : w2.lastGrinds) times.push_back(g.time);
  std::sort(times.begin(), times.end());
  EXPECT_EQ(times.front(), kNow - 110 * kDay);
  EXPECT_EQ(times.back(), kNow - 10 * kDay);
  for (const RollGrind& g : w2.lastGrinds) {
    ASSERT_TRUE(g.diameterAfter && g.diameterBefore);
    EXPECT_EQ(*g.diameterBefore, *g.diameterAfter + 0.4);
  }
  // Within 180 days: all eight, 10 to 150 days ago.
  EXPECT_EQ(w2.recentGrinds, 8u);
  const RollLife life = RollLifeOf(w2.lastGrinds, w2.scrapDiameter, kNow, w2.recentGrinds);
  EXPECT_NEAR(*life.fallPerGrind, 0.5, 1e-9);
  EXPECT_EQ(life.grindsLeft, 20);  // (700 - 690) / 0.5
}

}  // namespace brimtal::testing
