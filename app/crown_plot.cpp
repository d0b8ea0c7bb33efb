/*
 * Draws a roll's target curve, its points and its readings in a frame with axes and a legend. The
 * constructor lays everything out: it measures the legend, then sets the frame, the depth range
 * and the ticks, and Map places each point by them. Paint draws the background and then the
 * foreground; a caller may also call the two apart and compare keys from Background. The plot
 * keeps a reference to its data, which must outlive it. One unit, a fortieth of the area's height
 * but at least 1, sizes pens, gaps and text.
 */
#include "crown_plot.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "qt_text.h"
#include "session/plot_axes.h"

namespace brimtal {
namespace {

const QColor kTargetColour(30, 80, 160);
const QColor kBandColour(120, 200, 120, 70);
const QColor kWithinColour(20, 140, 40);
const QColor kOutColour(200, 30, 30);
const QColor kFitColour(150, 90, 0);
const QColor kCorrectionColour(130, 0, 160);

// Markers go into one path per kind, stroked once: 602 readings stay one draw call.
void AddMarker(QPainterPath& path, QPointF at, double size, bool out) {
  // size is half the marker's width. The cross is two strokes, each with its own moveTo, so no
  // line joins their ends.
  if (out) {
    path.moveTo(at + QPointF(-size, -size));
    path.lineTo(at + QPointF(size, size));
    path.moveTo(at + QPointF(-size, size));
    path.lineTo(at + QPointF(size, -size));
  } else {
    path.addEllipse(at, size, size);
  }
}

void Marker(QPainter& painter, QPointF at, double size, bool out) {
  QPainterPath path;
  AddMarker(path, at, size, out);
  painter.drawPath(path);
}

}  // namespace

CrownPlot::CrownPlot(const PlotSeries& data, const QRectF& area) : data_(data), area_(area) {
  // Room for the axis texts on the left and below, and the legend's longest text on the
  // right, so that no legend is cut in a narrow plot.
  const double unit = std::max(1.0, area.height() / 40);
  QFont font;
  // An area 400 high gives a unit of 10 and text of 16 pixels. PaintAxes and PaintForeground
  // repeat this formula, and the measured legend width holds only while they agree.
  font.setPixelSize(static_cast<int>(std::max(6.0, unit * 1.6)));
  const QFontMetricsF metrics(font);
  double legend = 0.0;
  for (const std::string* text :
       {&data.texts.target, &data.texts.band, &data.texts.within, &data.texts.out,
        &data.texts.reading, &data.texts.fit, &data.texts.correction}) {
    legend = std::max(legend, metrics.horizontalAdvance(FromCp1250(*text)));
  }
  // Beside the frame a text begins 5 units from it: 2 up to legendAt_ and 3 more for the symbol.
  legend += unit * 5;
  // For an area of 600 by 400 the unit is 10 and the limit 180: a longest text of 120 makes 170
  // and stands beside the frame, one of 140 makes 190 and goes inside.
  if (legend <= area.width() * 0.3) {
    frame_ = area.adjusted(7 * unit, 3 * unit, -legend, -5 * unit);
    legendAt_ = QPointF(frame_.right() + unit * 2, frame_.top() + unit);
  } else {
    // Too narrow beside the plot: the legend goes inside the frame, at the bottom in the
    // middle, where a crown leaves the frame empty.
    frame_ = area.adjusted(7 * unit, 3 * unit, -3 * unit, -5 * unit);
    const double rows = 5 * metrics.height() * 1.3;
    legendAt_ = QPointF(frame_.center().x() - legend / 2, frame_.bottom() - rows);
    // legendAt_ is the baseline of the first row, so the box starts above it by an ascent and half
    // a unit. A box that is not empty also tells PaintLegend to lay a pale ground under the rows.
    legendBox_ = QRectF(legendAt_ - QPointF(unit, metrics.ascent() + unit / 2),
                        QSizeF(legend, rows + unit / 2));
  }
  const DepthRange depths = PlotDepthRange(data);
  depthTop_ = depths.top;
  depthBottom_ = depths.bottom;
  const double h = data.halfLength;
  xTicks_ = LengthAxisTicks(-h, h, 8, 0, data.units);
  yTicks_ = LengthAxisTicks(depthTop_, depthBottom_, 5, 4, data.units);
}

QPointF CrownPlot::Map(double x, double depth) const {
  // A half length of zero would divide by zero below, so 1 is used then.
  const double h = data_.halfLength > 0 ? data_.halfLength : 1;
  // With a half length of 1000, x = -500 gives 0.25, a quarter of the way from the left. Nothing
  // is clamped: a place outside the ranges lands outside the frame, and the painting of curves and
  // readings relies on the clip to cut it off.
  const double fx = (x + h) / (2 * h);
  const double fy = (depth - depthTop_) / (depthBottom_ - depthTop_);
  return {frame_.left() + fx * frame_.width(), frame_.top() + fy * frame_.height()};
}

// A frame 400 high for 2 mm of depth has 200 per mm, and 800 wide for 2000 mm of length has 0.4,
// so the result is 500. The floor of 1e-9 keeps a zero length from dividing by zero.
double CrownPlot::Exaggeration() const {
  const double perMmY = frame_.height() / (depthBottom_ - depthTop_);
  const double perMmX = frame_.width() / (2 * std::max(data_.halfLength, 1e-9));
  return perMmY / perMmX;
}

void CrownPlot::Paint(QPainter& painter) const {
  PaintBackground(painter);
  PaintForeground(painter);
}

void CrownPlot::PaintBackground(QPainter& painter) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // The axes come before the clip, since their ticks and texts lie outside the frame.
  PaintAxes(painter);
  painter.setClipRect(frame_);
  PaintCurves(painter);
  painter.restore();
}

