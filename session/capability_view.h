#pragma once
// A capability study as the history window's page and its PDF show it. For each of the
// three characteristics (the crown error, the taper, the largest |deviation|): an
// individuals chart along time with its centre line, its control limits and, in a style of
// their own, the tolerance limits, every point beyond them marked and
// every run rule's flag at its point; a moving-range chart; a histogram against the
// tolerance limits with the fitted normal curve; the indices with their 95 % bounds,
// the verdict (only for a process in control), the share outside the tolerance, and how
// the indices were worked out. For all grinders, a table of them instead of one chart
// across interleaved machines. Worked out here so that the painters only draw; texts are
// Windows-1250.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "geometry/length_units.h"
#include "history/capability.h"
#include "history_chart.h"
#include "texts/text_table.h"

namespace brimtal {

enum class ChartLineKind { kCentre, kControl, kToleranceLimit };

// A horizontal line across a chart.
struct ChartLine {
  double value = 0.0;
  std::string label;  // "UCL +0.512", "USL +1.000"
  ChartLineKind kind = ChartLineKind::kControl;
};

struct ControlChartView {
  ChartScale scale;      // its title names the chart
  ChartScale timeScale;  // along the bottom, with dates
  std::vector<double> values;
  std::vector<std::int64_t> times;  // each value's place along the time scale
  std::vector<bool> marked;         // beyond a control limit, or flagged by a rule
  std::vector<bool> outsideTolerance;
  // "2,4": the rules flagged at a point, for the few points flagged, by point. Kept apart
  // from the points, since a million points would each carry an empty text.
  std::vector<std::pair<std::size_t, std::string>> flags;
  std::vector<ChartLine> lines;
  // The rules flagged at point i; empty for none.
  std::string_view FlagsAt(std::size_t i) const;
};

struct HistogramView {
  std::string title;
  ChartScale scale;  // along the bottom: the values
  std::vector<HistogramBin> bins;
  std::size_t highestCount = 0;
  std::vector<std::pair<double, double>> curve;
  std::vector<ChartLine> lines;  // the tolerance limits
};

enum class VerdictKind { kNone, kCapable, kMarginal, kNotCapable, kNotInControl };

struct CharacteristicView {
  std::string name;     // "Crown error (achieved - h)"
  std::string indices;  // "Cp 1.33 (95 %: 1.02-1.64)   Cpk 1.21 (95 % >= 0.95)   Pp ..."
  VerdictKind verdictKind = VerdictKind::kNone;
  std::string verdict;  // "capable"; "not in control: ... (rules 2, 4)"; "" without one
  std::string outside;  // "outside the tolerance: observed 33333 ppm, expected 20512 ppm"
  std::string method;   // "not normal (...): indices by the percentile method..."; ""
  std::string inMm;  // "In mm, tolerance ±0.010: mean +0.0012, LCL ..., UCL ..."; "" without one
  ControlChartView individuals, movingRanges;
  HistogramView histogram;
  // "2026-12-15 14:03  W-4711  +1.082  USL; rule 1": each point outside the tolerance
  // or flagged, for the PDF's list.
  std::vector<std::string> flaggedLines;
};

// One grinder's line in the table of all grinders.
struct GrinderRow {
  std::string grinder;  // Windows-1250
  std::string n;
  // For the crown error, the taper and the largest |deviation|: "1.21 (>= 0.95)" or "-".
  std::array<std::string, kCharacteristicCount> cpk;
  std::string verdict;  // the worst of the three
  VerdictKind verdictKind = VerdictKind::kNone;
  std::string rulesFired;  // "2, 4"; ""
};

// What was asked: the grinder and the shape as chosen (empty: all), the period as shown.
struct CapabilityStudy {
  std::string grinder;  // UTF-8, as the history keeps it
  std::string shape;    // "circle", ...; empty for all
  std::string from, to;
  RuleSet rules = RuleSet::kWesternElectric;
  // The period's first and last second, for a chart without points; 0, 0 where not known.
  std::int64_t periodFrom = 0, periodTo = 0;
};

struct CapabilityView {
  std::string title;                      // "Capability"
  std::vector<std::string> header;        // grinder, shape, period, rule set
  std::string count;                      // "n = 30"
  std::string tooFew;                     // "too few grinds for capability: 24 of 25"; ""
  std::string noGrinds;                   // why there is nothing to show; ""
  std::string leftOut;                    // "Left out: 2 without a tolerance, 1 without a fit"; ""
  std::vector<std::string> leftOutLines;  // "2026-12-15 14:03  W-4711  without a fit"
  std::array<CharacteristicView, kCharacteristicCount> characteristics;
  // For all grinders: their table, in name order, and which one the charts are of.
  std::vector<GrinderRow> grinders;
  // How much the corrections written from this PC's grinds of the period helped, a line a
  // grinder; none where no corrected grind was followed.
  std::vector<std::string> corrections;
};

// At most this many left-out grinds, and this many flagged points, are named; the rest are
// counted.
inline constexpr std::size_t kLeftOutNamed = 40;
inline constexpr std::size_t kFlaggedNamed = 200;

// The lines in length units say their figures in units.
CapabilityView MakeCapabilityView(const Capability& capability, const CapabilityStudy& study,
                                  Language language, LengthUnits units = LengthUnits::kMetric);

// The table of all grinders, each studied apart.
std::vector<GrinderRow> MakeGrinderRows(const std::vector<GrinderCapability>& grinders,
                                        Language language);

// A point of a chart in words, for the pointer's tooltip: "2026-12-15 14:03  W-4711  +0.123".
std::string PointText(const Capability& capability, Characteristic characteristic,
                      std::size_t point);

// A time scale over the period: ticks at the start of days, months or years, about count of
// them, in the PC's time zone ("2026-12-15", "2026-12", "2026").
ChartScale MakeTimeScale(std::int64_t from, std::int64_t to, int count);

}  // namespace brimtal
