#pragma once
// A control's compensation table format: how one grinder's control wants the table, as
// data the shop can add without a new build. A small UTF-8 text file, one "key = value" a
// line, '#' starting a comment line:
//
//   name = CSV, z in mm from the middle
//   unit = um                  mm, um or in (inches): the correction's unit
//   resolution = 0.1           in the unit: a decimal step, 0.0005 or 1 or 5
//   measure = radius           radius or diameter (twice the radius)
//   stations = pairs           pairs (each line places itself: the line has {z}) or
//                              equidistant (the header has {start} and {step})
//   points = 200               the most stations the control takes, 2 to 10000
//   origin = middle            middle (z from -H to +H) or left end (z from 0 to 2H)
//   z resolution = 0.01        in the z unit: places along the roll
//   z unit = mm                optional, mm or in: the places' unit; none: mm
//   decimal point = .          . or ,
//   line end = \r\n            after every line
//   comment = ;\x20            optional: the start of a provenance line; none: no such lines
//   header = z_mm;{unit}       optional, repeatable: the lines before the stations
//   line = {z};{correction}    one station
//   footer = END               optional, repeatable: the lines after them
//   extension = .csv           the file's extension, as the control looks for it (.txt)
//
// Header and footer take {count} {start} {step} {end} (in the z unit) {unit} {name} {roll};
// the line those and {index} (from 1) {z} (in the z unit) {correction}. A '{' begins a
// placeholder, always.
// Line end, comment, header, line and footer take \r, \n, \t, \\ and \xHH (a blank at
// either end of a value is \x20); the name is taken as written.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "correction_table.h"

namespace brimtal {

enum class TableStations { kPairs, kEquidistant };

struct TableFormat {
  std::string name;    // UTF-8, as the shop's list names it
  TableLayout layout;  // unit, resolution, measure, points, origin
  TableStations stations = TableStations::kPairs;
  DecimalStep zResolution{1, 3};  // in zUnit
  bool zInInches = false;         // places in inches, not mm
  char decimalPoint = '.';
  std::string lineEnd = "\r\n";
  std::string commentPrefix;  // empty: the control takes no comment lines
  std::vector<std::string> header;
  std::string line;
  std::vector<std::string> footer;
  std::string extension = ".txt";  // '.' and up to 15 letters or digits
};

// Why a format file was refused, and where.
enum class FormatFault {
  kNotKeyValue,         // a line that is neither a comment nor "key = value"
  kUnknownKey,          // detail: the key
  kBadValue,            // detail: the key
  kUnknownPlaceholder,  // detail: the placeholder as written, or "{" when unclosed
  kMissingLine,         // line 0: the file has no line template
  kStationsNotPlaced,   // line 0: pairs without {z} in the line, or equidistant without
                        // {start} and {step} in the header; detail: the stations' value
  kTooLarge,            // line 0: not a format, by its size
  kUnreadable,          // line 0: the file could not be read; detail: why
};

struct FormatProblem {
  int line = 0;  // 1-based; 0: the file as a whole
  FormatFault fault = FormatFault::kNotKeyValue;
  std::string detail;
  bool operator==(const FormatProblem&) const = default;
};

struct FormatParse {
  TableFormat format;
  std::vector<FormatProblem> problems;  // empty: the format can be used
  bool ok() const { return problems.empty(); }
};

// The reason in the words of the format file's own keys, for the shop's IT who wrote it:
// "unknown key: units", "bad value: points".
std::string ProblemWords(const FormatProblem& problem);

inline constexpr std::size_t kLargestTableFormat = 64 * 1024;
inline constexpr char kTableFormatExtension[] = ".format";

// Reads a format's text; fallbackName is what the format is called when it names itself not.
FormatParse ParseTableFormat(std::string_view text, std::string_view fallbackName);

// Reads the file at path (UTF-8), named by its file name without ".format" when it names
// itself not.
FormatParse ReadTableFormat(const std::string& path);

// A decimal step as a format writes it ("0.0005", "1"); nothing unless it is one above 0
// of at most 9 decimals.
std::optional<DecimalStep> ParseDecimalStep(std::string_view text);

}  // namespace brimtal
