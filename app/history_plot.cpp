#include "history_plot.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace brimtal {
namespace {

// A series of values over the grinds in a band of the widget, with its own scale.
void Series(QPainter& painter, const QRectF& band, const std::vector<std::optional<double>>& values,
            double low, double high, const QColor& colour) {
  if (!(high > low)) high = low + 1;
  QPainterPath path;
  bool started = false;
  const std::size_t n = values.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (!values[i]) continue;
    const double x = band.left() + band.width() * (n == 1 ? 0.5 : double(i) / double(n - 1));
    const double y = band.bottom() - band.height() * (*values[i] - low) / (high - low);
    if (started) {
      path.lineTo(x, y);
    } else {
      path.moveTo(x, y);
      started = true;
    }
    painter.setPen(QPen(colour, 1.5));
    painter.drawEllipse(QPointF(x, y), 2.5, 2.5);
  }
  painter.setPen(QPen(colour, 1.5));
  painter.drawPath(path);
}

}  // namespace

HistoryPlot::HistoryPlot(QWidget* parent) : QWidget(parent) {
  setMinimumHeight(120);
}

void HistoryPlot::SetGrinds(std::vector<GrindSummary> grinds, std::optional<double> scrapDiameter) {
  std::reverse(grinds.begin(), grinds.end());
  grinds_ = std::move(grinds);
  scrap_ = scrapDiameter;
  update();
}

void HistoryPlot::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF area = QRectF(rect()).adjusted(8, 8, -8, -8);
  const QRectF diameters(area.left(), area.top(), area.width(), area.height() * 0.6);
  const QRectF crowns(area.left(), area.top() + area.height() * 0.68, area.width(),
                      area.height() * 0.32);
  painter.setPen(QPen(Qt::gray, 1));
  painter.drawRect(diameters);
  painter.drawRect(crowns);
  if (grinds_.empty()) return;
  std::vector<std::optional<double>> after, achieved, target;
  double low = scrap_.value_or(1e9), high = scrap_.value_or(-1e9);
  double crownHigh = 0;
  for (const GrindSummary& g : grinds_) {
    after.push_back(g.diameterAfter);
    achieved.push_back(g.achievedCrown);
    target.push_back(g.h);
    if (g.diameterAfter) {
      low = std::min(low, *g.diameterAfter);
      high = std::max(high, *g.diameterAfter);
    }
    crownHigh = std::max({crownHigh, g.h, g.achievedCrown.value_or(0)});
  }
  const double margin = std::max(1.0, (high - low) * 0.1);
  low -= margin;
  high += margin;
  if (scrap_) {
    const double y = diameters.bottom() - diameters.height() * (*scrap_ - low) / (high - low);
    painter.setPen(QPen(QColor(200, 30, 30), 1.5, Qt::DashLine));
    painter.drawLine(QPointF(diameters.left(), y), QPointF(diameters.right(), y));
  }
  Series(painter, diameters, after, low, high, QColor(30, 80, 160));
  Series(painter, crowns, target, 0, crownHigh * 1.1, QColor(120, 120, 120));
  Series(painter, crowns, achieved, 0, crownHigh * 1.1, QColor(150, 90, 0));
}

}  // namespace brimtal
