#include "reading_table.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <algorithm>
#include <set>
#include <utility>

#include "qt_text.h"

namespace brimtal {
namespace {

constexpr int kColumns = static_cast<int>(kSheetColumns);

Side SideOf(int column) {
  return column == kLeftReadingColumn ? Side::kLeft : Side::kRight;
}

bool IsReadingColumn(int column) {
  return column == kLeftReadingColumn || column == kRightReadingColumn;
}

}  // namespace

ReadingTable::ReadingTable(QWidget* parent)
    : QTableView(parent), cells_(new CellTableModel(kColumns, this)) {
  setModel(cells_);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Tab leaves the table for the next control, as everywhere else in the window.
  setTabKeyNavigation(false);
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(22);
  // Widths laid out by FitColumns, never sized to the contents: that would measure all
  // the rows again at every reading.
  horizontalHeader()->setMinimumSectionSize(kMarkWidth);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

void ReadingTable::SetHeadings(const std::array<std::string, kSheetColumns>& headings,
                               const std::array<std::string, kSheetColumns>& whole) {
  // Two lines where a heading has two words, so that narrow columns keep it whole.
  cells_->SetHeadings(TwoLineHeadings(headings), WholeHeadings(whole));
}

void ReadingTable::SetNumberWidth(int width) {
  numberWidth_ = width;
  FitColumns();
}

bool ReadingTable::IsMarkColumn(int column) {
  return column == static_cast<int>(ColumnIndex(SheetColumn::kLeftMark)) ||
         column == static_cast<int>(ColumnIndex(SheetColumn::kRightMark));
}

void ReadingTable::FitColumns() {
  // Laid out here rather than stretched by the header, whose least size holds for every
  // column: a mark is one sign and its column narrower than any number's, so that all
  // eight fit a 1280 px screen. The numbers share the room, never below their width:
  // where there is less, the table scrolls.
  if (fitting_) return;
  fitting_ = true;
  constexpr int kNumberColumns = kColumns - 2;
  const int room = viewport()->width() - 2 * kMarkWidth;
  const int each = std::max(numberWidth_, room / kNumberColumns);
  int spare = std::max(0, room - each * kNumberColumns);
  for (int column = 0; column < kColumns; ++column) {
    int width = kMarkWidth;
    if (!IsMarkColumn(column)) width = each + (spare-- > 0 ? 1 : 0);
    if (horizontalHeader()->sectionSize(column) != width) {
      horizontalHeader()->resizeSection(column, width);
    }
  }
  fitting_ = false;
}

void ReadingTable::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  FitColumns();
}

void ReadingTable::updateGeometries() {
  QTableView::updateGeometries();
  FitColumns();  // a scroll bar that came or went changed the room
}

void ReadingTable::SetRows(const std::vector<SheetRow>& rows) {
  std::vector<TableRow> shown;
  shown.reserve(rows.size());
  for (const SheetRow& row : rows) shown.push_back(RowOf(row));
  // New rows reset the model, and with it the current cell: the operator's place is kept
  // where the table still has it.
  const QModelIndex place = currentIndex();
  cells_->SetRows(std::move(shown));
  if (place.isValid() && place.row() < RowCount()) GoTo(place.row(), place.column());
}

void ReadingTable::SetRow(int row, const SheetRow& sheetRow) {
  cells_->SetRow(row, RowOf(sheetRow));
}

int ReadingTable::RowCount() const {
  return cells_->rowCount();
}

int ReadingTable::CurrentRow() const {
  return currentIndex().row();
}

int ReadingTable::CurrentColumn() const {
  return currentIndex().column();
}

void ReadingTable::GoTo(int row, int column) {
  setCurrentIndex(cells_->index(row, column));
}

void ReadingTable::EnterFirstReading() {
  if (RowCount() == 0) return;
  setFocus(Qt::TabFocusReason);
  GoTo(0, kLeftReadingColumn);
}

std::vector<std::size_t> ReadingTable::SelectedRows() const {
  const QModelIndexList selected = selectionModel()->selectedIndexes();
  // A single cell is where the operator stands, not a choice of rows.
  if (selected.size() <= 1) return {};
  std::set<std::size_t> rows;
  for (const QModelIndex& index : selected) rows.insert(static_cast<std::size_t>(index.row()));
  return {rows.begin(), rows.end()};
}

void ReadingTable::MoveOn(int row, int column) {
  const std::optional<ReadingCell> next = NextReadingCell(
      {static_cast<std::size_t>(row), SideOf(column)}, static_cast<std::size_t>(RowCount()));
  GoTo(next);
  if (!next && onPastLast) onPastLast();
}

std::optional<ReadingCell> ReadingTable::CurrentReadingCell() const {
  if (CurrentRow() < 0 || !IsReadingColumn(CurrentColumn())) return std::nullopt;
  return ReadingCell{static_cast<std::size_t>(CurrentRow()), SideOf(CurrentColumn())};
}

void ReadingTable::AbandonTyping() {
  Revert();
}

void ReadingTable::GoTo(std::optional<ReadingCell> cell) {
  if (!cell) {
    // Past the last reading no cell is current, so that a gauge's next reading cannot
    // overwrite it.
    setCurrentIndex(QModelIndex());
    return;
  }
  GoTo(static_cast<int>(cell->point),
       cell->side == Side::kLeft ? kLeftReadingColumn : kRightReadingColumn);
}

void ReadingTable::Type(const QString& text) {
  const int row = CurrentRow(), column = CurrentColumn();
  if (row < 0 || !IsReadingColumn(column)) return;
  const auto& typed = cells_->Typed();
  if (!typed) {
    cells_->ShowTyped(row, column, text);
    return;
  }
  cells_->ShowTyped(typed->row, typed->column, typed->text + text);
}

bool ReadingTable::Commit() {
  // A copy: accepting the reading repaints its row, and new rows drop what was typed.
  const std::optional<CellTableModel::TypedCell> typed = cells_->Typed();
  if (!typed) return true;
  // onReading shows the accepted value in the row; a refused one stays to be corrected.
  if (!onReading || !onReading(typed->row, SideOf(typed->column), typed->text)) return false;
  cells_->DropTyped();
  return true;
}

void ReadingTable::Revert() {
  const std::optional<CellTableModel::TypedCell> typed = cells_->Typed();
  if (!typed) return;
  cells_->DropTyped();
  if (onRevert) onRevert(typed->row, SideOf(typed->column));
}

void ReadingTable::focusOutEvent(QFocusEvent* event) {
  // Leaving the table keeps a good reading and drops one that is not.
  if (cells_->Typed() && !Commit()) Revert();
  stray_.clear();
  QTableView::focusOutEvent(event);
}

void ReadingTable::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  stray_.clear();
  // A click elsewhere leaves the cell as an arrow key does, so that what is typed next
  // never joins the last cell's text.
  const auto& typed = cells_->Typed();
  if (typed && (current.row() != typed->row || current.column() != typed->column) && !Commit()) {
    Revert();
  }
  QTableView::currentChanged(current, previous);
}

