#pragma once
// The crown plot's axes as numbers, apart from any painter: the depth range its frame
// shows and the round ticks along each axis with their labels. Every range a field or a
// reading can give (a hair's breadth, 1e300, a denormal, none at all) yields a finite
// frame and a bounded number of ticks, so that painting always ends.

#include <cstddef>
#include <string>
#include <vector>

#include "measuring_sheet.h"

namespace brimtal {

// However a range falls, an axis never carries more ticks than this.
inline constexpr std::size_t kMostAxisTicks = 24;

// Values beyond this are drawn at it: far past anything a gauge reads, and the frame's
// span stays a finite number.
inline constexpr double kLargestPlotValue = 1e300;

struct AxisTick {
  double value = 0.0;
  std::string label;  // ASCII, never a negative zero
};

// Round ticks (1, 2 or 5 times a power of ten apart) at about `about` places from `from`
// to `to`, labelled with as many decimals as the step needs, at most `mostDecimals`. None
// for a range that is empty, reversed or not finite.
std::vector<AxisTick> AxisTicks(double from, double to, int about, int mostDecimals);
// The same along a length's axis in mm, its ticks round and labelled in units: in inches a
// decimal more at most, each tick's value still in mm where it is drawn.
std::vector<AxisTick> LengthAxisTicks(double fromMm, double toMm, int about, int mostDecimals,
                                      LengthUnits units);

// The depths at the frame's top and bottom: the target, the readings and the tolerance
// band, with a margin; at least a few micrometres apart, finite whatever the series holds.
struct DepthRange {
  double top = 0.0, bottom = 1.0;
};
DepthRange PlotDepthRange(const PlotSeries& series);

// The vertical exaggeration as its axis states it: "250", or "1.2e+12" where whole
// digits would run on.
std::string ExaggerationText(double exaggeration);

}  // namespace brimtal
