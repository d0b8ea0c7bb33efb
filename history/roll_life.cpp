/*
 * Sorts a roll's grinds by time and takes the current diameter, the stock removed and the recent
 * count from one pass over them. Averages then give the stock per grind and the monthly pace, from
 * which the grinds left and the scrap time follow. A missing input adds a gap and ends the
 * forecast early, with the fields found so far still filled in.
 */
#include "roll_life.h"

#include <algorithm>
#include <cmath>

namespace brimtal {
namespace {

constexpr std::int64_t kDay = 86400;
constexpr double kDaysPerMonth = 365.25 / 12.0;
constexpr double kMostGrindsLeft = 1e6;

}  // namespace

RollLife RollLifeOf(std::vector<RollGrind> grinds, std::optional<double> scrapDiameter,
                    std::int64_t now) {
  // Stable, so of two grinds with the same time the later one in the input sets diameterNow.
  std::stable_sort(grinds.begin(), grinds.end(),
                   [](const RollGrind& a, const RollGrind& b) { return a.time < b.time; });
  RollLife life;
  std::vector<double> stock;
  std::size_t recent = 0;
  for (const RollGrind& grind : grinds) {
    if (grind.diameterAfter) life.diameterNow = grind.diameterAfter;
    if (grind.diameterBefore && grind.diameterAfter)
      stock.push_back(*grind.diameterBefore - *grind.diameterAfter);
    // A grind exactly kPaceDays old is out, and so is one dated after now, though its diameters
    // still count.
    if (grind.time > now - kPaceDays * kDay && grind.time <= now) ++recent;
  }
  life.grindsWithDiameters = stock.size();
  if (stock.size() >= 2) {
    // With seven differences from is 2, so the last five are averaged.
    const std::size_t from = stock.size() - std::min(stock.size(), kStockGrinds);
    double sum = 0.0;
    for (std::size_t i = from; i < stock.size(); ++i) sum += stock[i];
    life.stockPerGrind = sum / static_cast<double>(stock.size() - from);
  }
  life.grindsPerMonth = static_cast<double>(recent) * kDaysPerMonth / kPaceDays;

  if (!scrapDiameter) life.gaps.push_back(RollLifeGap::kNoScrapDiameter);
  if (!life.stockPerGrind) {
    life.gaps.push_back(RollLifeGap::kTooFewDiameters);
  } else if (!(*life.stockPerGrind > 0.0)) {
    // Written as a negation so that a NaN mean lands here too.
    life.gaps.push_back(RollLifeGap::kNoStockRemoved);
  }
  // Past this point stockPerGrind is set, which took two grinds with a diameterAfter, so
  // diameterNow is set as well.
  if (!life.gaps.empty()) return life;

  // Whole grinds only: the one that would cross the scrap diameter is not made.
  const double margin = *life.diameterNow - *scrapDiameter;
  // A stock of a few nanometres would count past what any roll sees, and past int64.
  const double left = std::min(std::floor(margin / *life.stockPerGrind), kMostGrindsLeft);
  life.grindsLeft = margin <= 0.0 ? 0 : static_cast<std::int64_t>(left);
  if (recent == 0) {
    life.gaps.push_back(RollLifeGap::kNoRecentGrinds);
    return life;
  }
  const double daysPerGrind = static_cast<double>(kPaceDays) / static_cast<double>(recent);
  // With 3 grinds left and 6 in the last 180 days, a grind comes each 30 days and the scrap time
  // is 90 days from now.
  life.scrapTime = now + static_cast<std::int64_t>(std::llround(
                             static_cast<double>(*life.grindsLeft) * daysPerGrind * kDay));
  return life;
}

}  // namespace brimtal
