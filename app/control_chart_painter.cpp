/*
 * Paints a control chart and finds the point near a pointer. BandOf works out, from the font and
 * the texts, the rectangle left for the points, and XOf, YOf and PointAt map values into it.
 * Painting and PointNear share these, so a hit matches the picture only when both get the same
 * font, area and chart. PaintControlChart works from back to front: title, value grid, dates,
 * frame, limit lines, then points. With many points it draws an envelope of buckets instead, and
 * PointNear then finds nothing.
 */
#include "control_chart_painter.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <vector>

#include "qt_text.h"
#include "session/chart_buckets.h"
#include "text_lines.h"

namespace brimtal {
namespace {

const QColor kAxis(90, 90, 90), kGrid(225, 225, 225), kPoint(30, 80, 160), kMarked(200, 30, 30),
    kCentre(40, 130, 60), kToleranceLimit(150, 60, 0);

// Where the points go inside the area: the values' column on the left, the title on top,
// the lines' labels on the right, the dates below.
QRectF BandOf(const QFontMetricsF& metrics, const QRectF& area, const ControlChartView& chart) {
  const double unit = metrics.height();
  double valueWidth = 0;
  for (const ChartTick& tick : chart.scale.ticks) {
    valueWidth = std::max(valueWidth, metrics.horizontalAdvance(FromCp1250(tick.text)));
  }
  double labelWidth = 0;
  for (const ChartLine& line : chart.lines) {
    labelWidth = std::max(labelWidth, metrics.horizontalAdvance(FromCp1250(line.label)));
  }
  if (labelWidth > 0) labelWidth += unit * 0.4;
  // A second title line costs one unit more. With a unit of 20 and two title lines the band starts
  // 46 below the area's top (26 + 20) and is 70 shorter than the area (50 + 20), which leaves 24
  // below it for the dates.
  const double title = unit * (ChartTitleLines(metrics, area.width(), chart.scale.title) - 1);
  return QRectF(area.left() + valueWidth + unit * 0.4, area.top() + unit * 1.3 + title,
                area.width() - valueWidth - unit * 0.4 - labelWidth,
                area.height() - unit * 2.5 - title);
}

double YOf(const QRectF& band, const ChartScale& scale, double value) {
  return band.bottom() - band.height() * (value - scale.low) / (scale.high - scale.low);
}

double XOf(const QRectF& band, const ChartScale& time, double at) {
  const double span = time.high - time.low;
  // A time scale without extent would divide by zero; its points go to the middle.
  return band.left() + band.width() * (span > 0 ? (at - time.low) / span : 0.5);
}

QPointF PointAt(const QRectF& band, const ControlChartView& chart, std::size_t i) {
  // times may be shorter than values; a value without a time is placed as time 0.
  const double time = i < chart.times.size() ? static_cast<double>(chart.times[i]) : 0.0;
  return {XOf(band, chart.timeScale, time), YOf(band, chart.scale, chart.values[i])};
}

// More points than columns: they are drawn by the column.
bool ByColumn(const QRectF& band, double unit, std::size_t count) {
  // A column is 0.15 of a line height wide. With a unit of 20 and a band 600 wide that makes 200
  // columns, so 400 points are still drawn singly and 401 are not.
  const auto columns = static_cast<std::size_t>(std::max(1.0, band.width() / (unit * 0.15)));
  return count > 2 * columns;
}

void PaintLines(QPainter& painter, const QRectF& band, const ControlChartView& chart, double unit) {
  // Top to bottom, each label at least a line below the one above: lines that coincide
  // keep every label readable.
  std::vector<const ChartLine*> lines;
  for (const ChartLine& line : chart.lines) lines.push_back(&line);
  std::stable_sort(lines.begin(), lines.end(),
                   [](const ChartLine* a, const ChartLine* b) { return a->value > b->value; });
  double lowestLabel = -HUGE_VAL;
  for (const ChartLine* line : lines) {
    const double y = YOf(band, chart.scale, line->value);
    QPen pen(kMarked, unit * 0.08, Qt::DashLine);
    if (line->kind == ChartLineKind::kCentre) pen = QPen(kCentre, unit * 0.08);
    if (line->kind == ChartLineKind::kToleranceLimit) pen = QPen(kToleranceLimit, unit * 0.16);
    painter.setPen(pen);
    painter.drawLine(QPointF(band.left(), y), QPointF(band.right(), y));
    // Two lines at y 100 with a unit of 20: the first label starts at 90 and the second is pushed
    // down to 110. Only labels move; the lines stay at their values.
    const double labelY = std::max(y - unit / 2, lowestLabel);
    lowestLabel = labelY + unit;
    painter.drawText(QRectF(band.right() + unit * 0.4, labelY, band.width(), unit),
                     Qt::AlignLeft | Qt::AlignVCenter, FromCp1250(line->label));
  }
}

// The dates below, each where it falls; a date that would run into the one before is
// left out.
void PaintDates(QPainter& painter, const QFontMetricsF& metrics, const QRectF& band,
                const ChartScale& time) {
  painter.setPen(kAxis);
  // Starts far to the left so that the first date never counts as overlapping. The test below
  // relies on ticks in ascending order.
  double lastRight = -HUGE_VAL;
  for (const ChartTick& tick : time.ticks) {
    const QString text = FromCp1250(tick.text);
    const double x = XOf(band, time, tick.value);
    const double width = metrics.horizontalAdvance(text);
    // A date near the left edge starts at the band instead of being centred on its place. A date
    // that is skipped loses its grid line too.
    const double left = std::max(band.left(), x - width / 2);
    if (left < lastRight + metrics.height() * 0.5 || left + width > band.right() + width / 2)
      continue;
    painter.setPen(QPen(kGrid, 0));
    painter.drawLine(QPointF(x, band.top()), QPointF(x, band.bottom()));
    painter.setPen(kAxis);
    painter.drawText(QRectF(left, band.bottom() + 2, width, metrics.height()), Qt::AlignCenter,
                     text);
    lastRight = left + width;
  }
}

}  // namespace

// At least 1, so BandOf never gets a negative title height. The width and the limit of two lines
// must match those in PaintChartTitle, or the band would not begin below the title.
int ChartTitleLines(const QFontMetricsF& metrics, double width, const std::string& cp1250Title) {
  return static_cast<int>(
      std::max<qsizetype>(1, WrappedLines(FromCp1250(cp1250Title), metrics, width, 2).size()));
}

void PaintChartTitle(QPainter& painter, const QRectF& area, const std::string& cp1250Title) {
  const QFontMetricsF metrics(painter.font());
  painter.setPen(kAxis);
  const QStringList lines = WrappedLines(FromCp1250(cp1250Title), metrics, area.width(), 2);
  for (qsizetype i = 0; i < lines.size(); ++i) {
    painter.drawText(QRectF(area.left(), area.top() + static_cast<double>(i) * metrics.height(),
                            area.width(), metrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, lines[i]);
  }
}

void PaintControlChart(QPainter& painter, const QRectF& area, const ControlChartView& chart) {
  painter.save();
  const QFontMetricsF metrics(painter.font());
  const double unit = metrics.height();
  PaintChartTitle(painter, area, chart.scale.title);
  const QRectF band = BandOf(metrics, area, chart);
  if (band.width() <= 0 || band.height() <= 0) {
    painter.restore();
    return;
  }
  double valueWidth = band.left() - area.left() - unit * 0.4;
  for (const ChartTick& tick : chart.scale.ticks) {
    const double y = YOf(band, chart.scale, tick.value);
    painter.setPen(QPen(kGrid, 0));
    painter.drawLine(QPointF(band.left(), y), QPointF(band.right(), y));
    painter.setPen(kAxis);
    painter.drawText(QRectF(area.left(), y - unit / 2, valueWidth, unit),
                     Qt::AlignRight | Qt::AlignVCenter, FromCp1250(tick.text));
  }
  PaintDates(painter, metrics, band, chart.timeScale);
  painter.setPen(QPen(kAxis, 0));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(band);
  PaintLines(painter, band, chart, unit);
  const std::size_t count = chart.values.size();
  if (count == 0) {
    painter.restore();
    return;
  }
  // One unit of margin keeps markers on the band's edge whole while cutting what lies farther out.
  painter.setClipRect(band.adjusted(-unit, -unit, unit, unit));
  std::vector<bool> any(count);
  for (std::size_t i = 0; i < count; ++i) {
    // marked needs an entry for each value, while outsideTolerance may be shorter or empty, which
    // reads as not outside.
    any[i] = chart.marked[i] || (i < chart.outsideTolerance.size() && chart.outsideTolerance[i]);
  }
  if (ByColumn(band, unit, count)) {
    const auto columns = static_cast<std::size_t>(std::max(1.0, band.width() / (unit * 0.15)));
    const std::vector<ValueBucket> buckets = BucketsOf(chart.values, any, columns);
    // The band the points fill: their highs left to right, their lows back.
    const auto xOf = [&](const ValueBucket& b) {
      // The middle index of a bucket whose last is one past its end: 10 and 14 give 11.
      return PointAt(band, chart, (b.first + b.last - 1) / 2).x();
    };
    QPolygonF envelope;
    envelope.reserve(static_cast<qsizetype>(2 * buckets.size()));
    for (const ValueBucket& b : buckets)
      envelope << QPointF(xOf(b), YOf(band, chart.scale, b.high));
    for (auto b = buckets.rbegin(); b != buckets.rend(); ++b) {
      envelope << QPointF(xOf(*b), YOf(band, chart.scale, b->low));
    }
    painter.setPen(QPen(kPoint, unit * 0.08));
    painter.setBrush(QBrush(kPoint.lighter(160)));
    painter.drawPolygon(envelope);
    painter.setPen(QPen(kMarked, unit * 0.08));
    painter.setBrush(QBrush(kMarked));
    // Both kinds of mark were merged into any above, so they show as the same red dot here,
    // without flags.
    for (const ValueBucket& b : buckets) {
      if (!b.marked) continue;
      painter.drawEllipse(QPointF(xOf(b), YOf(band, chart.scale, b.markedValue)), unit * 0.2,
                          unit * 0.2);
    }
    painter.restore();
    return;
  }
  QPainterPath path;
  for (std::size_t i = 0; i < count; ++i) {
    i == 0 ? path.moveTo(PointAt(band, chart, i)) : path.lineTo(PointAt(band, chart, i));
  }
  painter.setPen(QPen(kPoint, unit * 0.08));
  // The brush is still NoBrush from the frame, so the path is stroked and not filled.
  painter.drawPath(path);
  // A third of the room per point, within bounds: 50 points on a width of 600 with a unit of 20
  // give 4, while 100 points would give 2 and are raised to 2.4.
  const double radius =
      std::clamp(band.width() / static_cast<double>(count) / 3, unit * 0.12, unit * 0.25);
  for (std::size_t i = 0; i < count; ++i) {
    const QPointF at = PointAt(band, chart, i);
    const bool marked = chart.marked[i];
    const bool outside = i < chart.outsideTolerance.size() && chart.outsideTolerance[i];
    const double r = marked || outside ? radius * 1.6 : radius;
    // Colour and shape are chosen apart: a point both marked and outside the tolerance becomes a
    // red square.
    painter.setPen(QPen(marked ? kMarked : outside ? kToleranceLimit : kPoint, unit * 0.08));
    painter.setBrush(marked    ? QBrush(kMarked)
                     : outside ? QBrush(kToleranceLimit)
                               : QBrush(Qt::white));
    if (outside) {
      painter.drawRect(QRectF(at.x() - r, at.y() - r, 2 * r, 2 * r));
    } else {
      painter.drawEllipse(at, r, r);
    }
    if (const std::string_view flags = chart.FlagsAt(i); !flags.empty()) {
      painter.setPen(kMarked);
      painter.drawText(QRectF(at.x() - unit * 2, at.y() - r - unit, unit * 4, unit),
                       Qt::AlignHCenter | Qt::AlignBottom,
                       QString::fromLatin1(flags.data(), static_cast<qsizetype>(flags.size())));
    }
  }
  painter.restore();
}

std::optional<std::size_t> PointNear(const QFont& font, const QRectF& area,
                                     const ControlChartView& chart, QPointF at) {
  const QFontMetricsF metrics(font);
  const QRectF band = BandOf(metrics, area, chart);
  // Points drawn by the column have no markers to hit, so the test used in painting turns them
  // away here too.
  if (chart.values.empty() || !band.adjusted(-8, -8, 8, 8).contains(at) ||
      ByColumn(band, metrics.height(), chart.values.size())) {
    return std::nullopt;
  }
  std::optional<std::size_t> nearest;
  // Starting from one line height makes that the reach: a point must be closer than this. On a tie
  // the earlier point stays.
  double best = metrics.height();
  for (std::size_t i = 0; i < chart.values.size(); ++i) {
    const QPointF p = PointAt(band, chart, i);
    const double distance = std::hypot(p.x() - at.x(), p.y() - at.y());
    if (distance < best) {
      best = distance;
      nearest = i;
    }
  }
  return nearest;
}

}  // namespace brimtal
