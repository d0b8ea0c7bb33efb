#pragma once
// The small settings dialog: who grinds where, as each grind's record names them, and the
// shop's history server, with a button that asks the server and shows its answer.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace brimtal {

class Session;

class SettingsDialog : public QDialog {
 public:
  SettingsDialog(Session& session, QWidget* parent);
  QLineEdit *edOperator, *edGrinder, *edServer;
  QPushButton* btTestConnection;
  QLabel* lbServerAnswer;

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
