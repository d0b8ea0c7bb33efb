#pragma once
// What every history store must answer for an export, checked the same way on the PC's
// SQLite file and on the shop's server: the grinds whole and in the order asked, each with
// its roll's scrap diameter, and nothing at all where one of them is missing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "history/history_store.h"
#include "sample_grinds.h"
#include "session/qdas_export.h"

namespace brimtal::testing {

// rollKeeper may set a roll's scrap diameter; on the server a grinder's account may not.
inline void CheckExportReads(HistoryStore& store, HistoryStore& rollKeeper) {
  std::vector<GrindRecord> recorded;
  for (int i = 0; i < 3; ++i) {
    recorded.push_back(FullRecord(i == 1 ? "R-2" : "R-1", 100 + i, Verdict::kWithin));
    ASSERT_TRUE(store.Record(recorded.back()).ok());
  }
  // A roll's scrap diameter set meanwhile changes no grind.
  ASSERT_TRUE(rollKeeper.SetScrapDiameter("R-1", 580.0).ok());
  // Asked newest first: given back in that order, readings and protocol whole.
  std::vector<GrindRecord> grinds;
  ASSERT_TRUE(
      store.LoadGrinds({recorded[2].uuid, recorded[1].uuid, recorded[0].uuid}, grinds).ok());
  ASSERT_EQ(grinds.size(), 3u);
  EXPECT_EQ(grinds[0], recorded[2]);
  EXPECT_EQ(grinds[1], recorded[1]);
  EXPECT_EQ(grinds[2], recorded[0]);
  // One that is not there: said, and no half of the export.
  const HistoryResult missing =
      store.LoadGrinds({recorded[0].uuid, "00000000-0000-5000-8000-000000000000"}, grinds);
  EXPECT_EQ(missing.problem, HistoryProblem::kNotFound);
  EXPECT_TRUE(grinds.empty());
  ASSERT_TRUE(store.LoadGrinds({}, grinds).ok());
  EXPECT_TRUE(grinds.empty());
}

}  // namespace brimtal::testing
