#pragma once
// A table as a CSV file for the shop's spreadsheets (UTF-8 with a byte-order mark, CR LF),
// in the protocol CSV's format for the language: ';' and ',' for Czech and German, ',' and
// '.' for English. Every list Brimtal exports writes through it.

#include <string>
#include <vector>

#include "texts/text_table.h"

namespace brimtal {

// cp1250Rows: the heading line first. In the rows after it, the columns marked numeric
// take the language's decimal mark; a cell holding the separator, a quote or a line break
// is quoted.
std::string SpreadsheetCsv(const std::vector<std::vector<std::string>>& cp1250Rows,
                           const std::vector<bool>& numeric, Language language);

}  // namespace brimtal
