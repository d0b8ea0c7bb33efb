/*
 * Steps through the table without keeping any state; a cell outside it, as in an empty table, has
 * no successor.
 */
#include "reading_cells.h"

namespace brimtal {

std::optional<ReadingCell> NextReadingCell(ReadingCell cell, std::size_t points) {
  if (cell.point >= points) return std::nullopt;
  if (cell.side == Side::kLeft) return ReadingCell{cell.point, Side::kRight};
  if (cell.point + 1 < points) return ReadingCell{cell.point + 1, Side::kLeft};
  return std::nullopt;
}

}  // namespace brimtal
