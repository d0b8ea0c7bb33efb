#include "plot_axes.h"

#include <algorithm>
#include <cmath>

#include "platform/classic_locale.h"
#include "words/signed_zero.h"

namespace brimtal {
namespace {

// The least distance between the frame's top and bottom, in mm: a flat series still gets
// a frame to draw in, and its ticks a step the labels can tell apart.
constexpr double kLeastDepthSpan = 0.002;

double Clamped(double value) {
  return std::clamp(value, -kLargestPlotValue, kLargestPlotValue);
}

// A round step of about (to - from) / about: 1, 2 or 5 times a power of ten. Zero where
// none is finite and above zero.
double RoundStep(double from, double to, int about) {
  // Each end divided first: the span of -1e308 ... 1e308 overflows, its share does not.
  const double raw = to / about - from / about;
  if (!(raw > 0) || !std::isfinite(raw)) return 0.0;
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  if (!(magnitude > 0) || !std::isfinite(magnitude)) return 0.0;
  for (double f : {1.0, 2.0, 5.0, 10.0}) {
    if (raw <= f * magnitude) return std::isfinite(f * magnitude) ? f * magnitude : 0.0;
  }
  return 0.0;
}

std::string Label(double value, int decimals) {
  // Whole digits of a huge value would run across the plot; such a label goes short.
  if (std::fabs(value) >= 1e9) return FormatWithoutNegativeZero("%.3g", value);
  return FormatWithoutNegativeZero(FormatClassic("%%.%df", decimals).c_str(), value);
}

}  // namespace

std::vector<AxisTick> AxisTicks(double from, double to, int about, int mostDecimals) {
  std::vector<AxisTick> ticks;
  if (!std::isfinite(from) || !std::isfinite(to) || !(to > from)) return ticks;
  about = std::clamp(about, 2, static_cast<int>(kMostAxisTicks) / 2);
  const double step = RoundStep(from, to, about);
  if (step == 0.0) return ticks;
  const int decimals =
      std::clamp(static_cast<int>(std::ceil(-std::log10(step))), 0, std::max(mostDecimals, 0));
  // Ticks are counted, not stepped through: adding a step to a value a billion times
  // larger adds nothing, and a loop that waits for it to pass the end never ends.
  const double first = std::ceil(from / step), last = std::floor(to / step);
  if (!std::isfinite(first) || !std::isfinite(last) || last < first) return ticks;
  const double count = std::min(last - first + 1, static_cast<double>(kMostAxisTicks));
  for (int i = 0; i < static_cast<int>(count); ++i) {
    const double value = (first + i) * step;
    if (!std::isfinite(value) || value < from || value > to) continue;
    if (!ticks.empty() && !(value > ticks.back().value)) continue;
    ticks.push_back({value == 0.0 ? 0.0 : value, Label(value, decimals)});
  }
  return ticks;
}

std::vector<AxisTick> LengthAxisTicks(double fromMm, double toMm, int about, int mostDecimals,
                                      LengthUnits units) {
  if (units == LengthUnits::kMetric) return AxisTicks(fromMm, toMm, about, mostDecimals);
  std::vector<AxisTick> ticks =
      AxisTicks(ShownLength(fromMm, Kept::kMillimetre, units),
                ShownLength(toMm, Kept::kMillimetre, units), about, mostDecimals + 1);
  for (AxisTick& tick : ticks) tick.value = KeptLength(tick.value, Kept::kMillimetre, units);
  return ticks;
}

DepthRange PlotDepthRange(const PlotSeries& series) {
  double deepest = 0.0, highest = 0.0;
  const auto take = [&](double depth) {
    if (std::isnan(depth)) return;
    deepest = std::max(deepest, Clamped(depth));
    highest = std::min(highest, Clamped(depth));
  };
  for (const PlotPoint& p : series.target) take(p.depth);
  for (const PlotReading& r : series.readings) take(r.at.depth);
  for (const PlotPoint& p : series.correction) take(p.depth);  // drawn when asked for
  if (series.tolerance && *series.tolerance > 0) {
    const double band = Clamped(*series.tolerance);
    deepest = Clamped(deepest + band);
    highest = Clamped(highest - band);
  }
  if (deepest - highest < kLeastDepthSpan) {
    const double middle = deepest / 2 + highest / 2;
    deepest = middle + kLeastDepthSpan / 2;
    highest = middle - kLeastDepthSpan / 2;
  }
  // Each end's share: the span of the largest values would overflow.
  const double margin = deepest * 0.08 - highest * 0.08;
  return {highest - margin, deepest + margin};
}

std::string ExaggerationText(double exaggeration) {
  if (!std::isfinite(exaggeration)) return "?";
  if (exaggeration >= 1e9) return FormatClassic("%.2g", exaggeration);
  return FormatClassic("%.0f", exaggeration);
}

}  // namespace brimtal
