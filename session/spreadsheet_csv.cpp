/*
 * Builds the CSV text in memory, row by row: each cell is turned into UTF-8, given its decimal
 * mark if numeric, and only then quoted where needed.
 */
#include "spreadsheet_csv.h"

#include <algorithm>

#include "measuring_sheet.h"
#include "texts/cp1250.h"

namespace brimtal {

std::string SpreadsheetCsv(const std::vector<std::vector<std::string>>& cp1250Rows,
                           const std::vector<bool>& numeric, Language language) {
  const SpreadsheetFormat format = SpreadsheetFormatFor(language);
  const char separator = format.separator, decimalMark = format.decimalMark;
  std::string csv = "\xEF\xBB\xBF";
  for (std::size_t r = 0; r < cp1250Rows.size(); ++r) {
    const std::vector<std::string>& cells = cp1250Rows[r];
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (i > 0) csv += separator;
      std::string cell = Cp1250ToUtf8(cells[i]);
      // Another program may have written a separator, a quote or a line break into a name.
      if (r > 0 && i < numeric.size() && numeric[i]) {
        // Headings, and columns past the end of numeric, keep their points; for Czech 1.5 becomes
        // 1,5.
        std::replace(cell.begin(), cell.end(), '.', decimalMark);
      }
      if (cell.find_first_of(std::string(1, separator) + "\"\r\n") != std::string::npos) {
        std::string quoted = "\"";
        // A quote inside is doubled: a"b is written as "a""b".
        for (char c : cell) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        cell = quoted + "\"";
      }
      csv += cell;
    }
    // The last row ends so too; no rows give the byte-order mark alone.
    csv += "\r\n";
  }
  return csv;
}

}  // namespace brimtal
