#include "crown_plot.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "geometry/crown_formulas.h"
#include "platform/classic_locale.h"

namespace brimtal {
namespace {

const QColor kTargetColour(30, 80, 160);
const QColor kBandColour(120, 200, 120, 70);
const QColor kWithinColour(20, 140, 40);
const QColor kOutColour(200, 30, 30);
const QColor kFitColour(150, 90, 0);
constexpr int kCurveSamples = 200;

// A round step for about count ticks over span.
double TickStep(double span, int count) {
  if (!(span > 0)) return 1;
  const double raw = span / count;
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  for (double f : {1.0, 2.0, 5.0, 10.0}) {
    if (raw <= f * magnitude) return f * magnitude;
  }
  return 10 * magnitude;
}

QString Number(double value, int decimals) {
  return QString::fromStdString(FormatClassic("%.*f", decimals, value));
}

// Markers go into one path per kind, stroked once: 602 readings stay one draw call.
void AddMarker(QPainterPath& path, QPointF at, double size, bool out) {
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

CrownPlot::CrownPlot(const PlotData& data, const QRectF& area) : data_(data), area_(area) {
  // Room for the axis texts on the left and below, the legend on the right.
  const double unit = std::max(1.0, area.height() / 40);
  frame_ = area.adjusted(7 * unit, 3 * unit, -area.width() * 0.2, -5 * unit);
  double deepest = ProfileDepth(data.halfLength, data.valR);
  double highest = 0.0;
  for (const PointReadings& r : data.readings) {
    for (const auto& v : {r.left, r.right}) {
      if (!v) continue;
      deepest = std::max(deepest, *v);
      highest = std::min(highest, *v);
    }
  }
  if (data.tolerance) {
    deepest += *data.tolerance;
    highest -= *data.tolerance;
  }
  if (!(deepest > highest)) deepest = highest + 1;
  const double margin = (deepest - highest) * 0.08;
  depthTop_ = highest - margin;
  depthBottom_ = deepest + margin;
}

QPointF CrownPlot::Map(double x, double depth) const {
  const double h = data_.halfLength > 0 ? data_.halfLength : 1;
  const double fx = (x + h) / (2 * h);
  const double fy = (depth - depthTop_) / (depthBottom_ - depthTop_);
  return {frame_.left() + fx * frame_.width(), frame_.top() + fy * frame_.height()};
}

double CrownPlot::Exaggeration() const {
  const double perMmY = frame_.height() / (depthBottom_ - depthTop_);
  const double perMmX = frame_.width() / (2 * std::max(data_.halfLength, 1e-9));
  return perMmY / perMmX;
}

void CrownPlot::Paint(QPainter& painter) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  PaintAxes(painter);
  painter.setClipRect(frame_);
  PaintCurves(painter);
  PaintReadings(painter);
  painter.setClipping(false);
  PaintLegend(painter);
  painter.restore();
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
  const double xStep = TickStep(2 * h, 8);
  for (double x = -std::floor(h / xStep) * xStep; x <= h + 1e-9; x += xStep) {
    const QPointF at = Map(x, depthBottom_);
    painter.drawLine(at, at + QPointF(0, unit * 0.6));
    const QString label = Number(x, 0);
    painter.drawText(QPointF(at.x() - metrics.horizontalAdvance(label) / 2, at.y() + unit * 2.2),
                     label);
  }
  const double yStep = TickStep(depthBottom_ - depthTop_, 5);
  const int decimals = std::clamp(static_cast<int>(std::ceil(-std::log10(yStep))), 0, 4);
  for (double y = std::ceil(depthTop_ / yStep) * yStep; y <= depthBottom_ + 1e-12; y += yStep) {
    const QPointF at = Map(-h, y);
    painter.drawLine(at, at - QPointF(unit * 0.6, 0));
    const QString label = Number(std::abs(y) < yStep / 1e6 ? 0.0 : y, decimals);
    painter.drawText(QPointF(at.x() - unit * 0.9 - metrics.horizontalAdvance(label),
                             at.y() + metrics.ascent() / 2.5),
                     label);
  }
  // Axis titles; the vertical one states the exaggeration.
  painter.drawText(QPointF(frame_.center().x() - metrics.horizontalAdvance(data_.texts.axisX) / 2,
                           frame_.bottom() + unit * 4.2),
                   data_.texts.axisX);
  const QString yTitle = data_.texts.axisY + QStringLiteral("   (") + data_.texts.exaggeration +
                         QStringLiteral(" ×") + Number(Exaggeration(), 0) + QStringLiteral(")");
  painter.save();
  painter.translate(area_.left() + unit * 1.5, frame_.center().y());
  painter.rotate(-90);
  painter.drawText(QPointF(-metrics.horizontalAdvance(yTitle) / 2, 0), yTitle);
  painter.restore();
}

void CrownPlot::PaintCurves(QPainter& painter) const {
  const double unit = std::max(1.0, area_.height() / 40);
  const double h = data_.halfLength;
  const auto curve = [&](auto depthAt) {
    QPainterPath path;
    for (int i = 0; i <= kCurveSamples; ++i) {
      const double x = -h + 2 * h * i / kCurveSamples;
      const QPointF at = Map(x, depthAt(x));
      if (i == 0) {
        path.moveTo(at);
      } else {
        path.lineTo(at);
      }
    }
    return path;
  };
  const auto target = [this](double x) { return ProfileDepth(std::abs(x), data_.valR); };
  if (data_.tolerance) {
    const double t = *data_.tolerance;
    QPainterPath band = curve([&](double x) { return target(x) - t; });
    const QPainterPath lower = curve([&](double x) { return target(x) + t; }).toReversed();
    band.connectPath(lower);
    band.closeSubpath();
    painter.fillPath(band, kBandColour);
  }
  painter.setPen(QPen(kTargetColour, unit * 0.25));
  painter.drawPath(curve(target));
  // The measuring points, on both sides of the middle.
  QPainterPath ticks;
  for (const MeasuringPoint& p : data_.points) {
    for (double x : {-p.x, p.x}) {
      const QPointF at = Map(x, p.depth);
      ticks.moveTo(at - QPointF(0, unit * 0.5));
      ticks.lineTo(at + QPointF(0, unit * 0.5));
    }
  }
  // Small straight marks need no antialiasing, and 602 of them cost too much with it.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.strokePath(ticks, QPen(kTargetColour, unit * 0.15));
  painter.setRenderHint(QPainter::Antialiasing, true);
  if (data_.fit) {
    const CrownFit fit = *data_.fit;
    QPen pen(kFitColour, unit * 0.2, Qt::DashLine);
    painter.setPen(pen);
    painter.drawPath(curve([&](double x) { return fit.a + fit.b * x + fit.c * x * x; }));
  }
}

void CrownPlot::PaintReadings(QPainter& painter) const {
  const double unit = std::max(1.0, area_.height() / 40);
  QPainterPath within, out;
  for (std::size_t i = 0; i < data_.points.size() && i < data_.readings.size(); ++i) {
    const MeasuringPoint& p = data_.points[i];
    for (Side side : {Side::kLeft, Side::kRight}) {
      const std::optional<double>& reading = data_.readings[i].at(side);
      if (!reading) continue;
      const bool isOut =
          data_.tolerance && !WithinTolerance(Deviation(*reading, p.depth), *data_.tolerance);
      AddMarker(isOut ? out : within, Map(side == Side::kLeft ? -p.x : p.x, *reading), unit * 0.5,
                isOut);
    }
  }
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(kWithinColour, unit * 0.2));
  painter.drawPath(within);
  painter.setPen(QPen(kOutColour, unit * 0.2));
  painter.drawPath(out);
}

void CrownPlot::PaintLegend(QPainter& painter) const {
  const double unit = std::max(1.0, area_.height() / 40);
  QPointF at(frame_.right() + unit * 2, frame_.top() + unit);
  const QFontMetricsF metrics(painter.font());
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
      data_.texts.target);
  bool anyReading = false;
  for (const PointReadings& r : data_.readings) anyReading = anyReading || r.left || r.right;
  if (data_.tolerance) {
    row(
        [&](QPointF p) {
          painter.fillRect(QRectF(p - QPointF(unit, unit / 2), QSizeF(2 * unit, unit)),
                           kBandColour);
        },
        data_.texts.band);
  }
  if (anyReading) {
    const auto marker = [&](bool out) {
      return [&, out](QPointF p) {
        painter.setPen(QPen(out ? kOutColour : kWithinColour, unit * 0.2));
        painter.setBrush(Qt::NoBrush);
        Marker(painter, p, unit * 0.5, out);
      };
    };
    if (data_.tolerance) {
      row(marker(false), data_.texts.within);
      row(marker(true), data_.texts.out);
    } else {
      row(marker(false), data_.texts.reading);
    }
  }
  if (data_.fit) {
    row(
        [&](QPointF p) {
          painter.setPen(QPen(kFitColour, unit * 0.2, Qt::DashLine));
          painter.drawLine(p - QPointF(unit, 0), p + QPointF(unit, 0));
        },
        data_.texts.fit);
  }
}

}  // namespace brimtal
