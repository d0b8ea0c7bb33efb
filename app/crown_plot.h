#pragma once
// The crown profile as a picture: the target curve from -H to +H, the measuring points,
// and with readings the tolerance band, the readings on both sides (out of tolerance as a
// cross, within as a circle: shape, not colour alone) and the fitted crown. The depth is
// drawn downwards from the middle, so the curve looks like the roll, and the vertical
// exaggeration is stated on its axis. One painter for every device: the window, the
// printer, the PDF (as vectors) and, for tests, an image.

#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <optional>
#include <string>
#include <vector>

#include "session/measuring_sheet.h"
#include "session/plot_axes.h"

class QPainter;

namespace brimtal {

class CrownPlot {
 public:
  CrownPlot(const PlotSeries& data, const QRectF& area);

  // Where a place on the roll (x mm from the middle, depth mm) lands on the device.
  QPointF Map(double x, double depth) const;
  // Device units per mm of depth over device units per mm of length.
  double Exaggeration() const;
  const QRectF& frame() const { return frame_; }
  // The ticks along the length and the depth.
  const std::vector<AxisTick>& lengthTicks() const { return xTicks_; }
  const std::vector<AxisTick>& depthTicks() const { return yTicks_; }

  void Paint(QPainter& painter) const;
  // Paint in two layers: what stays while readings come in (the axes, the tolerance band,
  // the target and its points), and the readings, the fit and the legend over it.
  void PaintBackground(QPainter& painter) const;
  // stamps: the readings' markers as pictures, for a screen; none: drawn as vectors.
  struct MarkerStamps;
  void PaintForeground(QPainter& painter, const MarkerStamps* stamps = nullptr) const;

  // The two markers drawn once at a device's pixel ratio and stamped at each reading: a
  // screen repaints 602 readings without stroking each one.
  struct MarkerStamps {
    QPixmap within, out;
    QPointF offset;  // from a reading's place to its stamp's top left
  };
  MarkerStamps MakeStamps(double pixelRatio) const;

  // Everything the background is drawn from: equal keys, equal backgrounds.
  struct BackgroundKey {
    QRectF area;
    double depthTop = 0.0, depthBottom = 0.0, halfLength = 0.0;
    std::optional<double> tolerance;
    std::vector<PlotPoint> target, points;
    std::string axisX, axisY, exaggeration;
    bool operator==(const BackgroundKey&) const = default;
  };
  BackgroundKey Background() const;

 private:
  void PaintAxes(QPainter& painter) const;
  void PaintCurves(QPainter& painter) const;
  // The fit and the correction asked for, each a dashed line of its own.
  void PaintFit(QPainter& painter) const;
  void PaintDashed(QPainter& painter, const std::vector<PlotPoint>& points, const QColor& colour,
                   Qt::PenStyle style) const;
  void PaintReadings(QPainter& painter, const MarkerStamps* stamps) const;
  void PaintLegend(QPainter& painter) const;

  const PlotSeries& data_;
  QRectF area_, frame_;
  double depthTop_ = 0.0, depthBottom_ = 1.0;
  std::vector<AxisTick> xTicks_, yTicks_;
  QPointF legendAt_;
  QRectF legendBox_;  // empty: the legend stands beside the frame
};

}  // namespace brimtal