void CrownPlot::PaintForeground(QPainter& painter, const MarkerStamps* stamps) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // The axes' font, for the legend.
  QFont font = painter.font();
  // The font PaintAxes sets does not outlast PaintBackground's restore, so it is set again here,
  // in the size the constructor measured the legend with.
  font.setPixelSize(static_cast<int>(std::max(6.0, std::max(1.0, area_.height() / 40) * 1.6)));
  painter.setFont(font);
  painter.setClipRect(frame_);
  PaintFit(painter);
  PaintReadings(painter, stamps);
  // The legend may stand beside the frame, so the clip is lifted first. Drawn last, it stays
  // readable over the readings when it stands inside.
  painter.setClipping(false);
  PaintLegend(painter);
  painter.restore();
}

// The key copies its values, so it can be kept and compared after the data has changed. The depth
// range belongs to it because Map depends on it: a new range moves the curves even when the target
// is the same.
CrownPlot::BackgroundKey CrownPlot::Background() const {
  return {
      area_,        depthTop_,    depthBottom_,      data_.halfLength,  data_.tolerance,
      data_.target, data_.points, data_.texts.axisX, data_.texts.axisY, data_.texts.exaggeration};
}

void CrownPlot::PaintAxes(QPainter& painter) const {
  const double unit = std::max(1.0, area_.height() / 40);
  QFont font = painter.font();
  font.setPixelSize(static_cast<int>(std::max(6.0, unit * 1.6)));
  painter.setFont(font);
  const QFontMetricsF metrics(font);
  painter.setPen(QPen(Qt::black, unit * 0.12));
  painter.drawRect(frame_);

  const double h = data_.halfLength;
  for (const AxisTick& tick : xTicks_) {
    const QPointF at = Map(tick.value, depthBottom_);
    painter.drawLine(at, at + QPointF(0, unit * 0.6));
    const QString label = QString::fromStdString(tick.label);
    painter.drawText(QPointF(at.x() - metrics.horizontalAdvance(label) / 2, at.y() + unit * 2.2),
                     label);
  }
  for (const AxisTick& tick : yTicks_) {
    const QPointF at = Map(-h, tick.value);
    painter.drawLine(at, at - QPointF(unit * 0.6, 0));
    const QString label = QString::fromStdString(tick.label);
    painter.drawText(QPointF(at.x() - unit * 0.9 - metrics.horizontalAdvance(label),
                             at.y() + metrics.ascent() / 2.5),
                     label);
  }
  // Axis titles; the vertical one states the exaggeration.
  const QString xTitle = FromCp1250(data_.texts.axisX);
  painter.drawText(QPointF(frame_.center().x() - metrics.horizontalAdvance(xTitle) / 2,
                           frame_.bottom() + unit * 4.2),
                   xTitle);
  const QString yTitle = FromCp1250(data_.texts.axisY) + QStringLiteral("   (") +
                         FromCp1250(data_.texts.exaggeration) + QStringLiteral(" ×") +
                         QString::fromStdString(ExaggerationText(Exaggeration())) +
                         QStringLiteral(")");
  painter.save();
  // The origin moves to the title's place before the turn, so the text then runs upwards and half
  // its width centres it on the frame. The inner save and restore keep the turn from whatever is
  // drawn later.
  painter.translate(area_.left() + unit * 1.5, frame_.center().y());
  painter.rotate(-90);
  painter.drawText(QPointF(-metrics.horizontalAdvance(yTitle) / 2, 0), yTitle);
  painter.restore();
}

