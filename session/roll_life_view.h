#pragma once
// A roll's life as the history window says it: the stock a grind takes, the grinds left
// before the scrap diameter and the date it is expected, or what is missing for them; and
// the forecast on the diameter chart, dashed from the last grind to the scrap line.
// Texts are Windows-1250.

#include <string>
#include <vector>

#include "geometry/length_units.h"

#include "history/grind_summary.h"
#include "history/roll_life.h"
#include "history_chart.h"
#include "texts/text_table.h"

namespace brimtal {

// The history's lines as the forecast takes them: the diameter before is the diameter
// after plus the stock removed.
std::vector<RollGrind> RollGrindsOf(const std::vector<GrindSummary>& grinds);

// "Roll life" and one line for each figure, or for each thing missing.
std::vector<std::string> RollLifeLines(const RollLife& life, Language language,
                                       LengthUnits units = LengthUnits::kMetric);
// The line that says what a forecast lacks.
std::string RollLifeGapText(RollLifeGap gap, Language language);

// At most this many times the grinds shown are drawn ahead; a longer forecast is drawn
// that far toward the scrap line and its label says the rest.
inline constexpr std::size_t kForecastBandsPerGrind = 3;

// Widens the chart by the grinds to come and adds the dashed forecast.
void AddRollForecast(HistoryChart& chart, const RollLife& life, Language language);

}  // namespace brimtal
