#pragma once
// The reading table's cells, and the order readings fill them: the left side, the right
// side, then the next row's left; after the last, Calculate.

#include <cstddef>
#include <optional>

#include "geometry/readings.h"

namespace brimtal {

struct ReadingCell {
  std::size_t point = 0;
  Side side = Side::kLeft;
  bool operator==(const ReadingCell&) const = default;
};

// The cell after this one in a table of this many points; nothing after the last.
std::optional<ReadingCell> NextReadingCell(ReadingCell cell, std::size_t points);

}  // namespace brimtal
