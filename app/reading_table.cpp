#include "reading_table.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <algorithm>
#include <set>

#include "qt_text.h"

namespace brimtal {
namespace {

constexpr int kColumns = 8;

Side SideOf(int column) {
  return column == kLeftReadingColumn ? Side::kLeft : Side::kRight;
}

bool IsReadingColumn(int column) {
  return column == kLeftReadingColumn || column == kRightReadingColumn;
}

QTableWidgetItem* Item(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  return item;
}

}  // namespace

ReadingTable::ReadingTable(QWidget* parent) : QTableWidget(0, kColumns, parent) {
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Tab leaves the table for the next control, as everywhere else in the window.
  setTabKeyNavigation(false);
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(22);
  // Fixed and stretched widths only: sizing a column to its contents would measure all
  // its rows again at every reading.
  horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  for (int column : {6, 7}) {
    horizontalHeader()->setSectionResizeMode(column, QHeaderView::Fixed);
    horizontalHeader()->resizeSection(column, 28);
  }
}

void ReadingTable::SetHeadings(const std::array<std::string, kSheetColumns>& headings) {
  QStringList labels;
  for (const std::string& heading : headings) {
    // Two lines where a heading has two words, so that narrow columns keep it whole.
    QString label = FromCp1250(heading);
    const qsizetype space = label.lastIndexOf(QLatin1Char(' '));
    if (space > 0) label[space] = QLatin1Char('\n');
    labels << label;
  }
  setHorizontalHeaderLabels(labels);
}

void ReadingTable::SetRows(const std::vector<SheetRow>& rows) {
  typing_ = false;
  setUpdatesEnabled(false);
  clearContents();
  setRowCount(static_cast<int>(rows.size()));
  for (std::size_t i = 0; i < rows.size(); ++i) SetRow(static_cast<int>(i), rows[i]);
  setUpdatesEnabled(true);
}

void ReadingTable::SetRow(int row, const SheetRow& sheetRow) {
  const auto set = [this, row](int column, const QString& text) {
    if (QTableWidgetItem* existing = item(row, column)) {
      if (existing->text() != text) existing->setText(text);
    } else {
      setItem(row, column, Item(text));
    }
  };
  const std::array<SheetCell, kSheetColumns> cells = SheetCells(sheetRow);
  for (std::size_t c = 0; c < kSheetColumns; ++c) {
    const int column = static_cast<int>(c);
    set(column, QString::fromStdString(cells[c].text));
    if (!cells[c].centred) continue;
    QTableWidgetItem* markItem = item(row, column);
    markItem->setTextAlignment(Qt::AlignCenter);
    const QBrush brush = CellBrush(cells[c]);
    if (markItem->background() != brush) markItem->setBackground(brush);
  }
}

void ReadingTable::EnterFirstReading() {
  if (rowCount() == 0) return;
  setFocus(Qt::TabFocusReason);
  setCurrentCell(0, kLeftReadingColumn);
}

std::vector<std::size_t> ReadingTable::SelectedRows() const {
  std::set<std::size_t> rows;
  for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
    rows.insert(static_cast<std::size_t>(index.row()));
  }
  // A single cell is where the operator stands, not a choice of rows.
  if (selectionModel()->selectedIndexes().size() <= 1) return {};
  return {rows.begin(), rows.end()};
}

void ReadingTable::MoveOn(int row, int column) {
  const std::optional<ReadingCell> next = NextReadingCell(
      {static_cast<std::size_t>(row), SideOf(column)}, static_cast<std::size_t>(rowCount()));
  GoTo(next);
  if (!next && onPastLast) onPastLast();
}

std::optional<ReadingCell> ReadingTable::CurrentReadingCell() const {
  if (currentRow() < 0 || !IsReadingColumn(currentColumn())) return std::nullopt;
  return ReadingCell{static_cast<std::size_t>(currentRow()), SideOf(currentColumn())};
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
  setCurrentCell(static_cast<int>(cell->point),
                 cell->side == Side::kLeft ? kLeftReadingColumn : kRightReadingColumn);
}

void ReadingTable::Type(const QString& text) {
  QTableWidgetItem* cell = currentItem();
  if (cell == nullptr || !IsReadingColumn(currentColumn())) return;
  if (!typing_) {
    typing_ = true;
    typingRow_ = currentRow();
    typingColumn_ = currentColumn();
    entryText_ = cell->text();
    cell->setText(text);
    return;
  }
  cell->setText(cell->text() + text);
}

bool ReadingTable::Commit() {
  if (!typing_) return true;
  const QString text = item(typingRow_, typingColumn_)->text();
  // onReading shows the accepted value in the row; a refused one stays to be corrected.
  if (!onReading || !onReading(typingRow_, SideOf(typingColumn_), text)) return false;
  typing_ = false;
  return true;
}

void ReadingTable::Revert() {
  if (!typing_) return;
  typing_ = false;
  item(typingRow_, typingColumn_)->setText(entryText_);
  if (onRevert) onRevert(typingRow_, SideOf(typingColumn_));
}

void ReadingTable::focusOutEvent(QFocusEvent* event) {
  // Leaving the table keeps a good reading and drops one that is not.
  if (typing_ && !Commit()) Revert();
  QTableWidget::focusOutEvent(event);
}

void ReadingTable::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    if (onCopy) onCopy();
    return;
  }
  const int key = event->key();
  const int row = currentRow(), column = currentColumn();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    if (Commit() && IsReadingColumn(column)) MoveOn(row, column);
    return;
  }
  if (key == Qt::Key_Escape) {
    Revert();
    if (IsReadingColumn(column)) MoveOn(row, column);
    return;
  }
  if (key == Qt::Key_Backspace && typing_) {
    QTableWidgetItem* cell = item(typingRow_, typingColumn_);
    cell->setText(cell->text().chopped(std::min<qsizetype>(1, cell->text().size())));
    return;
  }
  const QString text = event->text();
  if (!text.isEmpty() && text.at(0).isPrint() &&
      (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0) {
    Type(text);
    return;
  }
  // Any other key (arrows, Tab, Page Down) leaves the cell: keep a good reading.
  if (typing_ && !Commit()) Revert();
  QTableWidget::keyPressEvent(event);
}

QBrush CellBrush(const SheetCell& cell) {
  return cell.background
             ? QBrush(QColor(cell.background->red, cell.background->green, cell.background->blue))
             : QBrush();
}

}  // namespace brimtal
