#include "grind_sheet.h"

#include <cmath>

#include "geometry/shape_text.h"
#include "texts/cp1250.h"

namespace brimtal {

MeasuringSheet SheetOfGrind(const GrindRecord& grind, Language language, LengthUnits units) {
  CrownState crown;
  crown.ValL = grind.L;
  crown.ValS = grind.S;
  crown.ValV = grind.h;
  crown.ValM = grind.M;
  crown.OkL = crown.OkS = crown.OkV = crown.OkM = 1;
  crown.ValR = grind.D;
  crown.ValVK = grind.VK;
  crown.ValRK = grind.RK;
  // A grind of another shape is read on that shape's targets; one the history cannot read
  // back is shown on the circle's, as before shapes were kept.
  CrownShape shape;
  if (auto stored = ParseShape(grind.shape, grind.shapeParameters)) shape = std::move(*stored);
  const ShapeProfile profile(shape, grind.L, grind.h);
  const std::vector<MeasuringPoint> points = shape.kind == ShapeKind::kCircle
                                                 ? MeasuringPoints(grind.L, grind.D, grind.M)
                                                 : MeasuringPoints(profile, grind.L, grind.M);
  Measurements measurements;
  measurements.tolerance = grind.tolerance;
  measurements.readings.resize(points.size());
  for (const GrindReading& reading : grind.readings) {
    for (std::size_t i = 0; i < points.size(); ++i) {
      // The stored x is the point's own value: equal, but compared with a margin anyway.
      // Written so that a NaN place (or a NaN table) matches no point.
      if (!(std::abs(points[i].x - reading.x) <= 1e-6)) continue;
      measurements.readings[i].at(reading.side) = reading.value;
      break;
    }
  }
  const GrindRoll roll{grind.rollId, grind.diameterBefore, grind.diameterAfter,
                       Utf8ToCp1250(grind.grinder), Utf8ToCp1250(grind.operatorName)};
  SheetSource source{crown, points, measurements, language, &profile, roll};
  source.units = units;
  return MakeMeasuringSheet(source);
}

}  // namespace brimtal
