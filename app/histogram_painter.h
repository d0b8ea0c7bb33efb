#pragma once
// A histogram painted from its view: the bins as bars, the tolerance limits as lines
// in their own style, named, and the fitted normal curve over them.

#include <QRectF>

#include "session/capability_view.h"

class QPainter;

namespace brimtal {

void PaintHistogram(QPainter& painter, const QRectF& area, const HistogramView& histogram);

}  // namespace brimtal
