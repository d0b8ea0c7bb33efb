#pragma once
// The crown plot in the window: it repaints whatever series it was last given. What stays
// while readings come in is kept as a picture at the screen's pixel ratio, so a repaint
// draws only the readings, the fit and the legend over it.

#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <optional>

#include "crown_plot.h"

namespace brimtal {

// Repaints are gathered: a gauge's burst of readings repaints the plot a few times a
// second, not at every reading, so that each reading's own row stays instant.
class PlotView : public QWidget {
 public:
  explicit PlotView(QWidget* parent);
  void SetSeries(PlotSeries series);
  static constexpr int kGatherMilliseconds = 40;
  const PlotSeries& series() const { return series_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PlotSeries series_;
  QTimer repaint_;
  QPixmap background_;
  CrownPlot::MarkerStamps stamps_;
  std::optional<CrownPlot::BackgroundKey> backgroundKey_;
};

}  // namespace brimtal
