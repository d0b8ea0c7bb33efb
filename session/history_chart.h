#pragma once
// One roll's grinds as the history window charts them, oldest on the left, each grind in
// a band of its own (one grind stands in the middle): the diameter
// after each grind against the roll's scrap diameter, and the crown achieved against h.
// Each chart has its scales with their values, worked out here so that the painter only
// draws; texts are Windows-1250.

#include <optional>
#include <string>
#include <vector>

#include "geometry/length_units.h"
#include "history/grind_summary.h"
#include "texts/text_table.h"

namespace brimtal {

struct ChartTick {
  double value = 0.0;
  std::string text;
};

// A scale from low to high with round values between, both ends included in the ticks'
// reach; title names what it measures.
struct ChartScale {
  double low = 0.0, high = 1.0;
  std::vector<ChartTick> ticks;
  std::string title;
};

// The diameter foreseen: from the last grind's band, dashed, to a band ahead.
struct ChartForecast {
  std::size_t fromBand = 0, toBand = 0;
  double fromDiameter = 0.0, toDiameter = 0.0;
  std::string label;  // "forecast: 23 grinds left, 2027-08-14"
};

struct HistoryChart {
  std::size_t grinds = 0;
  std::size_t bands = 0;              // the grinds, and the grinds foreseen after them
  std::vector<ChartTick> grindTicks;  // the grinds, numbered from 1, the oldest first
  ChartScale diameterScale, crownScale;
  // Oldest first; a figure no roll has (another program's 1e300) is none, so that it never
  // sets a scale that flattens every other grind.
  std::vector<std::optional<double>> diameterAfter, achievedCrown, h;
  std::optional<double> scrap;
  std::string scrapLabel;  // "Scrap diameter 780.000 mm"; "" without one
  std::optional<ChartForecast> forecast;
  // What the scales and words name the figures in; the figures above are millimetres.
  LengthUnits units = LengthUnits::kMetric;
};

// Round steps (1, 2 or 5 times a power of ten), about `count` of them, over low..high,
// which are widened to whole steps. A range of one value is widened around it.
ChartScale MakeChartScale(double low, double high, int count, const char* format);

HistoryChart MakeHistoryChart(const std::vector<GrindSummary>& newestFirst,
                              std::optional<double> scrapDiameter, Language language,
                              LengthUnits units = LengthUnits::kMetric);

}  // namespace brimtal
