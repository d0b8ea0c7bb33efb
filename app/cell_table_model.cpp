/*
 * Holds the rows behind a table view and answers Qt's questions about them. The two RowOf
 * functions turn session data into rows, SetRows or SetRow stores them, and a view reads them back
 * through data, where CellAt guards each index. One typed text can lie over a cell: Text looks at
 * it first, and the stored row stays untouched. Each change is made before dataChanged is emitted,
 * since a view may read back during the signal.
 */
#include "cell_table_model.h"

#include <QColor>
#include <algorithm>

#include "qt_text.h"
#include "session/sheet_cells.h"

namespace brimtal {

TableRow RowOf(const SheetRow& row) {
  TableRow cells;
  for (const SheetCell& cell : SheetCells(row)) {
    TableCell shown{QString::fromStdString(cell.text), QBrush(),
                    cell.centred ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter};
    if (cell.background) {
      shown.background =
          QBrush(QColor(cell.background->red, cell.background->green, cell.background->blue));
    }
    cells.push_back(std::move(shown));
  }
  return cells;
}

TableRow RowOf(std::span<const std::string> cp1250Texts) {
  TableRow cells;
  for (const std::string& text : cp1250Texts)
    cells.push_back({FromCp1250(text), QBrush(), Qt::AlignLeft | Qt::AlignVCenter});
  return cells;
}

QStringList TwoLineHeadings(std::span<const std::string> cp1250Headings) {
  QStringList headings;
  for (const std::string& cp1250 : cp1250Headings) {
    QString heading = FromCp1250(cp1250);
    // Only a space after the first character is replaced: lastIndexOf gives -1 when there is none,
    // and breaking at 0 would leave an empty first line. "Mean depth left" becomes "Mean depth"
    // over "left".
    const qsizetype space = heading.lastIndexOf(QLatin1Char(' '));
    if (space > 0) heading[space] = QLatin1Char('\n');
    headings << heading;
  }
  return headings;
}

QStringList WholeHeadings(std::span<const std::string> cp1250Headings) {
  QStringList headings;
  for (const std::string& cp1250 : cp1250Headings) headings << FromCp1250(cp1250);
  return headings;
}

CellTableModel::CellTableModel(int columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(columns) {}

void CellTableModel::SetHeadings(const QStringList& headings, const QStringList& tips) {
  headings_ = headings;
  headingTips_ = tips;
  Q_EMIT headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
}

void CellTableModel::SetRows(std::vector<TableRow> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  // The typed text goes with the old rows, since its row number may now mean another row.
  typed_.reset();
  endResetModel();
}

// A row number out of range is ignored. One signal spans the first to the last changed column, so
// changes in 2 and 5 also announce 3 and 4; with no change, nothing is emitted.
void CellTableModel::SetRow(int row, TableRow cells) {
  if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return;
  TableRow& old = rows_[static_cast<std::size_t>(row)];
  int first = columns_, last = -1;
  for (int c = 0; c < columns_; ++c) {
    const auto at = static_cast<std::size_t>(c);
    const TableCell* before = at < old.size() ? &old[at] : nullptr;
    const TableCell* after = at < cells.size() ? &cells[at] : nullptr;
    // Rows may be shorter than columns_, so a cell present on one side only counts as changed.
    if ((before == nullptr) != (after == nullptr) || (before != nullptr && !(*before == *after))) {
      first = std::min(first, c);
      last = c;
    }
  }
  old = std::move(cells);
  if (last >= 0) Q_EMIT dataChanged(index(row, first), index(row, last));
}

void CellTableModel::ShowTyped(int row, int column, const QString& text) {
  // At most one cell is typed over; moving elsewhere first shows the former cell's own text again.
  if (typed_ && (typed_->row != row || typed_->column != column)) DropTyped();
  typed_ = TypedCell{row, column, text};
  Q_EMIT dataChanged(index(row, column), index(row, column));
}

void CellTableModel::DropTyped() {
  if (!typed_) return;
  // Copied because the reset destroys the place that the signal still has to name.
  const TypedCell was = *typed_;
  typed_.reset();
  Q_EMIT dataChanged(index(was.row, was.column), index(was.row, was.column));
}

const TableCell* CellTableModel::CellAt(int row, int column) const {
  if (row < 0 || column < 0 || static_cast<std::size_t>(row) >= rows_.size()) return nullptr;
  const TableRow& cells = rows_[static_cast<std::size_t>(row)];
  return static_cast<std::size_t>(column) < cells.size() ? &cells[static_cast<std::size_t>(column)]
                                                         : nullptr;
}

QString CellTableModel::Text(int row, int column) const {
  if (typed_ && typed_->row == row && typed_->column == column) return typed_->text;
  const TableCell* cell = CellAt(row, column);
  return cell ? cell->text : QString();
}

int CellTableModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and the cells of a flat table have no children.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int CellTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : columns_;
}

QVariant CellTableModel::data(const QModelIndex& index, int role) const {
  const TableCell* cell = CellAt(index.row(), index.column());
  if (cell == nullptr) return {};
  switch (role) {
    case Qt::DisplayRole:
      return Text(index.row(), index.column());
    case Qt::BackgroundRole:
      // An empty brush is answered with no value, which leaves the view its own background. The
      // colour is the stored cell's even while typed text covers it.
      return cell->background.style() == Qt::NoBrush ? QVariant() : QVariant(cell->background);
    case Qt::TextAlignmentRole:
      return QVariant(static_cast<int>(cell->alignment));
    default:
      return {};
  }
}

QVariant CellTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::ToolTipRole && section >= 0 &&
      section < headingTips_.size()) {
    return headingTips_[section];
  }
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= headings_.size()) {
    // Other roles, vertical headers and columns without a heading fall back to Qt's defaults.
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  return headings_[section];
}

Qt::ItemFlags CellTableModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace brimtal
