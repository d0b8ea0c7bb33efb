#pragma once
// The crown plot in the window: it repaints whatever it was last given.

#include <QTimer>
#include <QWidget>

#include "crown_plot.h"

namespace brimtal {

class Session;

// What the plot shows of the session now, in its language: nothing (halfLength 0) until
// L and h are accepted.
PlotData MakePlotData(const Session& session);

// Repaints are gathered: a gauge's burst of readings repaints the plot a few times a
// second, not at every reading, so that each reading's own row stays instant.
class PlotView : public QWidget {
 public:
  explicit PlotView(QWidget* parent);
  void Show(PlotData data);
  static constexpr int kGatherMilliseconds = 40;
  const PlotData& data() const { return data_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PlotData data_;
  QTimer repaint_;
};

}  // namespace brimtal
