#include "reading_table.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <algorithm>
#include <set>

namespace brimtal {
namespace {

constexpr int kColumns = 8;
const QColor kWithinColour(200, 240, 200);
const QColor kOutColour(255, 190, 190);

Side SideOf(int column) {
  return column == kLeftReadingColumn ? Side::kLeft : Side::kRight;
}

bool IsReadingColumn(int column) {
  return column == kLeftReadingColumn || column == kRightReadingColumn;
}

// The view makes the delegate its editors' event filter; the table sees their keys first,
// so that Enter, Esc and Tab follow the program's rules rather than the view's.
class ReadingDelegate final : public QStyledItemDelegate {
 public:
  explicit ReadingDelegate(ReadingTable* table) : QStyledItemDelegate(table), table_(table) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* editor = qobject_cast<QWidget*>(watched);
    if (editor != nullptr && event->type() == QEvent::KeyPress &&
        table_->EditorKey(editor, static_cast<QKeyEvent*>(event))) {
      return true;
    }
    return QStyledItemDelegate::eventFilter(watched, event);
  }

 private:
  ReadingTable* table_;
};

QTableWidgetItem* Item(const QString& text, bool editable) {
  auto* item = new QTableWidgetItem(text);
  item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (editable) flags |= Qt::ItemIsEditable;
  item->setFlags(flags);
  return item;
}

}  // namespace

ReadingTable::ReadingTable(QWidget* parent) : QTableWidget(0, kColumns, parent) {
  setItemDelegate(new ReadingDelegate(this));
  setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                  QAbstractItemView::EditKeyPressed);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Tab leaves the table for the next control, as everywhere else in the window.
  setTabKeyNavigation(false);
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(22);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  horizontalHeader()->setSectionResizeMode(6, QHeaderView::ResizeToContents);
  horizontalHeader()->setSectionResizeMode(7, QHeaderView::ResizeToContents);
}

void ReadingTable::SetHeadings(const QStringList& headings) {
  setHorizontalHeaderLabels(headings);
}

void ReadingTable::SetRows(const std::vector<ReadingRowView>& rows) {
  setUpdatesEnabled(false);
  clearContents();
  setRowCount(static_cast<int>(rows.size()));
  for (std::size_t i = 0; i < rows.size(); ++i) SetRow(static_cast<int>(i), rows[i]);
  setUpdatesEnabled(true);
}

void ReadingTable::SetRow(int row, const ReadingRowView& view) {
  const auto set = [this, row](int column, const QString& text, bool editable) {
    if (QTableWidgetItem* existing = item(row, column)) {
      existing->setText(text);
    } else {
      setItem(row, column, Item(text, editable));
    }
  };
  set(0, view.distance, false);
  set(1, view.target, false);
  for (int side = 0; side < 2; ++side) {
    set(kLeftReadingColumn + side, view.reading[side], true);
    set(4 + side, view.deviation[side], false);
    const int mark = view.mark[side];
    // Colour and a symbol: the mark must not rest on colour alone.
    set(6 + side,
        mark == 0  ? QString()
        : mark > 0 ? QStringLiteral("✓")
                   : QStringLiteral("✗"),
        false);
    QTableWidgetItem* markItem = item(row, 6 + side);
    markItem->setTextAlignment(Qt::AlignCenter);
    markItem->setBackground(mark == 0 ? QBrush() : QBrush(mark > 0 ? kWithinColour : kOutColour));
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
  if (column == kLeftReadingColumn) {
    setCurrentCell(row, kRightReadingColumn);
  } else if (row + 1 < rowCount()) {
    setCurrentCell(row + 1, kLeftReadingColumn);
  } else if (onPastLast) {
    onPastLast();
  }
}

bool ReadingTable::Commit(QWidget* editor, int row, int column) {
  auto* edit = qobject_cast<QLineEdit*>(editor);
  if (edit == nullptr || !onReading) return false;
  return onReading(row, SideOf(column), edit->text());
}

bool ReadingTable::EditorKey(QWidget* editor, QKeyEvent* event) {
  const int key = event->key();
  const int row = currentRow(), column = currentColumn();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // The session has taken the value; the view shows what onReading put in the row.
    if (Commit(editor, row, column)) {
      closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
      MoveOn(row, column);
    }
    return true;
  }
  if (key == Qt::Key_Escape) {
    closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    MoveOn(row, column);
    return true;
  }
  if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
    // Leaving the table keeps a good reading and drops one that is not.
    (void)Commit(editor, row, column);
    closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    focusNextPrevChild(key == Qt::Key_Tab);
    return true;
  }
  return false;
}

void ReadingTable::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    if (onCopy) onCopy();
    return;
  }
  const int key = event->key();
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && state() != EditingState) {
    // Enter on a cell that is not being edited keeps it as it is and moves on.
    if (IsReadingColumn(currentColumn())) MoveOn(currentRow(), currentColumn());
    return;
  }
  QTableWidget::keyPressEvent(event);
}

}  // namespace brimtal
