#pragma once
// What the former program, whose history went through Qt SQL, wrote into
// fixtures/history-qt-sql.sqlite: these grinds, rolls and marks, in this order, through its
// SqliteHistory. The same calls on this program's store must give the same rows.

#include <string>
#include <vector>

#include "history/history_store.h"
#include "sample_grinds.h"

namespace brimtal::testing {

struct FormerHistory {
  std::vector<GrindRecord> grinds;  // in the order recorded
  OwedFile owed;                    // by the last grind
  std::string sent;                 // the grind the server confirmed
};

inline FormerHistory FormerGrinds() {
  FormerHistory h;
  h.grinds.push_back(FullRecord("W-17", 1800000000, Verdict::kOut));
  h.grinds.push_back(BareRecord());
  GrindRecord third = FullRecord("\xC5\x98-5 'x'", 1800000600, Verdict::kWithin);
  third.tolerance.reset();
  third.operatorNumber.reset();
  third.protocolBytes.clear();
  h.grinds.push_back(third);
  const char* uuids[] = {"6f1c2d3e-0000-4000-8000-000000000001",
                         "6f1c2d3e-0000-4000-8000-000000000002",
                         "6f1c2d3e-0000-4000-8000-000000000003"};
  for (std::size_t i = 0; i < h.grinds.size(); ++i) h.grinds[i].uuid = uuids[i];
  static constexpr char kDfq[] = "K0100 4\r\nK1001/1 \xC5\x98-5\r\n\0\xFF";
  h.owed = {uuids[2], "/srv/qdas", std::string(uuids[2]) + ".dfq",
            std::string(kDfq, sizeof kDfq - 1)};
  h.sent = uuids[0];
  return h;
}

// Writes them as the former program did.
inline bool WriteFormerHistory(LocalHistory& store) {
  const FormerHistory h = FormerGrinds();
  return store.Record(h.grinds[0]).ok() && store.Record(h.grinds[1]).ok() &&
         store.RecordOwingFile(h.grinds[2], h.owed).ok() &&
         store.SetScrapDiameter("W-17", 590.5).ok() &&
         store.SetScrapDiameter("NEVER-GROUND", 600.25).ok() &&
         store.SetScrapDiameter("B", std::nullopt).ok() && store.MarkSent(h.sent).ok();
}

}  // namespace brimtal::testing
