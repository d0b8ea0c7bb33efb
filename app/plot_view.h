#pragma once
// The crown plot in the window: it repaints whatever it was last given.

#include <QWidget>

#include "crown_plot.h"

namespace brimtal {

class Session;

// What the plot shows of the session now, in its language: nothing (halfLength 0) until
// L and h are accepted.
PlotData MakePlotData(const Session& session);

class PlotView : public QWidget {
 public:
  explicit PlotView(QWidget* parent);
  void Show(PlotData data);
  const PlotData& data() const { return data_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PlotData data_;
};

}  // namespace brimtal
