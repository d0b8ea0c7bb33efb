#pragma once
// The gauge's line on the measuring panel: what the gauge on the serial port is doing,
// and Read, which asks a gauge that answers only when asked (so does F2).

#include <QWidget>

class QLabel;
class QPushButton;

namespace brimtal {

class GaugeBar : public QWidget {
 public:
  explicit GaugeBar(QWidget* parent);

  QLabel* lbGauge;
  QPushButton* btRead;

  // status: empty without a gauge, and then the bar is not shown.
  void Show(const QString& status, bool canRequest);
  bool hasGauge() const { return hasGauge_; }

 private:
  bool hasGauge_ = false;
};

}  // namespace brimtal
