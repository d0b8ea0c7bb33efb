#pragma once
// The small settings dialog: who grinds where, as each grind's record names them; the
// gauge on a serial port; and the shop's history server, with a button that asks the
// server and shows its answer.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace brimtal {

class GaugeLink;
class GaugeSettings;
class Session;

class SettingsDialog : public QDialog {
 public:
  // gauge: the window's link to its gauge, which Test reads through.
  SettingsDialog(Session& session, QWidget* parent, GaugeLink* gauge = nullptr);
  QLineEdit *edOperator, *edGrinder, *edServer;
  QPushButton* btTestConnection;
  QLabel* lbServerAnswer;
  GaugeSettings* gaugeSettings;  // the gauge on a serial port

  // Keeps the names and the server when the dialog is confirmed; a server setting that
  // cannot be used keeps the dialog open and says why.
  void accept() override;
  // Asks the server in the field, without waiting for it.
  void TestConnection();

 private:
  // Why a connection string cannot be used, with libpq's own words; "" when it can.
  QString Refusal(const QString& conninfo) const;

  Session& session_;
};

}  // namespace brimtal
