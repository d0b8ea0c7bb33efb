#pragma once
// How long a roll lasts: from its grinds' diameters, how many grinds it has left before
// the scrap diameter, and when it will get there at the pace it has been ground lately.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace brimtal {

struct RollGrind {
  std::int64_t time = 0;                 // UTC seconds
  std::optional<double> diameterBefore;  // mm
  std::optional<double> diameterAfter;   // mm
};

// The stock removed per grind is the mean of the last this many grinds with diameters.
inline constexpr std::size_t kStockGrinds = 5;
// The pace is the roll's grinds over this many days before now.
inline constexpr std::int64_t kPaceDays = 180;

// What keeps a forecast from being made; a roll may lack several.
enum class RollLifeGap {
  kNoScrapDiameter,
  kTooFewDiameters,  // fewer than two grinds with both diameters
  kNoStockRemoved,   // the grinds removed nothing on average
  kNoRecentGrinds,   // no grind in the pace's days: grinds left, but no date
};

struct RollLife {
  std::vector<RollLifeGap> gaps;  // empty when the forecast is whole
  std::size_t grindsWithDiameters = 0;
  std::optional<double> stockPerGrind;     // mm, on the diameter
  std::optional<double> diameterNow;       // mm: the last grind's diameter after
  std::optional<std::int64_t> grindsLeft;  // before the diameter falls below scrap
  std::optional<double> grindsPerMonth;    // a month being a twelfth of a year
  std::optional<std::int64_t> scrapTime;   // UTC seconds: the forecast
};

// grinds in any order; now is when the forecast is made.
RollLife RollLifeOf(std::vector<RollGrind> grinds, std::optional<double> scrapDiameter,
                    std::int64_t now);

}  // namespace brimtal
