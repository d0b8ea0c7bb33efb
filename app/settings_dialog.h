#pragma once
// The small settings dialog: who grinds where, as each grind's record names them.

#include <QDialog>

class QLineEdit;

namespace brimtal {

class Session;

class SettingsDialog : public QDialog {
 public:
  SettingsDialog(Session& session, QWidget* parent);
  QLineEdit *edOperator, *edGrinder;

  // Keeps the names when the dialog is confirmed.
  void accept() override;

 private:
  Session& session_;
};

}  // namespace brimtal
