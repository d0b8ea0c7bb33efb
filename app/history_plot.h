#pragma once
// One roll's grinds over time, oldest on the left: the diameter after each grind falling
// toward the scrap diameter (a red dashed line), and below it the crown achieved against
// the target h, each chart with its scales and their values. Every word stands where no
// other word and no line of data lies: the titles and the legend above each chart, the
// grinds' numbers below it, as many as have room.

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

#include "session/history_chart.h"

namespace brimtal {

struct PlacedText {
  QRectF rect;
  QString text;
  QColor colour;
  int flags = 0;         // Qt alignment
  bool atPoint = false;  // a lone value's number beside its point, inside its chart
};

// Where everything goes in a plot of this size: the charts' frames and every word.
struct HistoryPlotLayout {
  QRectF diameters, crowns;
  std::vector<PlacedText> texts;
};
HistoryPlotLayout LayOutHistoryPlot(const HistoryChart& chart, const QFont& font, QRectF area);

class HistoryPlot : public QWidget {
 public:
  explicit HistoryPlot(QWidget* parent);
  void SetChart(HistoryChart chart);
  const HistoryChart& chart() const { return chart_; }
  HistoryPlotLayout Layout() const;
  // Two charts of at least kLeastChartHeight each, with their words.
  static constexpr int kLeastChartHeight = 150;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  HistoryChart chart_;
};

}  // namespace brimtal
