#pragma once
// The domain's words and figures for a grind, as every output says them: the verdict's
// text, what a shape reports as achieved and its label, and where a reading deviated most.
// Read by the protocol, the Q-DAS files and the session alike.

#include <vector>

#include "geometry/crown_shape.h"
#include "geometry/measuring_points.h"
#include "geometry/readings.h"
#include "texts/text_table.h"

namespace brimtal {

// Polynomials and tables report the achieved share of their profile instead of a crown.
bool ReportsShare(ShapeKind kind);
// What a fit achieved, as a shape reports it: the share of its profile or the crown, mm;
// and the label of that figure.
double AchievedFigure(const CrownFit& fit, ShapeKind kind);
TextId AchievedLabel(ShapeKind kind);

// Where a reading deviated most, as every verdict names it: its distance from the middle,
// mm, and its side's word.
struct DeviationPlace {
  double x = 0.0;
  TextId side = txLeft;
};
DeviationPlace PlaceOf(const WorstReading& worst, const std::vector<MeasuringPoint>& points);

// The text of a verdict, in the text table.
TextId VerdictText(Verdict verdict);

}  // namespace brimtal