void CrownPlot::PaintCurves(QPainter& painter) const {
  const double unit = std::max(1.0, area_.height() / 40);
  const auto path = [this](const std::vector<PlotPoint>& curve, double shift) {
    QPainterPath line;
    for (std::size_t i = 0; i < curve.size(); ++i) {
      const QPointF at = Map(curve[i].x, curve[i].depth + shift);
      if (i == 0) {
        line.moveTo(at);
      } else {
        line.lineTo(at);
      }
    }
    return line;
  };
  if (data_.tolerance) {
    const double t = *data_.tolerance;
    QPainterPath band = path(data_.target, -t);
    // The lower edge is joined reversed, which makes one outline around the band; in the same
    // direction the joining line would cut across it. With a tolerance of 0.01 a target depth of
    // 0.50 gives edges at 0.49 and 0.51.
    band.connectPath(path(data_.target, t).toReversed());
    band.closeSubpath();
    painter.fillPath(band, kBandColour);
  }
  painter.setPen(QPen(kTargetColour, unit * 0.25));
  painter.drawPath(path(data_.target, 0));
  QPainterPath ticks;
  for (const PlotPoint& p : data_.points) {
    const QPointF at = Map(p.x, p.depth);
    ticks.moveTo(at - QPointF(0, unit * 0.5));
    ticks.lineTo(at + QPointF(0, unit * 0.5));
  }
  // Small straight marks need no antialiasing, and 602 of them cost too much with it.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.strokePath(ticks, QPen(kTargetColour, unit * 0.15));
  painter.setRenderHint(QPainter::Antialiasing, true);
}

void CrownPlot::PaintFit(QPainter& painter) const {
  PaintDashed(painter, data_.fit, kFitColour, Qt::DashLine);
  PaintDashed(painter, data_.correction, kCorrectionColour, Qt::DashDotLine);
}

void CrownPlot::PaintDashed(QPainter& painter, const std::vector<PlotPoint>& points,
                            const QColor& colour, Qt::PenStyle style) const {
  if (points.empty()) return;
  const double unit = std::max(1.0, area_.height() / 40);
  QPainterPath line;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const QPointF at = Map(points[i].x, points[i].depth);
    if (i == 0) {
      line.moveTo(at);
    } else {
      line.lineTo(at);
    }
  }
  painter.setPen(QPen(colour, unit * 0.2, style));
  painter.drawPath(line);
}

CrownPlot::MarkerStamps CrownPlot::MakeStamps(double pixelRatio) const {
  const double unit = std::max(1.0, area_.height() / 40);
  const double size = unit * 0.5, pen = unit * 0.2;
  // Room for the marker, its pen and a margin of 1 on each side. A unit of 10 gives size 5, pen 2,
  // side 14 and an offset of -7; at a pixel ratio of 1.5 the pixmap is 21 pixels wide.
  const double side = std::ceil(2 * size + pen + 2);
  MarkerStamps stamps;
  stamps.offset = QPointF(-side / 2, -side / 2);
  for (bool out : {false, true}) {
    QPixmap stamp(QSize(static_cast<int>(std::ceil(side * pixelRatio)),
                        static_cast<int>(std::ceil(side * pixelRatio))));
    // Set before the painter opens, so that it draws in the plot's own measures at any ratio.
    stamp.setDevicePixelRatio(pixelRatio);
    stamp.fill(Qt::transparent);
    QPainter painter(&stamp);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(out ? kOutColour : kWithinColour, pen));
    painter.setBrush(Qt::NoBrush);
    Marker(painter, QPointF(side / 2, side / 2), size, out);
    // The painter must let go of the pixmap before it is moved.
    painter.end();
    (out ? stamps.out : stamps.within) = std::move(stamp);
  }
  return stamps;
}

