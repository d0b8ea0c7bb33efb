// Any numbers as a plot's inputs: a range straight to the ticks, and a shape with every
// parameter its fields accept (denormals, 1e-300, 1e300, a flat profile) through the plot's
// series to its frame and ticks. The painters draw nothing but these: a bounded number of
// finite, increasing ticks inside their range, never a "-0" label, and a finite frame of
// some height, means that painting ends.
//
// The bytes: the shape's kind; then doubles, their bits as given: L, h, M, five parameters
// (the angle is the first), a reading, the tolerance, a range's two ends; a byte of the
// ticks wanted; then pairs of a point table.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "geometry/crown_formulas.h"
#include "geometry/crown_shape.h"
#include "geometry/measuring_points.h"
#include "session/measuring_sheet.h"
#include "session/plot_axes.h"

namespace {

using namespace brimtal;

struct Bytes {
  const unsigned char* data;
  std::size_t size;
  double Number() {
    double value = 0;
    if (size >= sizeof value) {
      std::memcpy(&value, data, sizeof value);
      data += sizeof value;
      size -= sizeof value;
    } else {
      size = 0;
    }
    return value;
  }
  unsigned char Byte() {
    if (size == 0) return 0;
    --size;
    return *data++;
  }
};

// Within [least, most] as a field would have it: a value outside is brought in, so that
// the fuzzer's every number is some accepted input.
double Accepted(double value, double least, double most) {
  if (!std::isfinite(value)) return least;
  if (value >= least && value <= most) return value;
  return least + std::fmod(std::fabs(value), most - least);
}

FUZZ_CHECKER void CheckTicks(const std::vector<AxisTick>& ticks, double from, double to) {
  FUZZ_CHECK(ticks.size() <= kMostAxisTicks);
  for (std::size_t i = 0; i < ticks.size(); ++i) {
    FUZZ_CHECK(std::isfinite(ticks[i].value));
    FUZZ_CHECK(ticks[i].value >= from && ticks[i].value <= to);
    if (i > 0) FUZZ_CHECK(ticks[i].value > ticks[i - 1].value);
    const std::string& label = ticks[i].label;
    FUZZ_CHECK(!label.empty() && label.size() <= 16);
    if (label[0] == '-') FUZZ_CHECK(label.find_first_of("123456789") != std::string::npos);
  }
}

FUZZ_CHECKER void CheckPlot(const PlotSeries& series, bool accepted) {
  const DepthRange depths = PlotDepthRange(series);
  FUZZ_CHECK(std::isfinite(depths.top) && std::isfinite(depths.bottom));
  FUZZ_CHECK(depths.bottom > depths.top);
  const std::vector<AxisTick> depthTicks = AxisTicks(depths.top, depths.bottom, 5, 4);
  CheckTicks(depthTicks, depths.top, depths.bottom);
  const double h = series.halfLength;
  const std::vector<AxisTick> lengthTicks = AxisTicks(-h, h, 8, 0);
  CheckTicks(lengthTicks, -h, h);
  if (accepted) {
    // An accepted profile has a frame with ticks to read it by.
    FUZZ_CHECK(depthTicks.size() >= 2);
    FUZZ_CHECK(lengthTicks.size() >= 2);
  }
  FUZZ_CHECK(!ExaggerationText(h > 0 ? 1 / h : 0).empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  Bytes in{data, size};
  CrownShape shape;
  shape.kind = static_cast<ShapeKind>(in.Byte() % kShapeKindCount);
  const double valL = Accepted(in.Number(), 0.1, 6);
  const double valV = Accepted(in.Number(), 0.001, 10);
  const double valM = Accepted(in.Number(), 10, valL * 500);
  for (double& a : shape.coefficients) a = in.Number();
  shape.angle = shape.coefficients[0];
  const double reading = in.Number(), tolerance = in.Number();
  const double from = in.Number(), to = in.Number();
  const int about = in.Byte();
  while (in.size >= 2 * sizeof(double) && shape.table.size() < kMostTablePoints) {
    const double x = in.Number();
    shape.table.push_back({x, in.Number()});
  }

  CheckTicks(AxisTicks(from, to, about, 4), from, to);

  // What the fields would refuse never reaches a profile.
  if (!CheckParameters(shape).ok()) return 0;
  CrownState crown;
  crown.ValL = valL;
  crown.ValV = valV;
  crown.ValM = valM;
  crown.OkL = crown.OkV = crown.OkM = 1;
  const ShapeProfile profile(shape, valL, valV);
  const bool accepted = CheckProfile(profile).ok();
  const std::vector<MeasuringPoint> points =
      accepted ? MeasuringPoints(profile, valL, valM) : std::vector<MeasuringPoint>{};
  Measurements measurements;
  measurements.readings.resize(points.size());
  if (std::isfinite(reading)) {
    for (PointReadings& r : measurements.readings) r.left = r.right = reading;
  }
  if (std::isfinite(tolerance) && tolerance >= 0) measurements.tolerance = tolerance;
  // A refused profile is never plotted; were it to be, the painter still ends.
  CheckPlot(MakePlotSeries({crown, points, measurements, kEnglish, &profile}), accepted);
  return 0;
}
