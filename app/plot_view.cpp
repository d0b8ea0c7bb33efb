/*
 * A new series only arms a timer; painting uses the series held when it fires, over a cached
 * background that is remade when its key or the pixel ratio changes.
 */
#include "plot_view.h"

#include <QPainter>

namespace brimtal {

PlotView::PlotView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  repaint_.setSingleShot(true);
  repaint_.setInterval(kGatherMilliseconds);
  connect(&repaint_, &QTimer::timeout, this, [this] { update(); });
}

void PlotView::SetSeries(PlotSeries series) {
  series_ = std::move(series);
  // A running timer is left alone: restarting it for readings 10 ms apart would push the 40 ms
  // repaint back for ever.
  if (!repaint_.isActive()) repaint_.start();
}

void PlotView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (series_.halfLength <= 0) {
    // Qt clears nothing beneath an opaque widget, so this exit must fill it too.
    painter.fillRect(rect(), Qt::white);
    return;
  }
  const CrownPlot plot(series_, QRectF(rect()));
  CrownPlot::BackgroundKey key = plot.Background();
  const qreal ratio = devicePixelRatioF();
  if (backgroundKey_ != key || background_.devicePixelRatio() != ratio) {
    background_ = QPixmap(size() * ratio);
    background_.setDevicePixelRatio(ratio);
    background_.fill(Qt::white);
    QPainter layer(&background_);
    layer.setFont(font());
    plot.PaintBackground(layer);
    stamps_ = plot.MakeStamps(ratio);
    backgroundKey_ = std::move(key);
  }
  painter.drawPixmap(0, 0, background_);
  plot.PaintForeground(painter, &stamps_);
}

}  // namespace brimtal
