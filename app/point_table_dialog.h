#pragma once
// The small editor of a point table: pairs of x and depth in mm, typed, pasted from a
// spreadsheet (Ctrl+V anywhere in the table) or imported from a CSV file. OK hands the
// pairs to the session, which checks them; a refused table keeps the dialog open with the
// reason below it.

#include <QDialog>
#include <functional>
#include <optional>
#include <vector>

#include "geometry/crown_shape.h"

class QLabel;
class QTableWidget;

namespace brimtal {

class Session;

class PointTableDialog : public QDialog {
 public:
  PointTableDialog(Session& session, QWidget* parent);

  QTableWidget* tbPoints = nullptr;
  QLabel* lbMessage = nullptr;

  // Fills the table with pairs.
  void Show(const std::vector<TablePoint>& table);
  // The pairs as typed: nothing, with the message shown, where a cell is no number.
  std::optional<std::vector<TablePoint>> Pairs();
  // Pasted text: lines of two fields separated by tabs, ';' or ','.
  void Paste(const QString& text);
  // OK: the table goes to the session; the dialog closes only when it is accepted.
  void Confirm();
  // Import: the path comes from onChooseFile; the session reads the file. Its button and
  // OK are reached from the grid by Ctrl+Tab, or by Tab from the grid's last cell.
  void Import();

  std::function<std::optional<QString>()> onChooseFile;
  std::function<void(const struct ShapeChange& change)> onChanged;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ApplyTexts();
  void LeaveGrid(bool forward);
  Session& session_;
};

}  // namespace brimtal
