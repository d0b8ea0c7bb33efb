#pragma once
// What the history lists show: one line per grind, and one per roll.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "grind_record.h"

namespace brimtal {

struct GrindSummary {
  std::string uuid;
  std::int64_t time = 0;
  std::string rollId;
  std::string grinder;
  std::string operatorName;
  std::optional<double> diameterAfter;  // mm
  std::optional<double> stockRemoved;   // mm, on the diameter
  double h = 0.0;                       // mm
  std::optional<double> achievedCrown;  // mm
  std::optional<double> taper;          // mm
  Verdict verdict = Verdict::kNone;
  bool operator==(const GrindSummary&) const = default;
};

struct RollInfo {
  std::string rollId;
  std::optional<double> scrapDiameter;  // mm: below it the roll is scrapped
  std::size_t grinds = 0;
  bool operator==(const RollInfo&) const = default;
};

// Before minus after, when both are known.
std::optional<double> StockRemoved(std::optional<double> diameterBefore,
                                   std::optional<double> diameterAfter);

GrindSummary SummaryOf(const GrindRecord& record);

}  // namespace brimtal
