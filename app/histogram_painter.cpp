/*
 * Paints a histogram in layers: title, axis, bars, values, curve and limit lines, the later ones
 * over the bars. The layers share xOf, which maps the scale's values across the band, and yOf,
 * which maps counts up from its bottom. The painter's state is saved first and restored on both
 * ways out.
 */
#include "histogram_painter.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "control_chart_painter.h"
#include "qt_text.h"

namespace brimtal {
namespace {

const QColor kAxis(90, 90, 90), kBar(120, 150, 200), kCurve(30, 80, 160),
    kToleranceLimit(150, 60, 0);

}  // namespace

void PaintHistogram(QPainter& painter, const QRectF& area, const HistogramView& histogram) {
  painter.save();
  const QFontMetricsF metrics(painter.font());
  const double unit = metrics.height();
  PaintChartTitle(painter, area, histogram.title);
  painter.setPen(kAxis);
  // The limits' names above the bars, the values below.
  const double title = unit * (ChartTitleLines(metrics, area.width(), histogram.title) - 1);
  // Margins are in font heights. With unit 10, a one-line title and an area of 200 by 150, the
  // band is 190 by 114 and leaves 12 below for the values; each further title line takes 10 more.
  const QRectF band(area.left() + unit * 0.5, area.top() + unit * 2.4 + title, area.width() - unit,
                    area.height() - unit * 3.6 - title);
  if (band.width() <= 0 || band.height() <= 0 || histogram.bins.empty()) {
    painter.restore();
    return;
  }
  const ChartScale& scale = histogram.scale;
  const auto xOf = [&](double v) {
    return band.left() + band.width() * (v - scale.low) / (scale.high - scale.low);
  };
  double top = static_cast<double>(histogram.highestCount);
  for (const auto& [value, count] : histogram.curve) top = std::max(top, count);
  // A highest count of 20 gives a top of 21, so the tallest bar stays just below the band's top.
  // The floor of 1 keeps yOf from dividing by zero when every count is 0.
  top = std::max(top, 1.0) * 1.05;
  const auto yOf = [&](double count) { return band.bottom() - band.height() * count / top; };
  painter.setPen(QPen(kAxis, 0));
  painter.drawLine(band.bottomLeft(), band.bottomRight());
  painter.setBrush(kBar);
  for (const HistogramBin& bin : histogram.bins) {
    const QRectF bar(QPointF(xOf(bin.low), yOf(static_cast<double>(bin.count))),
                     QPointF(xOf(bin.high), band.bottom()));
    if (bin.count > 0) painter.drawRect(bar);
  }
  double lastRight = -HUGE_VAL;
  for (const ChartTick& tick : scale.ticks) {
    const QString text = FromCp1250(tick.text);
    const double width = metrics.horizontalAdvance(text);
    const double left = xOf(tick.value) - width / 2;
    // Relies on ticks in rising order: with unit 10 and the last text ending at 100, one that
    // starts before 105 is left out.
    if (left < lastRight + unit * 0.5) continue;
    painter.drawText(QRectF(left, band.bottom() + 2, width, unit), Qt::AlignCenter, text);
    lastRight = left + width;
  }
  if (!histogram.curve.empty()) {
    QPainterPath curve;
    for (std::size_t i = 0; i < histogram.curve.size(); ++i) {
      const QPointF at(xOf(histogram.curve[i].first), yOf(histogram.curve[i].second));
      i == 0 ? curve.moveTo(at) : curve.lineTo(at);
    }
    // The bars' brush is still set and would fill the area under the curve.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kCurve, unit * 0.1));
    painter.drawPath(curve);
  }
  for (const ChartLine& line : histogram.lines) {
    const double x = xOf(line.value);
    // This pen also colours the limit's name below.
    painter.setPen(QPen(kToleranceLimit, unit * 0.16));
    painter.drawLine(QPointF(x, band.top()), QPointF(x, band.bottom()));
    const QString text = FromCp1250(line.label);
    const double width = metrics.horizontalAdvance(text);
    painter.drawText(QRectF(std::clamp(x - width / 2, area.left(), area.right() - width),
                            band.top() - unit * 1.1, width, unit),
                     Qt::AlignCenter, text);
  }
  painter.restore();
}

}  // namespace brimtal
