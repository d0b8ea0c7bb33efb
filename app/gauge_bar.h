#pragma once
// The gauge's line on the measuring panel: what the gauge on the serial port is doing,
// and Read, which asks a gauge that answers only when asked (so does F2). The state is
// one line that never widens the window: where it is longer than the room, the port's and
// the profile's names are elided, and the whole of it, with the port's full name, is its
// tooltip.

#include <QLabel>
#include <QWidget>
#include <functional>

class QPushButton;

namespace brimtal {

// What of the gauge's line fits width: the port's and the profile's names are cut first
// ("Gauge a-very-lo…: connected"), the state only when nothing else is left.
QString GaugeLineShown(const QString& text, const QFontMetrics& metrics, int width);

// A label of one line, its text cut as above where room is short; text() is the whole.
class OneLineLabel : public QLabel {
 public:
  explicit OneLineLabel(QWidget* parent);
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class GaugeBar : public QWidget {
 public:
  explicit GaugeBar(QWidget* parent);

  // status: empty without a gauge, and then the bar is not shown. port: its full name.
  void Show(const QString& status, const QString& port, bool canRequest);
  bool hasGauge() const { return hasGauge_; }
  // Read, whose caption comes with the window's others.
  QWidget* ReadCaptionControl() const;
  std::function<void()> onRead;

 private:
  OneLineLabel* lbGauge;
  QPushButton* btRead;
  bool hasGauge_ = false;
};

}  // namespace brimtal
