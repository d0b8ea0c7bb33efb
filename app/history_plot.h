#pragma once
// One roll's grinds over time, oldest on the left: the diameter after each grind falling
// toward the scrap diameter (a red line), and below it the crown achieved against the
// target h.

#include <QWidget>
#include <optional>
#include <vector>

#include "history/grind_summary.h"

namespace brimtal {

class HistoryPlot : public QWidget {
 public:
  explicit HistoryPlot(QWidget* parent);
  // Newest first, as the history gives them.
  void SetGrinds(std::vector<GrindSummary> grinds, std::optional<double> scrapDiameter);
  const std::vector<GrindSummary>& grinds() const { return grinds_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<GrindSummary> grinds_;  // oldest first
  std::optional<double> scrap_;
};

}  // namespace brimtal
