#pragma once
// The small settings dialog: who grinds where, as each grind's record names them; the
// gauge on a serial port.

#include <QDialog>

class QLineEdit;

namespace brimtal {

class GaugeLink;
class GaugeSettings;
class Session;

class SettingsDialog : public QDialog {
 public:
  // gauge: the window's link to its gauge, which Test reads through.
  SettingsDialog(Session& session, QWidget* parent, GaugeLink* gauge = nullptr);
  QLineEdit *edOperator, *edGrinder;
  GaugeSettings* gaugeSettings;  // the gauge on a serial port

  // Keeps the names when the dialog is confirmed.
  void accept() override;

 private:
  Session& session_;
};

}  // namespace brimtal
