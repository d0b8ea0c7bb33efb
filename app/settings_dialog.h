#pragma once
// The small settings dialog: who grinds where, as each grind's record names them, with
// the numbers quality software wants; the gauge on a serial port; the shop's history
// server, with a button that asks the server and shows its answer; the folder and
// encoding of the Q-DAS files; and where the next pass's correction table goes, in which
// format, with what gain and largest correction.

#include <QDialog>

class QComboBox;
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
  QLineEdit *edOperator, *edOperatorNumber, *edGrinder, *edGrinderNumber, *edServer;
  QComboBox* cbUnits;       // millimetres or inches, for every length shown, typed and printed
  QLineEdit* edQDasFolder;  // where each recorded grind's Q-DAS file goes
  QLineEdit* edQDasPart;    // the part number its grinds are filed under
  QComboBox* cbQDasEncoding;
  QLineEdit* edCorrectionFolder;  // the folder the grinder's control reads; "": a dialog
  QComboBox* cbCorrectionFormat;  // the formats shipped and the shop's own, by id
  QLineEdit *edCorrectionGain, *edCorrectionClamp;
  QLabel* lbQualityProblem;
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
  QString warnedFolder_;            // the Q-DAS folder that OK said is none
  QString warnedCorrectionFolder_;  // the correction folder that OK said is none
};

}  // namespace brimtal
