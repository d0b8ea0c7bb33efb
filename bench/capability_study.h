#pragma once
// A capability study as the history window makes one: the grinds read from a store,
// oldest first, then both charts and their indices. The same on either history.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "history/capability.h"
#include "history/history_store.h"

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
  benchmark::DoNotOptimize(CapabilityOf(grinds));
  return true;
}

inline void RunCapabilityStudy(benchmark::State& state, HistoryStore& store, std::int64_t from,
                               std::int64_t to, long long expected) {
  for (auto _ : state) {
    if (!StudyOnce(state, store, from, to, expected)) break;
  }
}

}  // namespace brimtal
