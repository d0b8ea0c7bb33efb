/*
 * Lays out the measuring points and their readings as one UTF-8 table, either as CSV or as
 * tab-separated text. Both formatters go through Format, which writes the heading and then a Row
 * for each chosen point. They differ in separator, line end, byte order mark and choice of rows.
 */
#include "spreadsheet.h"

#include <algorithm>

#include "platform/classic_locale.h"
#include "texts/cp1250.h"
#include "texts/text_table.h"

namespace brimtal {
namespace {

constexpr char kWithin[] = "\xE2\x9C\x93";  // ✓
constexpr char kOut[] = "\xE2\x9C\x97";     // ✗

std::string Number(double value, char decimalMark) {
  std::string text = FormatClassic("%.3lf", value);
  std::replace(text.begin(), text.end(), '.', decimalMark);
  return text;
}

std::string Heading(std::uint32_t language, char separator) {
  std::string line;
  for (TextId id : {txColDistance, txColTarget, txColLeft, txColRight, txColDevLeft, txColDevRight,
                    txColMarkLeft, txColMarkRight}) {
    if (!line.empty()) line += separator;
    line += Cp1250ToUtf8(TextTable(id, language));
  }
  return line;
}

std::string Row(const MeasuringPoint& point, const PointReadings& taken,
                const Measurements& measurements, SpreadsheetFormat format) {
  const char s = format.separator;
  std::string line =
      Number(point.x, format.decimalMark) + s + Number(point.depth, format.decimalMark);
  // Collected apart from the line because the columns go by kind, not by side: both readings, both
  // deviations, then both marks, in the order Heading names them.
  std::string deviations, marks;
  for (Side side : {Side::kLeft, Side::kRight}) {
    // Separators are added before the reading is looked at, so a missing one leaves empty cells
    // and later columns stay in place.
    line += s;
    deviations += s;
    marks += s;
    if (const auto& reading = taken.at(side)) {
      line += Number(*reading, format.decimalMark);
      const double deviation = Deviation(*reading, point.depth);
      deviations += Number(deviation, format.decimalMark);
      // Without a tolerance there is no verdict, and the mark's cell stays empty.
      if (measurements.tolerance) {
        marks += WithinTolerance(deviation, *measurements.tolerance) ? kWithin : kOut;
      }
    }
  }
  return line + deviations + marks;
}

std::string Format(const std::vector<MeasuringPoint>& points, const Measurements& measurements,
                   std::uint32_t language, SpreadsheetFormat format, const char* lineEnd,
                   std::vector<std::size_t> rows) {
  // An empty list means all points, not none.
  if (rows.empty()) {
    for (std::size_t i = 0; i < points.size(); ++i) rows.push_back(i);
  }
  std::string out = Heading(language, format.separator) + lineEnd;
  for (std::size_t i : rows) {
    if (i >= points.size()) continue;
    // The readings may be fewer than the points; a point beyond them still gets its row, with
    // distance and target only.
    const PointReadings taken =
        i < measurements.readings.size() ? measurements.readings[i] : PointReadings{};
    out += Row(points[i], taken, measurements, format) + lineEnd;
  }
  return out;
}

}  // namespace

SpreadsheetFormat SpreadsheetFormatFor(std::uint32_t language) {
  // A decimal comma cannot share a line with comma separators, so 1.5 is written "1,500" and cells
  // are parted by semicolons.
  return language == kEnglish ? SpreadsheetFormat{',', '.'} : SpreadsheetFormat{';', ','};
}

std::string FormatCsv(const std::vector<MeasuringPoint>& points, const Measurements& measurements,
                      std::uint32_t language) {
  // The leading bytes are the UTF-8 byte order mark, by which spreadsheet programs recognise the
  // encoding.
  return "\xEF\xBB\xBF" +
         Format(points, measurements, language, SpreadsheetFormatFor(language), "\r\n", {});
}

std::string FormatTabSeparated(const std::vector<MeasuringPoint>& points,
                               const Measurements& measurements, std::uint32_t language,
                               const std::vector<std::size_t>& rows) {
  return Format(points, measurements, language, {'\t', SpreadsheetFormatFor(language).decimalMark},
                "\n", rows);
}

}  // namespace brimtal
