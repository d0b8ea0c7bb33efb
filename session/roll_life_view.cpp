/*
 * Words a roll's computed life as text lines and draws it ahead on the diameter chart. Figures
 * that are missing give no line of their own; the gaps at the end of the list say what is lacking.
 * The chart needs its grinds and scrap line in place before the forecast is added, since both its
 * bands and its slope are measured from them.
 */
#include "roll_life_view.h"

#include <algorithm>

#include "history_texts.h"
#include "platform/classic_locale.h"
#include "texts/text_table.h"
#include "words/signed_zero.h"

namespace brimtal {
namespace {

std::string Text(TextId id, Language language) {
  return std::string(TextTable(id, language));
}

TextId GapText(RollLifeGap gap) {
  switch (gap) {
    case RollLifeGap::kNoScrapDiameter:
      return txNeedScrapDiameter;
    case RollLifeGap::kTooFewDiameters:
      return txNeedTwoDiameters;
    case RollLifeGap::kNoStockRemoved:
      return txNeedStockRemoved;
    // Leaves the switch for the last return, which also covers a value outside the enum.
    case RollLifeGap::kNoRecentGrinds:
      break;
  }
  return txNeedRecentGrinds;
}

// "2027-08-14": the day is what a manager plans by.
std::string LocalDateText(std::int64_t time) {
  return LocalTimeText(time).substr(0, 10);
}

}  // namespace

std::vector<RollGrind> RollGrindsOf(const std::vector<GrindSummary>& grinds) {
  std::vector<RollGrind> out;
  out.reserve(grinds.size());
  for (const GrindSummary& g : grinds) {
    std::optional<double> before;
    // 500.00 after with 0.35 removed gives 500.35 before. Lacking either figure, before stays
    // empty but the grind is still passed on, so the order and count match the input.
    if (g.diameterAfter && g.stockRemoved) before = *g.diameterAfter + *g.stockRemoved;
    out.push_back({g.time, before, g.diameterAfter});
  }
  return out;
}

std::vector<std::string> RollLifeLines(const RollLife& life, Language language, LengthUnits units) {
  std::vector<std::string> lines = {Text(txRollLife, language)};
  const std::string unit = " " + std::string(UnitTable(unSmall, UnitColumn(units)));
  if (life.stockPerGrind) {
    lines.push_back(Text(txStockPerGrind, language) + ": " +
                    FormatLength(*life.stockPerGrind, Kept::kMillimetre, units, {.decimals = 3}) +
                    unit);
  }
  if (life.wearPerCampaign) {
    lines.push_back(Text(txWearPerCampaign, language) + ": " +
                    LengthWithoutNegativeZero(*life.wearPerCampaign, Kept::kMillimetre, units,
                                              {.decimals = 3}) +
                    unit);
  }
  if (life.grindsLeft) {
    lines.push_back(Text(txGrindsLeft, language) +
                    FormatClassic(": %lld", static_cast<long long>(*life.grindsLeft)));
  }
  if (life.grindsPerMonth && life.grindsLeft) {
    lines.push_back(Text(txGrindsPerMonth, language) +
                    FormatClassic(": %.1f", *life.grindsPerMonth));
  }
  // A roll already below scrap has a date behind it, so that line takes the place of the forecast.
  if (life.belowScrapSince) {
    lines.push_back(
        Text(txBelowScrapSince, language) + " " + LocalDateText(life.belowScrapSince->time) + " (" +
        Text(txGrindNumber, language) + FormatClassic(" %zu)", life.belowScrapSince->grind));
  } else if (life.scrapTime) {
    lines.push_back(Text(txScrapForecast, language) + ": " + LocalDateText(*life.scrapTime));
  }
  for (RollLifeGap gap : life.gaps) lines.push_back(RollLifeGapText(gap, language));
  return lines;
}

std::string RollLifeGapText(RollLifeGap gap, Language language) {
  return Text(GapText(gap), language);
}

void AddRollForecast(HistoryChart& chart, const RollLife& life, Language language) {
  // The steps below divide by the grinds left and subtract one from the chart's grinds, so neither
  // may be zero.
  if (!life.grindsLeft || *life.grindsLeft <= 0 || !life.diameterNow || !chart.scrap ||
      chart.grinds == 0) {
    return;
  }
  const auto left = static_cast<std::size_t>(*life.grindsLeft);
  // With 10 grinds shown the cap is 34 bands: 12 grinds left are drawn in full, 50 are cut to 34.
  // The added 4 gives a short history some room.
  const std::size_t ahead = std::min(left, kForecastBandsPerGrind * chart.grinds + 4);
  ChartForecast forecast;
  forecast.fromBand = chart.grinds - 1;
  forecast.toBand = chart.grinds - 1 + ahead;
  forecast.fromDiameter = *life.diameterNow;
  // The line reaches the scrap line where the last grind's band is drawn; drawn shorter,
  // it points at it.
  forecast.toDiameter = *life.diameterNow - (*life.diameterNow - *chart.scrap) *
                                                static_cast<double>(ahead) /
                                                static_cast<double>(left);
  forecast.label =
      Text(txForecast, language) + FormatClassic(": %zu ", left) + Text(txGrindsLeft, language);
  if (life.scrapTime) forecast.label += ", " + LocalDateText(*life.scrapTime);
  // Bands count from zero: 10 grinds and 34 ahead make 44 bands, the forecast running from band 9
  // to band 43.
  chart.bands = chart.grinds + ahead;
  chart.forecast = std::move(forecast);
}

}  // namespace brimtal