void ReadingTable::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    if (onCopy) onCopy();
    return;
  }
  const int key = event->key();
  const int row = CurrentRow(), column = CurrentColumn();
  const QString text = event->text();
  const bool printable = !text.isEmpty() && text.at(0).isPrint() &&
                         (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0;
  if (!IsReadingColumn(column)) {
    // A bound on what is kept: a reading is short, a noisy line need not be.
    constexpr qsizetype kStrayKept = 40;
    if (printable) {
      if (stray_.size() < kStrayKept) stray_ += text;
      return;
    }
    if (key == Qt::Key_Backspace && !stray_.isEmpty()) {
      stray_.chop(1);
      return;
    }
    const QString stray = std::exchange(stray_, QString());
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !stray.isEmpty() && onStray) {
      onStray(stray);
      return;
    }
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    if (Commit() && IsReadingColumn(column)) MoveOn(row, column);
    return;
  }
  if (key == Qt::Key_Escape) {
    Revert();
    if (IsReadingColumn(column)) MoveOn(row, column);
    return;
  }
  if (const auto& typed = cells_->Typed(); key == Qt::Key_Backspace && typed) {
    cells_->ShowTyped(typed->row, typed->column,
                      typed->text.chopped(std::min<qsizetype>(1, typed->text.size())));
    return;
  }
  if (printable) {
    Type(text);
    return;
  }
  // Any other key (arrows, Tab, Page Down) leaves the cell: keep a good reading.
  if (cells_->Typed() && !Commit()) Revert();
  QTableView::keyPressEvent(event);
}

}  // namespace brimtal
