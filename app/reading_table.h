#pragma once
// The reading table: one row per measuring point with its target, the readings on both
// sides, their deviations and a mark. It shows what it is given and reports what the
// operator typed; judging a reading is the session's.
//
// Keyboard, the same for a person and for a gauge that types a reading and Enter: keys
// typed on a reading cell go straight into it; Enter hands the text to onReading and, if
// accepted, moves on (left, right, next row); Esc puts the cell back as it was and moves
// on. A refused reading stays in its cell to be corrected. There is no separate editor:
// the focus never leaves the table, so a reading repaints its row and nothing more.

#include <QTableView>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "cell_table_model.h"
#include "session/measuring_sheet.h"
#include "session/reading_cells.h"
#include "session/sheet_cells.h"

namespace brimtal {

class ReadingTable : public QTableView {
 public:
  explicit ReadingTable(QWidget* parent);

  // Short headings on the columns, the whole ones over them as tooltips.
  void SetHeadings(const std::array<std::string, kSheetColumns>& headings,
                   const std::array<std::string, kSheetColumns>& whole);
  // The least width of a number's column; the marks' columns stay narrow.
  void SetNumberWidth(int width);
  void SetRows(const std::vector<SheetRow>& rows);
  void SetRow(int row, const SheetRow& sheetRow);

  // The first reading cell, where Enter from the tolerance field leads.
  void EnterFirstReading();

  // Enter in a reading cell: the cell's text; returns whether it was accepted (then the
  // table moves on). Past the last reading, onPastLast runs.
  std::function<bool(int row, Side side, const QString& text)> onReading;
  std::function<void()> onPastLast;
  std::function<void(int row, Side side)> onRevert;  // Esc put a refused text back
  std::function<void()> onCopy;                      // Ctrl+C
  // Enter after keys typed where no reading goes (a distance, a target, a mark): what
  // was typed, so that a gauge's reading is never lost without a word.
  std::function<void(const QString& typed)> onStray;

  // Where a gauge's reading goes: the current reading cell, if any. What was being typed
  // there gives way to a reading the session took. GoTo makes a cell current; nothing:
  // none is.
  std::optional<ReadingCell> CurrentReadingCell() const;
  void AbandonTyping();
  void GoTo(std::optional<ReadingCell> cell);

  // The rows selected, in order; empty when none are.
  std::vector<std::size_t> SelectedRows() const;

  int RowCount() const;
  int CurrentRow() const;
  int CurrentColumn() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void resizeEvent(QResizeEvent* event) override;
  void updateGeometries() override;

 private:
  static constexpr int kMarkWidth = 20;
  static bool IsMarkColumn(int column);
  void FitColumns();
  int numberWidth_ = kMarkWidth;
  bool fitting_ = false;
  void MoveOn(int row, int column);
  void Type(const QString& text);
  bool Commit();
  void Revert();

  void GoTo(int row, int column);

  CellTableModel* cells_;
  QString stray_;  // typed on a cell that takes no reading
};

inline constexpr int kLeftReadingColumn = static_cast<int>(ColumnIndex(SheetColumn::kLeftReading));
inline constexpr int kRightReadingColumn =
    static_cast<int>(ColumnIndex(SheetColumn::kRightReading));

}  // namespace brimtal
