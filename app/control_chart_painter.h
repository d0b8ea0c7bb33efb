#pragma once
// A control chart painted from its view: the scale's values on the left, the dates along
// the bottom, the centre line, the control limits and, in their own style, the
// tolerance limits, each named in a column on the right; the points joined in time
// order, those beyond a control limit or flagged by a run rule red with the rule's number,
// and those beyond the tolerance drawn as a square. The window's page and the PDF paint
// the same charts.

#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <optional>

#include "session/capability_view.h"

class QPainter;

namespace brimtal {

void PaintControlChart(QPainter& painter, const QRectF& area, const ControlChartView& chart);

// A chart's title (Windows-1250) along the top of its area, cut to its width: every chart of
// a study is named the same way.
// A chart's title on one line, or two where one would cut it.
void PaintChartTitle(QPainter& painter, const QRectF& area, const std::string& cp1250Title);
int ChartTitleLines(const QFontMetricsF& metrics, double width, const std::string& cp1250Title);

// The point drawn nearest to at (within a few pixels of its column), for the pointer's
// words; nothing where none is near or the chart draws its points by the column.
std::optional<std::size_t> PointNear(const QFont& font, const QRectF& area,
                                     const ControlChartView& chart, QPointF at);

}  // namespace brimtal
