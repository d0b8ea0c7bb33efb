/*
 * Chooses the figure, label and words for a grind's results; AchievedFigure and AchievedLabel both
 * ask ReportsShare, so that number and label agree.
 */
#include "grind_words.h"

namespace brimtal {

bool ReportsShare(ShapeKind kind) {
  return kind == ShapeKind::kPolynomial || kind == ShapeKind::kPointTable;
}

double AchievedFigure(const CrownFit& fit, ShapeKind kind) {
  return ReportsShare(kind) ? fit.share : fit.crown;
}

TextId AchievedLabel(ShapeKind kind) {
  return ReportsShare(kind) ? txRepShare : txRepCrown;
}

// worst.point must be a valid index into points, as it is not checked here.
DeviationPlace PlaceOf(const WorstReading& worst, const std::vector<MeasuringPoint>& points) {
  return {points[worst.point].x, worst.side == Side::kLeft ? txLeft : txRight};
}

TextId VerdictText(Verdict verdict) {
  switch (verdict) {
    case Verdict::kOut:
      return txVerdictOut;
    case Verdict::kWithin:
      return txVerdictWithin;
    case Verdict::kIncomplete:
      return txVerdictIncomplete;
    // Leaves the switch for the return below, which also serves a value outside the enum.
    case Verdict::kNone:
      break;
  }
  return txVerdictNone;
}

}  // namespace brimtal
