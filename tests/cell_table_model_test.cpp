// The one table model: what each view shows of a sheet row or a grind, and that a reading
// repaints its own cells and no others.

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/cell_table_model.h"
#include "session/sheet_cells.h"

namespace brimtal {
namespace {

SheetRow Row(std::optional<double> left) {
  SheetRow row;
  row.distanceText = "150";
  row.targetText = "0.010";
  if (left) {
    row.reading[0] = left;
    row.readingText[0] = *left > 0.05 ? "0.060" : "0.011";
    row.deviationText[0] = *left > 0.05 ? "+0.050" : "+0.001";
    row.mark[0] = *left > 0.05 ? Mark::kOut : Mark::kWithin;
  }
  return row;
}

int Column(SheetColumn column) {
  return static_cast<int>(ColumnIndex(column));
}

TEST(CellTableModel, AReadingRepaintsOnlyTheCellsItChanged) {
  CellTableModel model(static_cast<int>(kSheetColumns), nullptr);
  model.SetRows({RowOf(Row(std::nullopt)), RowOf(Row(std::nullopt))});
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

  model.SetRow(1, RowOf(Row(0.011)));
  ASSERT_EQ(changed.size(), 1);
  const auto first = changed[0][0].value<QModelIndex>(), last = changed[0][1].value<QModelIndex>();
  EXPECT_EQ(first.row(), 1);
  EXPECT_EQ(last.row(), 1);
  EXPECT_EQ(first.column(), Column(SheetColumn::kLeftReading));
  EXPECT_EQ(last.column(), Column(SheetColumn::kLeftMark));
  EXPECT_EQ(model.Text(1, Column(SheetColumn::kLeftReading)), QStringLiteral("0.011"));

  // The same row again paints nothing; a row that is not there is left alone.
  model.SetRow(1, RowOf(Row(0.011)));
  model.SetRow(7, RowOf(Row(0.011)));
  EXPECT_EQ(changed.size(), 1);
  EXPECT_EQ(model.rowCount(), 2);
}

TEST(CellTableModel, MarksAreCentredOnTheirColourAndNumbersStandRight) {
  CellTableModel model(static_cast<int>(kSheetColumns), nullptr);
  model.SetRows({RowOf(Row(0.011)), RowOf(Row(0.06))});
  const int mark = Column(SheetColumn::kLeftMark), reading = Column(SheetColumn::kLeftReading);
  const QBrush within = model.index(0, mark).data(Qt::BackgroundRole).value<QBrush>();
  const QBrush out = model.index(1, mark).data(Qt::BackgroundRole).value<QBrush>();
  EXPECT_NE(within.style(), Qt::NoBrush);
  EXPECT_NE(within, out);
  EXPECT_EQ(model.index(0, mark).data().toString(),
            QString::fromStdString(std::string(MarkSymbol(Mark::kWithin))));
  EXPECT_EQ(model.index(0, mark).data(Qt::TextAlignmentRole).toInt(),
            static_cast<int>(Qt::AlignCenter));
  EXPECT_EQ(model.index(0, reading).data(Qt::TextAlignmentRole).toInt(),
            static_cast<int>(Qt::AlignRight | Qt::AlignVCenter));
  // A number has no colour of its own: the view's stands.
  EXPECT_FALSE(model.index(0, reading).data(Qt::BackgroundRole).isValid());
  EXPECT_EQ(model.flags(model.index(0, reading)), Qt::ItemIsEnabled | Qt::ItemIsSelectable);
}

TEST(CellTableModel, ATypedReadingShowsOverItsCellUntilDropped) {
  CellTableModel model(static_cast<int>(kSheetColumns), nullptr);
  model.SetRows({RowOf(Row(0.011)), RowOf(Row(std::nullopt))});
  const int left = Column(SheetColumn::kLeftReading);
  model.ShowTyped(0, left, QStringLiteral("0.0"));
  model.ShowTyped(0, left, QStringLiteral("0.02"));
  EXPECT_EQ(model.index(0, left).data().toString(), QStringLiteral("0.02"));
  // Typing somewhere else gives the first cell its own text back.
  model.ShowTyped(1, left, QStringLiteral("9"));
  EXPECT_EQ(model.Text(0, left), QStringLiteral("0.011"));
  model.DropTyped();
  EXPECT_EQ(model.Text(1, left), QString());
  EXPECT_FALSE(model.Typed());
  // New rows drop what was typed: it belonged to the old ones.
  model.ShowTyped(0, left, QStringLiteral("5"));
  model.SetRows({RowOf(Row(std::nullopt))});
  EXPECT_FALSE(model.Typed());
  EXPECT_EQ(model.Text(0, left), QString());
}

TEST(CellTableModel, AGrindsTextsAreReadAsWindows1250) {
  CellTableModel model(3, nullptr);
  // "Unvollständig", "Šíř" and a short row: Latin-1 would read 0x8A and 0xF8 wrongly.
  const std::vector<std::string> texts = {"Unvollst\xE4ndig", "\x8A\xED\xF8"};
  model.SetRows({RowOf(texts)});
  model.SetHeadings({QStringLiteral("Walze"), QStringLiteral("Zeit"), QStringLiteral("Stand")});
  EXPECT_EQ(model.Text(0, 0), QStringLiteral("Unvollst\u00E4ndig"));
  EXPECT_EQ(model.Text(0, 1), QStringLiteral("\u0160\u00ED\u0159"));
  EXPECT_EQ(model.Text(0, 2), QString());
  EXPECT_FALSE(model.index(0, 2).data().isValid());
  EXPECT_EQ(model.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
            QStringLiteral("Stand"));
}

}  // namespace
}  // namespace brimtal
