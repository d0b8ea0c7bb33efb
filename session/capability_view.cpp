/*
 * Turns a finished capability calculation into strings, chart scales and line positions.
 * MakeCapabilityView words the study's header, the counts and the left-out grinds, then has
 * CharacteristicViewOf build the crown error and the taper in the same way. That method sends its
 * individual values and its moving ranges through ChartView, one call for each chart. Nothing is
 * kept between calls, and the language travels as an argument down to the text lookups.
 */
#include "capability_view.h"

#include <algorithm>

#include "geometry/shape_text.h"
#include "history_texts.h"
#include "measuring_sheet.h"
#include "platform/classic_locale.h"
#include "report/signed_zero.h"
#include "texts/cp1250.h"
#include "texts/text_table.h"

namespace brimtal {
namespace {

std::string Text(TextId id, std::uint32_t language) {
  return std::string(TextTable(id, language));
}

// An index that could not be worked out still takes its place as a dash: 1.333 gives "Cp 1.33", no
// value gives "Cp -".
std::string Index(const char* name, const std::optional<double>& value) {
  return std::string(name) + (value ? FormatClassic(" %.2f", *value) : std::string(" -"));
}

// The scale reaches the values and every line, so that no limit is drawn off the chart.
ControlChartView ChartView(const std::vector<double>& values, std::vector<ChartLine> lines,
                           const std::vector<std::size_t>& outside, std::string title,
                           bool neverBelowZero = false) {
  ControlChartView view;
  view.values = values;
  // One flag per value; outside holds positions in values, so its entries must be below
  // values.size().
  view.marked.assign(values.size(), false);
  for (std::size_t i : outside) view.marked[i] = true;
  // The first number reached sets both ends, so zero is not forced into the scale: 0.31 and 0.42
  // span 0.31 to 0.42. With no values and no lines both ends stay 0.
  double low = 0.0, high = 0.0;
  bool any = false;
  const auto reach = [&](double v) {
    low = any ? std::min(low, v) : v;
    high = any ? std::max(high, v) : v;
    any = true;
  };
  for (double v : values) reach(v);
  for (const ChartLine& line : lines) reach(line.value);
  view.scale = MakeChartScale(low, high, 4, "%.2f");
  // A range is never negative: its scale starts at zero.
  if (neverBelowZero && view.scale.low < 0) {
    view.scale.low = 0;
    // Ticks below the raised end would lie off the chart, so they go too.
    std::erase_if(view.scale.ticks, [](const ChartTick& tick) { return tick.value < 0; });
  }
  // Set only now, because assigning the result of MakeChartScale replaces the whole scale, title
  // included.
  view.scale.title = std::move(title);
  view.lines = std::move(lines);
  return view;
}

std::string LimitLabel(TextId id, double value, std::uint32_t language) {
  return Text(id, language) + " " + FormatWithoutNegativeZero("%+.3f", value);
}

// The chart's figures are shares of the tolerance, not millimetres. The charts and their labels
// show them as they are; only inMm converts them.
CharacteristicView CharacteristicViewOf(const CharacteristicCapability& c, TextId name,
                                        std::size_t counted, const std::optional<double>& tolerance,
                                        std::uint32_t language) {
  CharacteristicView view;
  view.name = Text(name, language);
  const ControlChart& chart = c.chart;
  if (c.indices) {
    view.indices = Index("Cp", c.indices->cp) + "   " + Index("Cpk", c.indices->cpk) + "   " +
                   Index("Pp", c.indices->pp) + "   " + Index("Ppk", c.indices->ppk) +
                   FormatClassic("   n = %zu", counted);
  }
  // One grind has no moving range: its limits would only repeat its value.
  const bool hasLimits = !chart.movingRanges.empty();
  // Shares turn back into millimetres only through one tolerance common to the grinds: a mean of
  // 0.12 at 0.010 mm is +0.0012 mm. Without it, or with no grinds counted, inMm stays empty.
  if (tolerance && counted > 0) {
    const double t = *tolerance;
    // The escape is the plus-minus sign in Windows-1250. It ends at the percent sign; a hex digit
    // placed straight after B1 would be read as part of it.
    view.inMm = Text(txInMm, language) + FormatClassic(" \xB1%.3f mm: ", t) +
                Text(txMean, language) + " " + FormatWithoutNegativeZero("%+.4f", chart.mean * t);
    if (hasLimits) {
      view.inMm += ", " + Text(txLowerLimit, language) + " " +
                   FormatWithoutNegativeZero("%+.4f", chart.lowerLimit * t) + ", " +
                   Text(txUpperLimit, language) + " " +
                   FormatWithoutNegativeZero("%+.4f", chart.upperLimit * t);
    }
  }
  const std::string share = " [" + Text(txShareOfTolerance, language) + "]";
  std::vector<ChartLine> limits;
  // A single grind gets its centre line but no limits; with no grinds the chart has no lines at
  // all.
  if (!chart.values.empty()) {
    limits = {{chart.mean, LimitLabel(txCentreLine, chart.mean, language), true}};
  }
  if (hasLimits) {
    limits.push_back(
        {chart.upperLimit, LimitLabel(txUpperLimit, chart.upperLimit, language), false});
    limits.push_back(
        {chart.lowerLimit, LimitLabel(txLowerLimit, chart.lowerLimit, language), false});
  }
  view.individuals = ChartView(chart.values, std::move(limits), chart.outside,
                               view.name + ": " + Text(txIndividuals, language) + share);
  std::vector<ChartLine> rangeLines;
  if (!chart.movingRanges.empty()) {
    // The ranges have a centre line and an upper limit only, and the scale below is told to start
    // no lower than zero.
    rangeLines = {
        {chart.meanMovingRange, LimitLabel(txCentreLine, chart.meanMovingRange, language), true},
        {chart.movingRangeLimit, LimitLabel(txUpperLimit, chart.movingRangeLimit, language),
         false}};
  }
  view.movingRanges = ChartView(chart.movingRanges, std::move(rangeLines), chart.rangesOutside,
                                view.name + ": " + Text(txMovingRange, language) + share, true);
  return view;
}

TextId ShapeTextOf(const std::string& shape) {
  const std::optional<ShapeKind> kind = ShapeKindNamed(shape);
  return kind ? ShapeNameText(*kind) : txAllShapes;
}

}  // namespace

CapabilityView MakeCapabilityView(const Capability& capability, const CapabilityStudy& study,
                                  std::uint32_t language) {
  CapabilityView view;
  view.title = Text(txCapability, language);
  // Only the grinder's name is converted, since the history keeps it in UTF-8; the period's texts
  // are passed through as given.
  view.header = {
      Text(txColGrinder, language) + ": " +
          (study.grinder.empty() ? Text(txAllGrinders, language) : Utf8ToCp1250(study.grinder)),
      Text(txShape, language) + ": " +
          Text(study.shape.empty() ? txAllShapes : ShapeTextOf(study.shape), language),
      Text(txPeriod, language) + ": " + study.from + " - " + study.to};
  view.count = FormatClassic("n = %zu", capability.counted);
  // Grinds that were found but left out are still grinds in the period, so this text needs both
  // counts to be zero.
  if (capability.counted == 0 && capability.leftOut.empty()) {
    view.noGrinds = Text(txNoGrindsInPeriod, language);
  }
  // Independent of the text above: an empty period gets both, this one with a count of 0.
  if (capability.counted < kFewestGrindsForIndices) {
    view.tooFew = Text(txTooFewGrinds, language) + FormatClassic(" %zu ", capability.counted) +
                  Text(txOf, language) + FormatClassic(" %zu", kFewestGrindsForIndices);
  }
  if (!capability.leftOut.empty()) {
    std::vector<std::string> reasons;
    if (capability.withoutTolerance > 0) {
      reasons.push_back(FormatClassic("%zu ", capability.withoutTolerance) +
                        Text(txWithoutTolerance, language));
    }
    if (capability.withoutFit > 0) {
      reasons.push_back(FormatClassic("%zu ", capability.withoutFit) +
                        Text(txWithoutFit, language));
    }
    // Relies on the capability's counts: when leftOut is not empty, withoutTolerance or withoutFit
    // must be above zero, or there is no first reason to read.
    view.leftOut = Text(txLeftOut, language) + ": " + reasons[0];
    for (std::size_t i = 1; i < reasons.size(); ++i) view.leftOut += ", " + reasons[i];
    // With 43 left out, 40 get a line of their own and one more line ends in the remaining 3.
    const std::size_t named = std::min(capability.leftOut.size(), kLeftOutNamed);
    for (std::size_t i = 0; i < named; ++i) {
      const LeftOutGrind& grind = capability.leftOut[i];
      view.leftOutLines.push_back(
          LocalTimeText(grind.time) + "   " + Utf8ToCp1250(grind.rollId) + "   " +
          Text(grind.reason == LeftOutReason::kNoTolerance ? txWithoutTolerance : txWithoutFit,
               language));
    }
    if (named < capability.leftOut.size()) {
      view.leftOutLines.push_back(Text(txMoreLeftOut, language) +
                                  FormatClassic(" %zu", capability.leftOut.size() - named));
    }
  }
  // The order is fixed by position: the crown error is element 0, the taper element 1.
  view.characteristics = {
      CharacteristicViewOf(capability.crownError, txCrownError, capability.counted,
                           capability.commonTolerance, language),
      CharacteristicViewOf(capability.taper, txColTaper, capability.counted,
                           capability.commonTolerance, language)};
  return view;
}

}  // namespace brimtal
