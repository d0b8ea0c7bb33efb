#pragma once
// A capability study as the history window makes one for all grinders: the grinds read
// from a store, oldest first, then each grinder's indices, bounds, rule flags and
// histogram, and the page's words. The same on either history.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "history/capability.h"
#include "history/history_store.h"
#include "session/capability_studies.h"
#include "session/rolls_view.h"

namespace brimtal {

// One study; false, with the benchmark told why, where it failed.
inline bool StudyOnce(benchmark::State& state, HistoryStore& store, std::int64_t from,
                      std::int64_t to, long long expected) {
  // Anew each time, as the page reads them: their memory is part of the study.
  CapabilitySample grinds;
  const HistoryResult done = store.CapabilityGrinds({"", "circle", from, to}, grinds);
  if (!done.ok() ||
      static_cast<long long>(grinds.counted.size() + grinds.leftOut.size()) != expected) {
    state.SkipWithError(("capability failed: " + done.detail).c_str());
    return false;
  }
  const CapabilityAnswer answer = AnswerStudy(grinds, {"", "circle", "", "", RuleSet::kNelson});
  benchmark::DoNotOptimize(ViewOfAnswer(answer, 0, kEnglish));
  return true;
}

// The Rolls page as the history window makes it: every roll's diameters read, then the
// table and its summary in words; false, with the benchmark told why, where it failed.
// now is after the newest grind, as it is in a shop.
inline bool RollsPageOnce(benchmark::State& state, HistoryStore& store, std::int64_t now,
                          long long expected) {
  std::vector<RollDiameters> rolls;
  const HistoryResult done = store.AllRolls(now, rolls);
  if (!done.ok() || static_cast<long long>(rolls.size()) != expected) {
    state.SkipWithError(("rolls failed: " + done.detail).c_str());
    return false;
  }
  benchmark::DoNotOptimize(MakeRollsView(rolls, now, kDefaultDueMonths, kEnglish));
  return true;
}

inline void RunCapabilityStudy(benchmark::State& state, HistoryStore& store, std::int64_t from,
                               std::int64_t to, long long expected) {
  for (auto _ : state) {
    if (!StudyOnce(state, store, from, to, expected)) break;
  }
}

}  // namespace brimtal
