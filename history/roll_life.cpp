#include "roll_life.h"

#include <algorithm>
#include <cmath>

namespace brimtal {
namespace {

constexpr std::int64_t kDay = 86400;
constexpr double kDaysPerMonth = 365.25 / 12.0;
constexpr double kMostGrindsLeft = 1e6;

// The mean of the last kStockGrinds values; nothing with fewer than fewest.
std::optional<double> MeanOfLast(const std::vector<double>& values, std::size_t fewest) {
  if (values.size() < fewest || values.empty()) return std::nullopt;
  const std::size_t from = values.size() - std::min(values.size(), kStockGrinds);
  double sum = 0.0;
  for (std::size_t i = from; i < values.size(); ++i) sum += values[i];
  return sum / static_cast<double>(values.size() - from);
}

}  // namespace

RollLife RollLifeOf(std::vector<RollGrind> grinds, std::optional<double> scrapDiameter,
                    std::int64_t now, std::optional<std::size_t> recentGrinds) {
  const auto earlier = [](const RollGrind& a, const RollGrind& b) { return a.time < b.time; };
  if (grinds.size() <= kLifeGrinds) {
    // The shop's list hands a few grinds of each of twenty thousand rolls: sorted in place,
    // as stably, without the buffer a stable sort takes.
    for (std::size_t i = 1; i < grinds.size(); ++i) {
      for (std::size_t j = i; j > 0 && earlier(grinds[j], grinds[j - 1]); --j) {
        std::swap(grinds[j], grinds[j - 1]);
      }
    }
  } else {
    std::stable_sort(grinds.begin(), grinds.end(), earlier);
  }
  for (RollGrind& grind : grinds) {
    grind.diameterBefore = PlausibleDiameter(grind.diameterBefore);
    grind.diameterAfter = PlausibleDiameter(grind.diameterAfter);
  }
  RollLife life;
  std::vector<double> stock, wear, fall;
  // Each at most one per grind: the shop's list makes twenty thousand of these at once.
  stock.reserve(grinds.size());
  wear.reserve(grinds.size());
  fall.reserve(grinds.size());
  std::size_t recent = 0;
  const RollGrind* previous = nullptr;  // the last one with a diameter after
  for (std::size_t i = 0; i < grinds.size(); ++i) {
    const RollGrind& grind = grinds[i];
    if (grind.diameterBefore && grind.diameterAfter) {
      stock.push_back(*grind.diameterBefore - *grind.diameterAfter);
    }
    if (previous != nullptr && grind.diameterBefore) {
      wear.push_back(*previous->diameterAfter - *grind.diameterBefore);
    }
    if (grind.diameterAfter) {
      if (previous != nullptr) fall.push_back(*previous->diameterAfter - *grind.diameterAfter);
      life.diameterNow = grind.diameterAfter;
      previous = &grind;
      if (scrapDiameter && *grind.diameterAfter < *scrapDiameter) {
        if (!life.belowScrapSince) life.belowScrapSince = BelowScrap{grind.time, i + 1};
      } else {
        life.belowScrapSince.reset();
      }
    }
    if (grind.time > now - kPaceDays * kDay && grind.time <= now) ++recent;
  }
  if (recentGrinds) recent = *recentGrinds;
  life.grindsWithDiameters = stock.size();
  life.stockPerGrind = MeanOfLast(stock, 1);
  life.wearPerCampaign = MeanOfLast(wear, 1);
  life.fallPerGrind = MeanOfLast(fall, 1);
  life.grindsPerMonth = static_cast<double>(recent) * kDaysPerMonth / kPaceDays;

  if (!scrapDiameter) life.gaps.push_back(RollLifeGap::kNoScrapDiameter);
  if (!life.fallPerGrind) {
    life.gaps.push_back(RollLifeGap::kTooFewDiameters);
  } else if (!(*life.fallPerGrind > 0.0) && !life.belowScrapSince) {
    life.gaps.push_back(RollLifeGap::kNoStockRemoved);
  }
  if (!life.gaps.empty()) return life;

  const double margin = *life.diameterNow - *scrapDiameter;
  if (margin <= 0.0) {
    // At or below scrap already: nothing left, and no date ahead to expect it.
    life.grindsLeft = 0;
    return life;
  }
  // Whole grinds only: the one that would cross the scrap diameter is not made. A fall of
  // a few nanometres would count past what any roll sees, and past int64.
  life.grindsLeft =
      static_cast<std::int64_t>(std::min(std::floor(margin / *life.fallPerGrind), kMostGrindsLeft));
  if (recent == 0) {
    life.gaps.push_back(RollLifeGap::kNoRecentGrinds);
    return life;
  }
  const double daysPerGrind = static_cast<double>(kPaceDays) / static_cast<double>(recent);
  life.scrapTime = now + static_cast<std::int64_t>(std::llround(
                             static_cast<double>(*life.grindsLeft) * daysPerGrind * kDay));
  return life;
}

}  // namespace brimtal
