/*
 * Turns a worked-out capability study into the words, points, lines and scales of its page, taking
 * indices and verdicts as they come. MakeCapabilityView writes the header and the notes on missing
 * or left-out grinds, then has CharacteristicViewOf assemble the texts, both control charts and
 * the histogram of each characteristic. Chart values are shares of the tolerance, so the tolerance
 * limits lie at 1 and -1. In each chart the lines are gathered before the scale, which is measured
 * over them. Grinder and roll names come in as UTF-8 and are turned into Windows-1250 here.
 */
#include "capability_view.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <map>

#include "geometry/shape_text.h"
#include "history/local_time.h"
#include "history_texts.h"
#include "measuring_sheet.h"
#include "platform/classic_locale.h"
#include "texts/cp1250.h"
#include "texts/filled_text.h"
#include "texts/text_table.h"
#include "words/grind_words.h"
#include "words/signed_zero.h"
#include "words/unit_words.h"

namespace brimtal {
namespace {

constexpr std::int64_t kDay = 86400;

std::string Text(TextId id, Language language) {
  return std::string(TextTable(id, language));
}

std::string Figure(const std::optional<double>& value) {
  return value ? FormatWithoutNegativeZero("%.2f", *value) : std::string("-");
}

std::string Share(double value) {
  return FormatWithoutNegativeZero("%+.3f", value);
}

// The scale reaches the values and every line, so that no limit is drawn off the chart.
ChartScale ScaleOver(const std::vector<double>& values, const std::vector<ChartLine>& lines,
                     std::string title, bool neverBelowZero) {
  // The first value replaces both zeros, so zero is not forced into the range: values 0.2 and 0.5
  // with a line at 1.0 ask for 0.2 to 1.0. With neither values nor lines the range stays 0 to 0.
  double low = 0.0, high = 0.0;
  bool any = false;
  const auto reach = [&](double v) {
    low = any ? std::min(low, v) : v;
    high = any ? std::max(high, v) : v;
    any = true;
  };
  for (double v : values) reach(v);
  for (const ChartLine& line : lines) reach(line.value);
  ChartScale scale = MakeChartScale(low, high, 4, "%.2f");
  // A range is never negative: its scale starts at zero.
  if (neverBelowZero && scale.low < 0) {
    // The ticks below zero must go with the lower end, or they would lie outside the scale.
    scale.low = 0;
    std::erase_if(scale.ticks, [](const ChartTick& tick) { return tick.value < 0; });
  }
  scale.title = std::move(title);
  return scale;
}

// Over the points; a chart without any spans the period studied, never a day in 1970.
ChartScale TimeScaleOf(const std::vector<std::int64_t>& times, const CapabilityStudy& study) {
  // The first and last times are taken as the ends, so the times are expected in time order. A
  // period with both ends zero counts as not given.
  if (!times.empty()) return MakeTimeScale(times.front(), times.back(), 5);
  if (study.periodFrom != 0 || study.periodTo != 0) {
    return MakeTimeScale(study.periodFrom, study.periodTo, 5);
  }
  return MakeTimeScale(0, kDay, 5);
}

std::string LimitLabel(TextId id, double value, Language language) {
  return Text(id, language) + " " + Share(value);
}

std::vector<ChartLine> ToleranceLines(const CharacteristicCapability& c, Language language) {
  // A one-sided characteristic has no lower limit and so gets the line at 1.0 alone.
  std::vector<ChartLine> lines{
      {1.0, LimitLabel(txUpperTolerance, 1.0, language), ChartLineKind::kToleranceLimit}};
  if (!c.oneSided) {
    lines.push_back(
        {-1.0, LimitLabel(txLowerTolerance, -1.0, language), ChartLineKind::kToleranceLimit});
  }
  return lines;
}

// "Cp 1.33 (95 %: 1.02-1.64)   Cpk 1.21 (95 % >= 0.95)   Pp 1.30   Ppk 1.18   n = 30"; a
// one-sided characteristic names its upper indices Cpu and Ppu.
std::string IndicesText(const CharacteristicCapability& c, std::size_t counted) {
  // Stands in when no indices were worked out, so that Cpk and Ppk read "-" while the line keeps
  // its form and its n.
  const CapabilityIndices none;
  const CapabilityIndices& i = c.indices ? *c.indices : none;
  const char* centred = c.oneSided ? "Cpu" : "Cpk";
  const char* performance = c.oneSided ? "Ppu" : "Ppk";
  std::string text;
  if (!c.oneSided) {
    text += "Cp " + Figure(i.cp);
    if (c.cpBounds) {
      text += " (95 %: " + Figure(c.cpBounds->lower) + "-" + Figure(c.cpBounds->upper) + ")";
    }
    text += "   ";
  }
  text += std::string(centred) + " " + Figure(i.cpk);
  if (c.cpkLowerBound) text += " (95 % >= " + Figure(*c.cpkLowerBound) + ")";
  if (!c.oneSided) text += "   Pp " + Figure(i.pp);
  text += "   " + std::string(performance) + " " + Figure(i.ppk);
  return text + FormatClassic("   n = %zu", counted);
}

std::string RulesText(const std::vector<int>& rules) {
  std::string text;
  for (int rule : rules) text += (text.empty() ? "" : ", ") + std::to_string(rule);
  return text;
}

TextId RuleSetText(RuleSet rules) {
  return rules == RuleSet::kWesternElectric ? txRulesWesternElectric : txRulesNelson;
}

VerdictKind KindOf(CapabilityVerdict verdict) {
  switch (verdict) {
    case CapabilityVerdict::kCapable:
      return VerdictKind::kCapable;
    case CapabilityVerdict::kMarginal:
      return VerdictKind::kMarginal;
    case CapabilityVerdict::kNotCapable:
      return VerdictKind::kNotCapable;
    case CapabilityVerdict::kNotInControl:
      return VerdictKind::kNotInControl;
    case CapabilityVerdict::kNone:
      break;
  }
  return VerdictKind::kNone;
}

std::string VerdictText(const CharacteristicCapability& c, RuleSet rules, Language language) {
  // Under the percentile method the verdict is worded by Ppk or Ppu. The bounds 1.33 and 1.00
  // below are only words, since the verdict comes ready in c: if the rule behind it changes, these
  // texts must change too.
  const std::string index =
      c.oneSided ? (c.percentiles ? "Ppu" : "Cpu") : (c.percentiles ? "Ppk" : "Cpk");
  switch (c.verdict) {
    case CapabilityVerdict::kCapable:
      return Text(txCapable, language) + " (" + index + " >= 1.33)";
    case CapabilityVerdict::kMarginal:
      return Text(txMarginal, language) + " (1.00 <= " + index + " < 1.33)";
    case CapabilityVerdict::kNotCapable:
      return Text(txNotCapable, language) + " (" + index + " < 1.00)";
    case CapabilityVerdict::kNotInControl: {
      std::string text = Text(txNotInControl, language) + " (" + Text(RuleSetText(rules), language);
      const std::vector<int> fired = RulesFired(c.flags);
      // Rules and ranges are named independently of each other. With rules 1 and 5 fired and a
      // range outside, the bracket reads as the rule set, ": 1, 5", then "; " and the moving range
      // above its upper limit.
      if (!fired.empty()) text += ": " + RulesText(fired);
      if (!c.chart.rangesOutside.empty()) {
        text += "; " + Text(txMovingRange, language) + " > " + Text(txUpperLimit, language);
      }
      return text + ")";
    }
    case CapabilityVerdict::kNone:
      break;
  }
  return {};
}

std::string MethodText(const CharacteristicCapability& c, Language language) {
  if (c.noSpread && !c.chart.values.empty()) return Text(txNoSpread, language);
  if (!c.percentiles || !c.normality) return {};
  // Three decimals would show a very small p as zero: 0.0004 is written "4.0e-04", while 0.02 is
  // written "0.020".
  const std::string p = FormatClassic(c.normality->p < 0.001 ? "%.1e" : "%.3f", c.normality->p);
  return FilledText(txNotNormal, language, {p}) + ": " + Text(txPercentileMethod, language);
}

std::string OutsideText(const CharacteristicCapability& c, Language language) {
  if (c.chart.values.empty()) return {};
  std::string text = Text(txOutsideTolerance, language) + ": " + Text(txObserved, language) +
                     FormatClassic(" %.0f ppm", c.outsideShare.observedPpm);
  // The expected share is given only where the percentile method is not in use; the observed one
  // stands for every chart with values.
  if (c.outsideShare.expectedPpm && !c.percentiles) {
    text +=
        ", " + Text(txExpected, language) + FormatClassic(" %.0f ppm", *c.outsideShare.expectedPpm);
  }
  return text;
}

std::string InMmText(const CharacteristicCapability& c, std::size_t counted,
                     const std::optional<double>& tolerance, Language language, LengthUnits units) {
  // Without a tolerance the shares cannot be turned back into lengths, so there is no line. With a
  // tolerance of 0.020 mm, a mean of 0.25 becomes 0.25 * 0.020 = +0.0050 mm.
  if (!tolerance || counted == 0 || c.chart.values.empty()) return {};
  const double t = *tolerance;
  const ControlChart& chart = c.chart;
  // The chart is in shares of the tolerance; this line gives its figures in length units.
  const auto signedFigure = [units](double mm) {
    return LengthWithoutNegativeZero(mm, Kept::kMillimetre, units, {.decimals = 4, .sign = true});
  };
  // The escape is the plus-minus sign as a single Windows-1250 byte, the encoding of the texts
  // around it.
  std::string text = InUnits(Text(txInMm, language), units) + " \xB1" +
                     FormatLength(t, Kept::kMillimetre, units, {.decimals = 3}) + " " +
                     std::string(UnitTable(unSmall, UnitColumn(units))) + ": " +
                     Text(txMean, language) + " " + signedFigure(chart.mean * t);
  if (!chart.movingRanges.empty() && !c.noSpread) {
    text += ", " + Text(txLowerLimit, language) + " " + signedFigure(chart.lowerLimit * t) + ", " +
            Text(txUpperLimit, language) + " " + signedFigure(chart.upperLimit * t);
  }
  return text;
}

}  // namespace

std::string_view ControlChartView::FlagsAt(std::size_t i) const {
  // A binary search, so flags must be in ascending order of point with one entry for each;
  // IndividualsView builds them so. The returned text points into flags and lasts only as long as
  // that entry stays unchanged. A point without a flag gives an empty text.
  const auto at = std::lower_bound(flags.begin(), flags.end(), i,
                                   [](const std::pair<std::size_t, std::string>& flag,
                                      std::size_t p) { return flag.first < p; });
  return at != flags.end() && at->first == i ? std::string_view(at->second) : std::string_view();
}

namespace {

// A chart of these values at these times, nothing marked yet.
ControlChartView PointsOf(std::vector<double> values, std::vector<std::int64_t> times) {
  ControlChartView view;
  view.values = std::move(values);
  view.times = std::move(times);
  // Both lists get one entry per value, because the callers set them by point index without
  // growing them.
  view.marked.assign(view.values.size(), false);
  view.outsideTolerance.assign(view.values.size(), false);
  return view;
}

ControlChartView IndividualsView(const CharacteristicCapability& c, const std::string& name,
                                 const CapabilityStudy& study, Language language) {
  const ControlChart& chart = c.chart;
  ControlChartView view = PointsOf(chart.values, c.times);
  for (std::size_t i : chart.outside) view.marked[i] = true;
  std::vector<RuleFlag> flags = c.flags;
  // Sorting brings the flags of one point together, so the loop below can merge them by looking at
  // the last entry alone. Being stable, it keeps the order of rules within a point: point 7 rule
  // 1, point 3 rule 2, point 7 rule 5 become "2" at point 3 and "1,5" at point 7.
  std::stable_sort(flags.begin(), flags.end(),
                   [](const RuleFlag& a, const RuleFlag& b) { return a.point < b.point; });
  for (const RuleFlag& flag : flags) {
    view.marked[flag.point] = true;
    if (view.flags.empty() || view.flags.back().first != flag.point) {
      view.flags.emplace_back(flag.point, std::string());
    }
    std::string& text = view.flags.back().second;
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on "," + string.
    if (!text.empty()) text += ',';
    text += std::to_string(flag.rule);
  }
  for (std::size_t i : c.outsideLimits) view.outsideTolerance[i] = true;
  // One grind has no moving range, and equal values no spread: their control limits
  // would only repeat the centre.
  const bool hasLimits = !chart.movingRanges.empty() && !c.noSpread;
  if (!chart.values.empty()) {
    view.lines.push_back(
        {chart.mean, LimitLabel(txCentreLine, chart.mean, language), ChartLineKind::kCentre});
  }
  if (hasLimits) {
    view.lines.push_back({chart.upperLimit, LimitLabel(txUpperLimit, chart.upperLimit, language),
                          ChartLineKind::kControl});
    view.lines.push_back({chart.lowerLimit, LimitLabel(txLowerLimit, chart.lowerLimit, language),
                          ChartLineKind::kControl});
  }
  // Added even when there are no grinds, so that an empty chart still has something for its scale
  // to span.
  for (ChartLine& line : ToleranceLines(c, language)) view.lines.push_back(std::move(line));
  view.scale = ScaleOver(
      view.values, view.lines,
      name + ": " + Text(txIndividuals, language) + " [" + Text(txShareOfTolerance, language) + "]",
      false);
  view.timeScale = TimeScaleOf(view.times, study);
  return view;
}

ControlChartView MovingRangesView(const CharacteristicCapability& c, const std::string& name,
                                  const CapabilityStudy& study, Language language) {
  const ControlChart& chart = c.chart;
  // A range belongs to the later of its two grinds.
  std::vector<std::int64_t> times;
  // Starts at the second grind: times t0, t1, t2 leave t1 and t2 for the two ranges between them.
  for (std::size_t i = 1; i < c.times.size(); ++i) times.push_back(c.times[i]);
  ControlChartView view = PointsOf(chart.movingRanges, std::move(times));
  // These indices count ranges, not grinds: index 0 is the range between the first grind and the
  // second.
  for (std::size_t i : chart.rangesOutside) view.marked[i] = true;
  if (!chart.movingRanges.empty() && !c.noSpread) {
    view.lines = {
        {chart.meanMovingRange, LimitLabel(txCentreLine, chart.meanMovingRange, language),
         ChartLineKind::kCentre},
        {chart.movingRangeLimit, LimitLabel(txUpperLimit, chart.movingRangeLimit, language),
         ChartLineKind::kControl}};
  }
  view.scale = ScaleOver(
      view.values, view.lines,
      name + ": " + Text(txMovingRange, language) + " [" + Text(txShareOfTolerance, language) + "]",
      true);
  view.timeScale = TimeScaleOf(view.times, study);
  return view;
}

// The characteristic is named above the charts; its histogram stands beside them.
HistogramView HistogramViewOf(const CharacteristicCapability& c, Language language) {
  HistogramView view;
  view.title = Text(txHistogram, language) + " [" + Text(txShareOfTolerance, language) + "]";
  view.bins = c.histogram.bins;
  view.curve = c.histogram.curve;
  view.lines = ToleranceLines(c, language);
  // Both edges of each bin go into the scale, so the outermost bars fit whole. Without bins the
  // tolerance lines alone set it.
  std::vector<double> edges;
  for (const HistogramBin& bin : view.bins) {
    edges.push_back(bin.low);
    edges.push_back(bin.high);
    view.highestCount = std::max(view.highestCount, bin.count);
  }
  view.scale = ScaleOver(edges, view.lines, {}, false);
  return view;
}

std::string PointWords(std::int64_t time, const std::string& roll, double value) {
  return LocalTimeText(time) + "   " + Utf8ToCp1250(roll) + "   " + Share(value);
}

std::vector<std::string> FlaggedLines(const CharacteristicCapability& c,
                                      const std::vector<std::string>& rolls, Language language) {
  std::vector<std::string> lines;
  // The reasons of the few points that have one, by point: a text per point of a million
  // would cost more than the study.
  std::map<std::size_t, std::string> reasons;
  // A point caught for several reasons gets one text, joined by "; " in the order of the loops
  // below: tolerance, control limits, rules. The map then yields the points in ascending order.
  const auto add = [&](std::size_t i, const std::string& reason) {
    std::string& text = reasons[i];
    if (!text.empty()) text += "; ";
    text += reason;
  };
  for (std::size_t i : c.outsideLimits) {
    // The value tells the side: 1.2 is past the upper tolerance, and a point listed here that is
    // not above 1.0 is past the lower one.
    add(i, Text(c.chart.values[i] > 1.0 ? txUpperTolerance : txLowerTolerance, language));
  }
  for (std::size_t i : c.chart.outside) {
    add(i, Text(txUpperLimit, language) + "/" + Text(txLowerLimit, language));
  }
  for (const RuleFlag& flag : c.flags) {
    add(flag.point, Text(txRule, language) + " " + std::to_string(flag.rule));
  }
  std::size_t flagged = 0;
  for (const auto& [i, reason] : reasons) {
    // Counting goes on after the naming stops, since the closing line needs the total. If
    // kFlaggedNamed were 10, 13 flagged points would give ten lines and a last one ending in 3.
    if (++flagged > kFlaggedNamed) continue;
    // c.rolls holds each point's index into the shared list of roll names; a point without a valid
    // index gets an empty name. The branches differ in type, so the result is a temporary string,
    // which the reference keeps alive to the end of the loop body.
    const std::string& roll =
        i < c.rolls.size() && c.rolls[i] < rolls.size() ? rolls[c.rolls[i]] : "";
    lines.push_back(PointWords(c.times[i], roll, c.chart.values[i]) + "   " + reason);
  }
  if (flagged > kFlaggedNamed) {
    lines.push_back(Text(txMoreLeftOut, language) + FormatClassic(" %zu", flagged - kFlaggedNamed));
  }
  return lines;
}

CharacteristicView CharacteristicViewOf(const Capability& capability,
                                        const CharacteristicCapability& c, TextId name,
                                        const CapabilityStudy& study, Language language,
                                        LengthUnits units) {
  CharacteristicView view;
  view.name = Text(name, language);
  // Enough grinds without any spread still get the line, with "-" for the missing indices. With
  // too few grinds and no indices it stays empty.
  if (c.indices || (c.noSpread && c.chart.values.size() >= kFewestGrindsForIndices)) {
    view.indices = IndicesText(c, c.chart.values.size());
  }
  view.verdictKind = KindOf(c.verdict);
  view.verdict = VerdictText(c, capability.rules, language);
  view.outside = OutsideText(c, language);
  view.method = MethodText(c, language);
  view.inMm = InMmText(c, capability.counted, capability.commonTolerance, language, units);
  view.individuals = IndividualsView(c, view.name, study, language);
  view.movingRanges = MovingRangesView(c, view.name, study, language);
  view.histogram = HistogramViewOf(c, language);
  view.flaggedLines = FlaggedLines(c, capability.rollNames, language);
  return view;
}

TextId ShapeTextOf(const std::string& shape) {
  const std::optional<ShapeKind> kind = ShapeKindNamed(shape);
  return kind ? ShapeNameText(*kind) : txAllShapes;
}

// Must stand in the order of the Characteristic values: MakeCapabilityView uses one number both as
// this index and, by a cast, as the characteristic.
constexpr TextId kCharacteristicNames[kCharacteristicCount] = {txCrownError, txColTaper,
                                                               txLargestDeviationShare};

// Ranks verdicts so that MakeGrinderRows can keep the worst one. Being out of control outranks
// being not capable, and no verdict ranks lowest, so that any real one replaces it.
int Severity(VerdictKind kind) {
  switch (kind) {
    case VerdictKind::kNotInControl:
      return 4;
    case VerdictKind::kNotCapable:
      return 3;
    case VerdictKind::kMarginal:
      return 2;
    case VerdictKind::kCapable:
      return 1;
    case VerdictKind::kNone:
      break;
  }
  return 0;
}

}  // namespace

// Ticks fall on local midnights of whole days, or on the first day of a month, at the finest step
// that fits about count of them into the span. The ends may come in either order.
ChartScale MakeTimeScale(std::int64_t from, std::int64_t to, int count) {
  if (to < from) std::swap(from, to);
  // Widened by half a day on each side, so that a single grind, whose two ends are equal, still
  // gets a scale a day wide with the grind in its middle.
  if (to - from < kDay) {
    from -= kDay / 2;
    to += kDay / 2;
  }
  ChartScale scale;
  scale.low = static_cast<double>(from);
  scale.high = static_cast<double>(to);
  struct Step {
    int days, months;
  };
  // In each step either days or months is zero. They must stay in ascending order, as the first
  // that fits is taken.
  static constexpr Step kSteps[] = {{1, 0},  {2, 0},   {7, 0},   {14, 0},  {0, 1},
                                    {0, 2},  {0, 3},   {0, 6},   {0, 12},  {0, 24},
                                    {0, 60}, {0, 120}, {0, 240}, {0, 600}, {0, 1200}};
  const double span = static_cast<double>(to - from);
  // The mean month of 30.44 days serves only to choose the step. For 90 days and a count of 5,
  // steps of 14 days would give 6.4 and are passed over, while months give about 3 and are taken.
  const auto length = [](const Step& s) {
    return s.days > 0 ? s.days * 86400.0 : s.months * 30.44 * 86400.0;
  };
  Step step = kSteps[std::size(kSteps) - 1];
  for (const Step& s : kSteps) {
    if (span / length(s) <= count) {
      step = s;
      break;
    }
  }
  const std::optional<std::tm> start = LocalCalendar(from);
  if (!start) return scale;
  std::tm tick = *start;
  tick.tm_hour = tick.tm_min = tick.tm_sec = 0;
  // Lets mktime find out for each tick whether summer time applies; a flag carried over from the
  // start would shift ticks beyond a clock change by an hour.
  tick.tm_isdst = -1;
  if (step.months > 0) {
    tick.tm_mday = 1;
    const int months = step.months;
    // Rounds down to a multiple of the step, counted in months from 1900, so that ticks keep to
    // the same months wherever the period begins. With steps of 3, May 2024 is 124 * 12 + 4 =
    // 1492, which becomes 1491: year 124, month 3, that is April 2024.
    const int index = (tick.tm_year * 12 + tick.tm_mon) / months * months;
    tick.tm_year = index / 12;
    tick.tm_mon = index % 12;
  }
  // Steps by index from the first, each made anew from the calendar: never a loop that a
  // range of a few seconds or of centuries could hold.
  const std::tm first = tick;
  for (int i = 0; i <= count + 2; ++i) {
    std::tm at = first;
    if (step.months > 0) {
      at.tm_mon += i * step.months;
    } else {
      at.tm_mday += i * step.days;
    }
    // mktime also carries days and months past their range into the next month or year and writes
    // the result back into at. The label below must therefore be made after this call.
    const std::time_t time = std::mktime(&at);
    if (time == static_cast<std::time_t>(-1)) break;
    // The first tick was rounded down to its day or month, so it may lie before the scale; the
    // loop's two spare rounds make up for such ticks.
    if (time < from) continue;
    if (time > to) break;
    const char* format = step.months >= 12 ? "%04d"
                         : step.months > 0 ? "%04d-%02d"
                                           : "%04d-%02d-%02d";
    scale.ticks.push_back({static_cast<double>(time),
                           FormatClassic(format, at.tm_year + 1900, at.tm_mon + 1, at.tm_mday)});
  }
  return scale;
}

CapabilityView MakeCapabilityView(const Capability& capability, const CapabilityStudy& study,
                                  Language language, LengthUnits units) {
  CapabilityView view;
  view.title = Text(txCapability, language);
  // ViewOfAnswer replaces the first entry by position, so the grinder's line must stay first.
  view.header = {
      Text(txColGrinder, language) + ": " +
          (study.grinder.empty() ? Text(txAllGrinders, language) : Utf8ToCp1250(study.grinder)),
      Text(txShape, language) + ": " +
          Text(study.shape.empty() ? txAllShapes : ShapeTextOf(study.shape), language),
      Text(txPeriod, language) + ": " + study.from + " - " + study.to,
      Text(txRuleSet, language) + ": " + Text(RuleSetText(capability.rules), language)};
  view.count = FormatClassic("n = %zu", capability.counted);
  // Said only when nothing was read at all: grinds that were read but left out are explained by
  // the left-out lines further down.
  if (capability.counted == 0 && capability.leftOut.empty()) {
    // The choices that narrowed the period, so that an empty study says which one did.
    std::vector<std::string> choices;
    if (!study.grinder.empty())
      choices.push_back(Text(txColGrinder, language) + " " + Utf8ToCp1250(study.grinder));
    if (!study.shape.empty())
      choices.push_back(Text(txShape, language) + " " + Text(ShapeTextOf(study.shape), language));
    if (choices.empty()) {
      view.noGrinds = Text(txNoGrindsInPeriod, language);
    } else {
      view.noGrinds = Text(txNoGrindsFor, language) + " " + choices[0];
      if (choices.size() > 1) view.noGrinds += ", " + choices[1];
      view.noGrinds += ".";
    }
  }
  // Holds for a study with no grinds as well, which thus carries this note beside noGrinds.
  if (capability.counted < kFewestGrindsForIndices) {
    view.tooFew = Text(txTooFewGrinds, language) + FormatClassic(" %zu ", capability.counted) +
                  Text(txOf, language) + FormatClassic(" %zu", kFewestGrindsForIndices);
  }
  if (!capability.leftOut.empty()) {
    std::vector<std::string> reasons;
    const std::pair<std::size_t, TextId> counts[] = {
        {capability.withoutTolerance, txWithoutTolerance},
        {capability.withoutFit, txWithoutFit},
        {capability.beyondReason, txBeyondReason}};
    for (const auto& [count, text] : counts) {
      if (count > 0) reasons.push_back(FormatClassic("%zu ", count) + Text(text, language));
    }
    // Takes the first reason unasked, so a capability with left-out grinds must have at least one
    // of the three counts above zero.
    view.leftOut = Text(txLeftOut, language) + ": " + reasons[0];
    for (std::size_t i = 1; i < reasons.size(); ++i) view.leftOut += ", " + reasons[i];
    const std::size_t named = std::min(capability.leftOut.size(), kLeftOutNamed);
    for (std::size_t i = 0; i < named; ++i) {
      const LeftOutGrind& grind = capability.leftOut[i];
      const TextId reason = grind.reason == LeftOutReason::kNoTolerance ? txWithoutTolerance
                            : grind.reason == LeftOutReason::kNoFit     ? txWithoutFit
                                                                        : txBeyondReason;
      view.leftOutLines.push_back(LocalTimeText(grind.time) + "   " + Utf8ToCp1250(grind.rollId) +
                                  "   " + Text(reason, language));
    }
    if (named < capability.leftOut.size()) {
      view.leftOutLines.push_back(Text(txMoreLeftOut, language) +
                                  FormatClassic(" %zu", capability.leftOut.size() - named));
    }
  }
  // Built for an empty study too: its charts then have no points but keep their titles, tolerance
  // lines and time scale.
  for (std::size_t c = 0; c < kCharacteristicCount; ++c) {
    view.characteristics[c] =
        CharacteristicViewOf(capability, capability.of(static_cast<Characteristic>(c)),
                             kCharacteristicNames[c], study, language, units);
  }
  return view;
}

std::vector<GrinderRow> MakeGrinderRows(const std::vector<GrinderCapability>& grinders,
                                        Language language) {
  std::vector<GrinderRow> rows;
  for (const GrinderCapability& g : grinders) {
    GrinderRow row;
    row.grinder = Utf8ToCp1250(g.grinder);
    row.n = FormatClassic("%zu", g.capability.counted);
    std::vector<int> fired;
    for (std::size_t c = 0; c < kCharacteristicCount; ++c) {
      const CharacteristicCapability& ch = g.capability.of(static_cast<Characteristic>(c));
      // The same choice between Ppk and Cpk that VerdictText makes, so the figure in the row is
      // the one its verdict speaks of.
      const std::optional<double> index =
          ch.indices ? (ch.percentiles ? ch.indices->ppk : ch.indices->cpk) : std::nullopt;
      row.cpk[c] = Figure(index);
      if (ch.cpkLowerBound) row.cpk[c] += " (>= " + Figure(*ch.cpkLowerBound) + ")";
      const VerdictKind kind = KindOf(ch.verdict);
      // Only a strictly worse verdict replaces the one held, so among equals the first
      // characteristic gives the words. Marginal, then not in control, then not capable ends as
      // not in control.
      if (Severity(kind) > Severity(row.verdictKind)) {
        row.verdictKind = kind;
        // The rules are left out of these words because the row lists them apart, gathered over
        // all characteristics.
        row.verdict = kind == VerdictKind::kNotInControl
                          ? Text(txNotInControl, language)
                          : VerdictText(ch, g.capability.rules, language);
      }
      for (int rule : RulesFired(ch.flags)) fired.push_back(rule);
    }
    // Rules fired by several characteristics are named once: 1 and 5 from one, 1 and 2 from
    // another give "1, 2, 5". The sort must come first, as unique drops only neighbouring repeats.
    std::sort(fired.begin(), fired.end());
    fired.erase(std::unique(fired.begin(), fired.end()), fired.end());
    row.rulesFired = RulesText(fired);
    rows.push_back(std::move(row));
  }
  return rows;
}

// Words one point just as the flagged lines do, without the reason. A point past the last value
// gives an empty text; c.times is expected to hold a time for every value.
std::string PointText(const Capability& capability, Characteristic characteristic,
                      std::size_t point) {
  const CharacteristicCapability& c = capability.of(characteristic);
  if (point >= c.chart.values.size()) return {};
  const std::string& roll = point < c.rolls.size() && c.rolls[point] < capability.rollNames.size()
                                ? capability.rollNames[c.rolls[point]]
                                : std::string();
  return PointWords(c.times[point], roll, c.chart.values[point]);
}

}  // namespace brimtal
