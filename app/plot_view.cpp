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
  if (!repaint_.isActive()) repaint_.start();
}

void PlotView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  if (series_.halfLength > 0) CrownPlot(series_, QRectF(rect())).Paint(painter);
}

}  // namespace brimtal
