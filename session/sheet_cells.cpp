/*
 * Spreads one row of the measuring sheet over its named columns: distance and target once, then
 * reading, deviation and mark for each side.
 */
#include "sheet_cells.h"

namespace brimtal {

std::array<SheetCell, kSheetColumns> SheetCells(const SheetRow& row) {
  std::array<SheetCell, kSheetColumns> cells;
  cells[ColumnIndex(SheetColumn::kDistance)].text = row.distanceText;
  cells[ColumnIndex(SheetColumn::kTarget)].text = row.targetText;
  // Side 0 is the left and 1 the right in each of the row's arrays.
  for (std::size_t side = 0; side < 2; ++side) {
    cells[ColumnIndex(side == 0 ? SheetColumn::kLeftReading : SheetColumn::kRightReading)].text =
        row.readingText[side];
    cells[ColumnIndex(side == 0 ? SheetColumn::kLeftDeviation : SheetColumn::kRightDeviation)]
        .text = row.deviationText[side];
    SheetCell& mark =
        cells[ColumnIndex(side == 0 ? SheetColumn::kLeftMark : SheetColumn::kRightMark)];
    mark.text = std::string(MarkSymbol(row.mark[side]));
    // Only marks set a background; the other cells leave it empty.
    mark.background = MarkBackground(row.mark[side]);
    mark.centred = true;
  }
  return cells;
}

}  // namespace brimtal