void CrownPlot::PaintReadings(QPainter& painter, const MarkerStamps* stamps) const {
  // Stamps go down in the order of the readings, while the vector way below draws all circles and
  // then all crosses, so crosses lie on top there. A mark other than kOut gets the circle in both.
  if (stamps != nullptr) {
    for (const PlotReading& r : data_.readings) {
      const bool isOut = r.mark == Mark::kOut;
      painter.drawPixmap(Map(r.at.x, r.at.depth) + stamps->offset,
                         isOut ? stamps->out : stamps->within);
    }
    return;
  }
  const double unit = std::max(1.0, area_.height() / 40);
  QPainterPath within, out;
  for (const PlotReading& r : data_.readings) {
    const bool isOut = r.mark == Mark::kOut;
    AddMarker(isOut ? out : within, Map(r.at.x, r.at.depth), unit * 0.5, isOut);
  }
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(kWithinColour, unit * 0.2));
  painter.drawPath(within);
  painter.setPen(QPen(kOutColour, unit * 0.2));
  painter.drawPath(out);
}

void CrownPlot::PaintLegend(QPainter& painter) const {
  const double unit = std::max(1.0, area_.height() / 40);
  if (!legendBox_.isEmpty()) painter.fillRect(legendBox_, QColor(255, 255, 255, 220));
  QPointF at = legendAt_;
  const QFontMetricsF metrics(painter.font());
  // Draws one row and moves at down by 1.3 line heights, so the order of the calls is the order of
  // the rows. The text's pen is set after the symbol because each symbol brings its own.
  const auto row = [&](auto symbol, const QString& text) {
    symbol(at + QPointF(unit, -metrics.ascent() / 3));
    painter.setPen(Qt::black);
    painter.drawText(at + QPointF(unit * 3, 0), text);
    at.ry() += metrics.height() * 1.3;
  };
  row(
      [&](QPointF p) {
        painter.setPen(QPen(kTargetColour, unit * 0.25));
        painter.drawLine(p - QPointF(unit, 0), p + QPointF(unit, 0));
      },
      FromCp1250(data_.texts.target));
  const bool anyReading = !data_.readings.empty();
  if (data_.tolerance) {
    row(
        [&](QPointF p) {
          painter.fillRect(QRectF(p - QPointF(unit, unit / 2), QSizeF(2 * unit, unit)),
                           kBandColour);
        },
        FromCp1250(data_.texts.band));
  }
  if (anyReading) {
    const auto marker = [&](bool out) {
      // out is copied because the returned lambda outlives the call it was a parameter of; the
      // painter and the unit live until PaintLegend ends.
      return [&, out](QPointF p) {
        painter.setPen(QPen(out ? kOutColour : kWithinColour, unit * 0.2));
        painter.setBrush(Qt::NoBrush);
        Marker(painter, p, unit * 0.5, out);
      };
    };
    // Without a tolerance there is no within or out to tell apart, so a single row names the
    // circle.
    if (data_.tolerance) {
      row(marker(false), FromCp1250(data_.texts.within));
      row(marker(true), FromCp1250(data_.texts.out));
    } else {
      row(marker(false), FromCp1250(data_.texts.reading));
    }
  }
  if (!data_.fit.empty()) {
    row(
        [&](QPointF p) {
          painter.setPen(QPen(kFitColour, unit * 0.2, Qt::DashLine));
          painter.drawLine(p - QPointF(unit, 0), p + QPointF(unit, 0));
        },
        FromCp1250(data_.texts.fit));
  }
  if (!data_.correction.empty()) {
    row(
        [&](QPointF p) {
          painter.setPen(QPen(kCorrectionColour, unit * 0.2, Qt::DashDotLine));
          painter.drawLine(p - QPointF(unit, 0), p + QPointF(unit, 0));
        },
        FromCp1250(data_.texts.correction));
  }
}

}  // namespace brimtal
