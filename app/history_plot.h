#pragma once
// One roll's grinds over time, oldest on the left: the diameter after each grind falling
// toward the scrap diameter (a labelled red line), and below it the crown achieved
// against the target h, each chart with its scales and their values.

#include <QWidget>
#include <optional>
#include <vector>

#include "session/history_chart.h"

namespace brimtal {

class HistoryPlot : public QWidget {
 public:
  explicit HistoryPlot(QWidget* parent);
  void SetChart(HistoryChart chart);
  const HistoryChart& chart() const { return chart_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  HistoryChart chart_;
};

}  // namespace brimtal
