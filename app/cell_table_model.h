#pragma once
// The one model behind every read-only table of the window and the history: rows of cells
// as the session words them, a mark's colour and its place. Views show it; none keeps a
// copy of the texts. A reading being typed shows in place of its cell until it is kept or
// dropped, so that the table never needs an editor.

#include <QAbstractTableModel>
#include <QBrush>
#include <QStringList>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "session/measuring_sheet.h"

namespace brimtal {

struct TableCell {
  QString text;
  QBrush background;  // none: the view's own
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;

  bool operator==(const TableCell&) const = default;
};
using TableRow = std::vector<TableCell>;

// A sheet row's cells: numbers to the right, marks centred on their colour.
TableRow RowOf(const SheetRow& row);
// A row of Windows-1250 texts, such as a grind's summary.
TableRow RowOf(std::span<const std::string> cp1250Texts);

class CellTableModel : public QAbstractTableModel {
 public:
  CellTableModel(int columns, QObject* parent);

  // tips, where given, are shown over a heading: the whole of a shortened one (see
  // TwoLineHeadings and WholeHeadings below).
  void SetHeadings(const QStringList& headings, const QStringList& tips = {});
  void SetRows(std::vector<TableRow> rows);
  // One row anew; only the cells that changed are repainted.
  void SetRow(int row, TableRow cells);

  // What is being typed, and where, shown over the cell's own text.
  struct TypedCell {
    int row, column;
    QString text;
  };
  void ShowTyped(int row, int column, const QString& text);
  void DropTyped();
  const std::optional<TypedCell>& Typed() const { return typed_; }

  QString Text(int row, int column) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  const TableCell* CellAt(int row, int column) const;

  int columns_;
  QStringList headings_, headingTips_;
  std::vector<TableRow> rows_;
  std::optional<TypedCell> typed_;
};

// Windows-1250 headings as a table shows them: a heading of two words or more on two
// lines, broken at its last space, so that a narrow column keeps it whole; and as they are,
// for the tooltips.
QStringList TwoLineHeadings(std::span<const std::string> cp1250Headings);
QStringList WholeHeadings(std::span<const std::string> cp1250Headings);

}  // namespace brimtal
