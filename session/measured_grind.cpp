#include "measured_grind.h"

#include "geometry/shape_text.h"
#include "history/grind_identity.h"
#include "words/grind_words.h"

namespace brimtal {

GrindRecord MeasuredGrind(const CrownInputs& inputs, const Measurement& measurement,
                          const ShopPreferences& shop, Language language, const Evaluation& e) {
  const Measurements& measurements = measurement.measurements();
  const std::vector<MeasuringPoint>& points = inputs.points();
  const CrownState& crown = inputs.crown();
  const CrownShape& shape = inputs.shape();
  GrindRecord record;
  record.rollId = measurement.rollId();
  record.grinder = shop.GrinderName();
  record.operatorName = shop.OperatorName();
  record.language = language;
  record.L = crown.ValL;
  record.S = crown.ValS;
  record.h = crown.ValV;
  record.M = crown.ValM;
  record.D = crown.ValR;
  record.VK = crown.ValVK;
  record.RK = crown.ValRK;
  record.tolerance = measurements.tolerance;
  // Recorded only with a roll ID, so the roll holds both diameters as they were entered.
  const GrindRoll roll = measurement.Roll();
  record.diameterBefore = roll.diameterBefore;
  record.diameterAfter = roll.diameterAfter;
  record.shape = std::string(ShapeName(shape.kind));
  record.shapeParameters = ShapeParametersText(shape);
  for (std::size_t i = 0; i < points.size() && i < measurements.readings.size(); ++i) {
    for (Side side : {Side::kLeft, Side::kRight}) {
      if (const auto& value = measurements.readings[i].at(side)) {
        record.readings.push_back({points[i].x, side, *value});
      }
    }
  }
  if (e.worst) {
    record.largestDeviation =
        GrindDeviation{e.worst->deviation, points[e.worst->point].x, e.worst->side};
  }
  if (e.fit) {
    // A polynomial's or a table's achieved crown is the share of its profile.
    record.achievedCrown = AchievedFigure(*e.fit, shape.kind);
    record.taper = e.fit->taper;
    record.largestResidual = e.fit->largestResidual;
  }
  record.verdict = e.verdict;
  record.operatorNumber = shop.kept().operatorNumber;
  record.grinderNumber = shop.kept().grinderNumber;
  // The same measurement written again, in any language or from a reopened protocol, is
  // the same grind: its key is made of what was measured, and the store keeps the first.
  record.uuid = GrindUuid(record);
  return record;
}

}  // namespace brimtal
