#pragma once
// A sheet row as the eight cells every table of readings shows, the window's, the history's
// and the PDF's alike: named columns, the texts as the protocol prints them, the marks
// with their symbol and colour.

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "measuring_sheet.h"

namespace brimtal {

enum class SheetColumn : std::size_t {
  kDistance,
  kTarget,
  kLeftReading,
  kRightReading,
  kLeftDeviation,
  kRightDeviation,
  kLeftMark,
  kRightMark,
};

constexpr std::size_t ColumnIndex(SheetColumn column) {
  return static_cast<std::size_t>(column);
}

struct SheetCell {
  std::string text;  // UTF-8: ASCII numbers, a mark's symbol
  std::optional<Rgb> background;
  bool centred = false;  // a mark; numbers are right-aligned
};

std::array<SheetCell, kSheetColumns> SheetCells(const SheetRow& row);

}  // namespace brimtal
