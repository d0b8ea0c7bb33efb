#pragma once
// A correction table written in a control's format: the same table and provenance are the
// same bytes on every PC, whatever its language or locale.

#include <cstddef>
#include <string>

#include "correction_table.h"
#include "smoothing.h"
#include "table_format.h"

namespace brimtal {

// Where the table came from, written as comment lines when the format takes them. Texts
// are UTF-8; a line break or other control character in one is written as a blank, so that
// no text can make a line of its own.
struct Provenance {
  std::string roll;
  std::string grind;      // the grind's id in the history
  std::string grindTime;  // as the history words it
  std::string target;     // the target shape in words
  std::string date;       // when the table was made
  CorrectionSettings settings;
  SmoothingFilter filter;
};

// More than any control's memory holds: a format whose templates would make a table this
// large is refused at writing, rather than filling the disk.
inline constexpr std::size_t kLargestWrittenTable = 8 * 1024 * 1024;

// The table in the format's texts, placed, rounded and in the unit as the table holds them
// (a table tabulated with format.layout); the decimal point and line end the format's.
// Nothing for an empty table (a refused correction is no file) or one beyond
// kLargestWrittenTable.
std::string WriteCorrectionTable(const TableFormat& format, const CorrectionTable& table,
                                 const Provenance& provenance);

}  // namespace brimtal
