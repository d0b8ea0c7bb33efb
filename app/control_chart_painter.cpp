/*
 * Paints one control chart into a rectangle: the title, the scale with its grid, the numbered
 * points and the labelled lines, then the values. Every size derives from the height of the
 * painter's current font, so the same code serves a window in pixels and a page in other units.
 * The text columns are measured first, and what they leave is the band into which YOf() and XOf()
 * map values and points. Few values are drawn one by one, many as a filled envelope of buckets.
 * The painter's state is saved at the start, and every way out has to restore it.
 */
#include "control_chart_painter.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/classic_locale.h"
#include "qt_text.h"
#include "session/chart_buckets.h"

namespace brimtal {
namespace {

const QColor kAxis(90, 90, 90), kGrid(225, 225, 225), kPoint(30, 80, 160), kMarked(200, 30, 30),
    kCentre(40, 130, 60);

// Higher values lie higher up. On a scale from 0 to 10 and a band 100 high, 7.5 lies 75 above the
// bottom. The scale's high and low must differ, as their difference divides.
double YOf(const QRectF& band, const ChartScale& scale, double value) {
  return band.bottom() - band.height() * (value - scale.low) / (scale.high - scale.low);
}

// Puts each point in the middle of its own slot, so that none sits on the frame: four points in a
// width of 100 lie at 12.5, 37.5, 62.5 and 87.5.
double XOf(const QRectF& band, std::size_t index, std::size_t count) {
  return band.left() +
         band.width() * (static_cast<double>(index) + 0.5) / static_cast<double>(count);
}

}  // namespace

void PaintControlChart(QPainter& painter, const QRectF& area, const ControlChartView& chart) {
  painter.save();
  const QFontMetricsF metrics(painter.font());
  const double unit = metrics.height();
  // The widest tick text sets the width of the column left of the band.
  double valueWidth = 0;
  for (const ChartTick& tick : chart.scale.ticks) {
    valueWidth = std::max(valueWidth, metrics.horizontalAdvance(FromCp1250(tick.text)));
  }
  painter.setPen(kAxis);
  painter.drawText(QRectF(area.left(), area.top(), area.width(), unit),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   metrics.elidedText(FromCp1250(chart.scale.title), Qt::ElideRight, area.width()));
  // The lines' labels stand in a column right of the chart, never over a point.
  double labelWidth = 0;
  for (const ChartLine& line : chart.lines) {
    labelWidth = std::max(labelWidth, metrics.horizontalAdvance(FromCp1250(line.label)));
  }
  if (labelWidth > 0) labelWidth += unit * 0.4;
  // Leaves 1.3 lines above for the title and 1.2 below for the points' numbers. With a unit of 10,
  // values 30 wide and a label column of 44, an area of 400 by 200 leaves a band of 322 by 175.
  const QRectF band =
      QRectF(area.left() + valueWidth + unit * 0.4, area.top() + unit * 1.3,
             area.width() - valueWidth - unit * 0.4 - labelWidth, area.height() - unit * 2.5);
  // In an area too small for a band only the title is drawn.
  if (band.width() <= 0 || band.height() <= 0) {
    painter.restore();
    return;
  }
  for (const ChartTick& tick : chart.scale.ticks) {
    const double y = YOf(band, chart.scale, tick.value);
    // A pen of width 0 is one device pixel wide at any scale.
    painter.setPen(QPen(kGrid, 0));
    painter.drawLine(QPointF(band.left(), y), QPointF(band.right(), y));
    painter.setPen(kAxis);
    painter.drawText(QRectF(area.left(), y - unit / 2, valueWidth, unit),
                     Qt::AlignRight | Qt::AlignVCenter, FromCp1250(tick.text));
  }
  painter.setPen(QPen(kAxis, 0));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(band);
  const std::size_t count = chart.values.size();
  // The points' numbers below, every few when there are many.
  const std::size_t every = std::max<std::size_t>(1, (count + 9) / 10);
  // The step rounds up, so at most ten numbers appear: 95 points give a step of 10 and the numbers
  // 1, 11 and so on to 91.
  for (std::size_t i = 0; i < count; i += every) {
    const double x = XOf(band, i, count);
    painter.drawText(QRectF(x - unit * 2, band.bottom() + 2, unit * 4, unit), Qt::AlignCenter,
                     QString::number(i + 1));
  }
  // Top to bottom, each label at least a line below the one above: lines that coincide
  // (a grinder without spread) keep every label readable.
  std::vector<const ChartLine*> lines;
  for (const ChartLine& line : chart.lines) lines.push_back(&line);
  // Sorts pointers, so the view keeps its order, and the stable sort keeps lines of equal value in
  // that order too.
  std::stable_sort(lines.begin(), lines.end(),
                   [](const ChartLine* a, const ChartLine* b) { return a->value > b->value; });
  double lowestLabel = -HUGE_VAL;
  for (const ChartLine* line : lines) {
    const double y = YOf(band, chart.scale, line->value);
    const QColor colour = line->centre ? kCentre : kMarked;
    painter.setPen(QPen(colour, unit * 0.08, line->centre ? Qt::SolidLine : Qt::DashLine));
    painter.drawLine(QPointF(band.left(), y), QPointF(band.right(), y));
    // With a unit of 10, two lines both at 50 get labels at 45 and 55; the lines themselves stay
    // where they belong.
    const double labelY = std::max(y - unit / 2, lowestLabel);
    lowestLabel = labelY + unit;
    painter.drawText(QRectF(band.right() + unit * 0.4, labelY, labelWidth, unit),
                     Qt::AlignLeft | Qt::AlignVCenter, FromCp1250(line->label));
  }
  // A chart without values still shows its scale, limits and labels.
  if (count == 0) {
    painter.restore();
    return;
  }
  // More points than columns: each column its lowest to highest point, one marker where
  // any of its points is marked.
  const auto columns = static_cast<std::size_t>(std::max(1.0, band.width() / (unit * 0.15)));
  // A column is 0.15 units wide, and the envelope begins above two points to a column. A band 600
  // wide with a unit of 20 has 200 columns, so 400 points are still drawn singly.
  if (count > 2 * columns) {
    const std::vector<ValueBucket> buckets = BucketsOf(chart.values, chart.marked, columns);
    const double step = band.width() / static_cast<double>(buckets.size());
    // The band the points fill: their highs left to right, their lows back.
    QPolygonF envelope;
    envelope.reserve(static_cast<qsizetype>(2 * buckets.size()));
    for (std::size_t b = 0; b < buckets.size(); ++b) {
      const double x = band.left() + step * (static_cast<double>(b) + 0.5);
      envelope << QPointF(x, YOf(band, chart.scale, buckets[b].high));
    }
    // The index is unsigned; testing before the decrement ends the loop after 0 without wrapping
    // round.
    for (std::size_t b = buckets.size(); b-- > 0;) {
      const double x = band.left() + step * (static_cast<double>(b) + 0.5);
      envelope << QPointF(x, YOf(band, chart.scale, buckets[b].low));
    }
    painter.setPen(QPen(kPoint, unit * 0.08));
    painter.setBrush(QBrush(kPoint.lighter(160)));
    painter.drawPolygon(envelope);
    painter.setPen(QPen(kMarked, unit * 0.08));
    painter.setBrush(QBrush(kMarked));
    // A second pass, so that the markers lie on top of the envelope.
    for (std::size_t b = 0; b < buckets.size(); ++b) {
      if (!buckets[b].marked) continue;
      const double x = band.left() + step * (static_cast<double>(b) + 0.5);
      painter.drawEllipse(QPointF(x, YOf(band, chart.scale, buckets[b].markedValue)), unit * 0.2,
                          unit * 0.2);
    }
    painter.restore();
    return;
  }
  QPainterPath path;
  for (std::size_t i = 0; i < count; ++i) {
    const QPointF at(XOf(band, i, count), YOf(band, chart.scale, chart.values[i]));
    i == 0 ? path.moveTo(at) : path.lineTo(at);
  }
  painter.setPen(QPen(kPoint, unit * 0.08));
  // The brush is still the empty one set before the frame was drawn, so the path is not filled.
  painter.drawPath(path);
  // A third of the distance between points, within limits: 50 points over 600 are 12 apart and get
  // a radius of 4, which lies between 2.4 and 5 for a unit of 20.
  const double radius =
      std::clamp(band.width() / static_cast<double>(count) / 3, unit * 0.12, unit * 0.25);
  for (std::size_t i = 0; i < count; ++i) {
    const QPointF at(XOf(band, i, count), YOf(band, chart.scale, chart.values[i]));
    // Needs a mark for every value, at the same index.
    const bool marked = chart.marked[i];
    painter.setPen(QPen(marked ? kMarked : kPoint, unit * 0.08));
    // The white filling hides the joining line inside an unmarked point.
    painter.setBrush(marked ? QBrush(kMarked) : QBrush(Qt::white));
    painter.drawEllipse(at, marked ? radius * 1.6 : radius, marked ? radius * 1.6 : radius);
  }
  painter.restore();
}

}  // namespace brimtal
