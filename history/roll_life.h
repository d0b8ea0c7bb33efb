#pragma once
// How long a roll lasts: from its grinds' diameters, how many grinds it has left before
// the scrap diameter, and when it will get there at the pace it has been ground lately.
// A roll loses diameter twice: the stock a grind takes off, and the wear in the mill
// between one grind and the next (the diameter after one grind against the diameter before
// the next). The forecast reads the fall of the diameter from grind to grind, both at once.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brimtal {

struct RollGrind {
  std::int64_t time = 0;                 // UTC seconds
  std::optional<double> diameterBefore;  // mm
  std::optional<double> diameterAfter;   // mm
  bool operator==(const RollGrind&) const = default;
};

// A diameter no roll has (not finite, not positive, beyond 100 m) was written by another
// program: it is no diameter of the roll's, and the roll's life and charts pass over it.
inline std::optional<double> PlausibleDiameter(std::optional<double> mm) {
  if (mm && std::isfinite(*mm) && *mm > 0 && *mm <= 100000) return mm;
  return std::nullopt;
}

// The stock, the wear and the fall are each the mean of the last this many.
inline constexpr std::size_t kStockGrinds = 5;
// The pace is the roll's grinds over this many days before now.
inline constexpr std::int64_t kPaceDays = 180;

// What keeps a forecast from being made; a roll may lack several.
enum class RollLifeGap {
  kNoScrapDiameter,
  kTooFewDiameters,  // fewer than two grinds with a diameter after
  kNoStockRemoved,   // the diameter did not fall on average
  kNoRecentGrinds,   // no grind in the pace's days: grinds left, but no date
};

// The first grind after which the roll has stayed below its scrap diameter.
struct BelowScrap {
  std::int64_t time = 0;
  std::size_t grind = 0;  // counted from 1, the oldest first
  bool operator==(const BelowScrap&) const = default;
};

struct RollLife {
  std::vector<RollLifeGap> gaps;  // empty when the forecast is whole
  std::size_t grindsWithDiameters = 0;
  std::optional<double> stockPerGrind;    // mm, on the diameter: before - after
  std::optional<double> wearPerCampaign;  // mm: after one grind - before the next
  std::optional<double> fallPerGrind;     // mm: after one grind - after the next
  std::optional<double> diameterNow;      // mm: the last grind's diameter after
  std::optional<BelowScrap> belowScrapSince;
  std::optional<std::int64_t> grindsLeft;  // before the diameter falls below scrap
  std::optional<double> grindsPerMonth;    // a month being a twelfth of a year
  std::optional<std::int64_t> scrapTime;   // UTC seconds: the forecast
};

// grinds in any order; now is when the forecast is made. recentGrinds, where given, is the
// number of the roll's grinds in the pace's days, for a caller that holds only the last few.
RollLife RollLifeOf(std::vector<RollGrind> grinds, std::optional<double> scrapDiameter,
                    std::int64_t now, std::optional<std::size_t> recentGrinds = std::nullopt);

// A roll as the shop's list of rolls reads it: only what its forecast needs.
inline constexpr std::size_t kLifeGrinds = kStockGrinds + 1;  // kStockGrinds falls
struct RollDiameters {
  std::string rollId;
  std::optional<double> scrapDiameter;
  std::vector<RollGrind> lastGrinds;  // its newest kLifeGrinds, in any order
  std::size_t recentGrinds = 0;       // its grinds in the kPaceDays before now
  bool operator==(const RollDiameters&) const = default;
};

}  // namespace brimtal
