#include "history_chart.h"

#include <algorithm>
#include <cmath>

#include "history/capability.h"
#include "history/roll_life.h"
#include "platform/classic_locale.h"
#include "texts/text_table.h"

namespace brimtal {
namespace {

// A crown beyond ten metres, or not finite, is a fault in its record, as the study says.
std::optional<double> PlausibleCrown(std::optional<double> mm) {
  if (mm && std::isfinite(*mm) && std::abs(*mm) <= kLargestFigure) return mm;
  return std::nullopt;
}

}  // namespace

ChartScale MakeChartScale(double low, double high, int count, const char* format) {
  ChartScale scale;
  if (!std::isfinite(low) || !std::isfinite(high)) low = high = 0;
  if (low > high) std::swap(low, high);
  if (!(high - low > std::max(std::abs(high), 1.0) * 1e-9)) {
    // One value: a span around it, so that it stands in the middle, not on an edge.
    const double around = std::max(std::abs(high) * 0.01, 0.01);
    low -= around;
    high += around;
  }
  // A little room on each side, so that no value lies on the frame.
  const double room = (high - low) * 0.05;
  low -= room;
  high += room;
  const double raw = (high - low) / std::max(count, 1);
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  double step = power;
  for (double factor : {1.0, 2.0, 5.0, 10.0}) {
    step = factor * power;
    if (step >= raw) break;
  }
  scale.low = std::floor(low / step) * step;
  scale.high = std::ceil(high / step) * step;
  const long long steps = std::llround((scale.high - scale.low) / step);
  for (long long i = 0; i <= steps; ++i) {
    double value = scale.low + static_cast<double>(i) * step;
    if (std::abs(value) < step * 1e-9) value = 0;  // no "-0.00"
    scale.ticks.push_back({value, FormatClassic(format, value)});
  }
  return scale;
}

namespace {

// A scale of millimetres with round ticks in units: in inches its steps are round inches,
// a decimal finer, each tick where its millimetres stand.
ChartScale LengthScale(double low, double high, int count, int decimals, LengthUnits units) {
  if (units == LengthUnits::kMetric) {
    return MakeChartScale(low, high, count, FormatClassic("%%.%df", decimals).c_str());
  }
  const auto shown = [units](double mm) { return ShownLength(mm, Kept::kMillimetre, units); };
  const auto kept = [units](double in) { return KeptLength(in, Kept::kMillimetre, units); };
  ChartScale scale =
      MakeChartScale(shown(low), shown(high), count, FormatClassic("%%.%df", decimals + 1).c_str());
  scale.low = kept(scale.low);
  scale.high = kept(scale.high);
  for (ChartTick& tick : scale.ticks) tick.value = kept(tick.value);
  return scale;
}

}  // namespace

HistoryChart MakeHistoryChart(const std::vector<GrindSummary>& newestFirst,
                              std::optional<double> scrapDiameter, Language language,
                              LengthUnits units) {
  HistoryChart chart;
  chart.units = units;
  chart.grinds = newestFirst.size();
  chart.bands = chart.grinds;
  chart.scrap = scrapDiameter;
  double low = scrapDiameter.value_or(HUGE_VAL), high = scrapDiameter.value_or(-HUGE_VAL);
  double crownHigh = 0, crownLow = 0;
  for (auto g = newestFirst.rbegin(); g != newestFirst.rend(); ++g) {
    const std::optional<double> after = PlausibleDiameter(g->diameterAfter);
    chart.diameterAfter.push_back(after);
    const std::optional<double> crown = PlausibleCrown(g->achievedCrown);
    const std::optional<double> h = PlausibleCrown(g->h);
    chart.achievedCrown.push_back(crown);
    chart.h.push_back(h);
    if (after) {
      low = std::min(low, *after);
      high = std::max(high, *after);
    }
    crownHigh = std::max({crownHigh, h.value_or(0), crown.value_or(0)});
    crownLow = std::min(crownLow, crown.value_or(0));
  }
  if (low > high) low = high = 0;  // no diameter known: an empty scale
  const std::string unit(UnitTable(unSmall, UnitColumn(units)));
  chart.diameterScale = LengthScale(low, high, 4, 1, units);
  chart.diameterScale.title =
      std::string(TextTable(txColDiameterAfter, language)) + " [" + unit + "]";
  chart.crownScale = LengthScale(crownLow, crownHigh, 3, 3, units);
  chart.crownScale.title = std::string(TextTable(txColCrown, language)) + " [" + unit + "]";
  // Each grind has a band of its own, its number below it; a label every few grinds
  // when there are many.
  const std::size_t every = std::max<std::size_t>(1, (chart.grinds + 9) / 10);
  for (std::size_t i = 1; i <= chart.grinds; ++i) {
    if ((i - 1) % every == 0 || i == chart.grinds) {
      chart.grindTicks.push_back({static_cast<double>(i), FormatClassic("%zu", i)});
    }
  }
  if (scrapDiameter) {
    chart.scrapLabel = std::string(TextTable(txScrapDiameter, language)) + " " +
                       FormatLength(*scrapDiameter, Kept::kMillimetre, units, {.decimals = 3}) +
                       " " + unit;
  }
  return chart;
}

}  // namespace brimtal
