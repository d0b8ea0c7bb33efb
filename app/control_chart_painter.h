#pragma once
// A control chart painted from its view: the scale's values on the left, the centre line
// and the limits with their labels, the points joined in time order and those beyond a
// limit marked red. The window's page and the PDF paint the same charts.

#include <QRectF>

#include "session/capability_view.h"

class QPainter;

namespace brimtal {

// area takes the values on the left, the title at the top and the points' numbers below.
void PaintControlChart(QPainter& painter, const QRectF& area, const ControlChartView& chart);

}  // namespace brimtal
