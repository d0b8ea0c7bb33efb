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

inline void RunCapabilityStudy(benchmark::State& state, HistoryStore& store, std::int64_t from,
                               std::int64_t to, long long expected) {
  std::vector<CapabilityGrind> grinds;
  for (auto _ : state) {
    const HistoryResult done = store.CapabilityGrinds({"", "circle", from, to}, grinds);
    if (!done.ok() || static_cast<long long>(grinds.size()) != expected) {
      state.SkipWithError(("capability failed: " + done.detail).c_str());
      break;
    }
    benchmark::DoNotOptimize(CapabilityOf(grinds));
  }
}

}  // namespace brimtal
