#pragma once
// A table of points that came as text, from a CSV file or pasted from a spreadsheet, and
// why it is no table, in the same words either way.

#include <string>
#include <string_view>

#include "geometry/point_table_csv.h"
#include "row_texts.h"

namespace brimtal {

// Windows-1250: "Line 3: not a number", or the reason alone where no line is to blame;
// "" for a table that was read.
std::string TableFileProblemText(const TableFileImport& read, TextChoice texts);

// A spreadsheet's copy (Windows-1250) is tab-separated: read by the file's rules once its
// tabs are ';', so that "1,5" in a cell stays one number.
TableFileImport ReadPastedTable(std::string_view cp1250Text);

}  // namespace brimtal
