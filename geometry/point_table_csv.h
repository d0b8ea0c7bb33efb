#pragma once
// A point table from a CSV file, as a roll maker's drawing gives it: one pair a line, x
// and the depth in mm, separated by ';' or ','. With ';' the decimal mark may be ',' (a
// Czech or German spreadsheet's file); with ',' it is '.'. A first line of words (a
// heading such as "x;depth") is skipped, as are empty lines; a UTF-8 byte-order mark and
// CR LF line ends are fine. Anything else is refused with the line and the reason.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "crown_shape.h"

namespace brimtal {

enum class TableFileProblem {
  kNone,
  kNoPairs,        // no line holds a pair (line 0)
  kNotTwoFields,   // the line does not hold exactly two fields
  kNotANumber,     // a field is no decimal number
  kNotIncreasing,  // x is not above the line before's
  kTooManyPoints,  // more than 500 pairs: the 501st pair's line
  kTooFewPoints,   // one pair only
};

struct TableFileImport {
  std::vector<TablePoint> table;  // empty unless accepted
  TableFileProblem problem = TableFileProblem::kNone;
  std::size_t line = 0;  // 1-based line of the problem
  bool ok() const { return problem == TableFileProblem::kNone; }
};

inline constexpr std::size_t kLargestTableFile = 1 << 20;

TableFileImport ParsePointTableCsv(std::string_view bytes);

// The table as such a file: "x;depth" heading, one pair a line in the shortest exact
// numbers, CR LF. Parsing it gives the same table back.
std::string FormatPointTableCsv(const std::vector<TablePoint>& table);

}  // namespace brimtal
