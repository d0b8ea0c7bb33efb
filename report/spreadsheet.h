#pragma once
// The reading table for a spreadsheet: a CSV file beside the protocol, and the rows the
// window copies to the clipboard.
//
// A CSV file carries no note of its separator or decimal mark, and each spreadsheet reads
// it as its locale says: Czech and German ones split at ';' and read ',' as the decimal
// mark, English ones split at ',' and read '.'. So the file follows the protocol's
// language. It is UTF-8 with a byte-order mark, which Excel and LibreOffice both take as
// UTF-8 without asking; lines end in CR LF.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "geometry/measuring_points.h"
#include "protocol.h"

namespace brimtal {

struct SpreadsheetFormat {
  char separator;
  char decimalMark;
};

SpreadsheetFormat SpreadsheetFormatFor(std::uint32_t language);

// The whole CSV file: a heading row, then one row per measuring point.
std::string FormatCsv(const std::vector<MeasuringPoint>& points, const Measurements& measurements,
                      std::uint32_t language);

// Tab-separated UTF-8 text with a heading row, for the clipboard: the rows given, in
// order (all of them when rows is empty).
std::string FormatTabSeparated(const std::vector<MeasuringPoint>& points,
                               const Measurements& measurements, std::uint32_t language,
                               const std::vector<std::size_t>& rows);

}  // namespace brimtal
