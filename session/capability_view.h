#pragma once
// A capability study as the history window's page and its PDF show it: for the crown error
// and the taper, an individuals chart and a moving-range chart with their centre line and
// limits and the points beyond them, the indices beside n (or why there are none), the
// values in mm where the grinds share a tolerance, and the grinds that did not count.
// Worked out here so that the painters only draw; texts are Windows-1250.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "history/capability.h"
#include "history_chart.h"

namespace brimtal {

// A horizontal line across a chart: the centre line or a control limit.
struct ChartLine {
  double value = 0.0;
  std::string label;  // "UCL 0.512"
  bool centre = false;
};

struct ControlChartView {
  ChartScale scale;  // its title names the chart
  std::vector<double> values;
  std::vector<bool> marked;  // beyond a limit
  std::vector<ChartLine> lines;
};

struct CharacteristicView {
  std::string name;     // "Crown error (achieved - h)"
  std::string indices;  // "Cp 1.33  Cpk 1.21  Pp 1.30  Ppk 1.18  n = 30"; "" below 25
  std::string inMm;  // "In mm, tolerance ±0.010: mean +0.0012, LCL ..., UCL ..."; "" without one
  ControlChartView individuals, movingRanges;
};

// What was asked: the grinder and the shape as chosen (empty: all), the period as shown.
struct CapabilityStudy {
  std::string grinder;  // UTF-8, as the history keeps it
  std::string shape;    // "circle", ...; empty for all
  std::string from, to;
};

struct CapabilityView {
  std::string title;                      // "Capability"
  std::vector<std::string> header;        // grinder, shape, period
  std::string count;                      // "n = 30"
  std::string tooFew;                     // "too few grinds for capability: 24 of 25"; ""
  std::string noGrinds;                   // "No grinds in this period."; ""
  std::string leftOut;                    // "Left out: 2 without a tolerance, 1 without a fit"; ""
  std::vector<std::string> leftOutLines;  // "2026-12-15 14:03  W-4711  without a fit"
  std::array<CharacteristicView, 2> characteristics;
};

// At most this many left-out grinds are named; the rest are counted.
inline constexpr std::size_t kLeftOutNamed = 40;

CapabilityView MakeCapabilityView(const Capability& capability, const CapabilityStudy& study,
                                  std::uint32_t language);

}  // namespace brimtal
