/*
 * Turns CSV bytes into a table of x and depth pairs, and writes such a table back. The parser
 * walks the bytes line by line, picks the separator afresh for each line and passes both trimmed
 * fields to StrictNumber. The first problem ends the parse through Refused, which returns a new
 * result, so no half-read table gets out.
 */
#include "point_table_csv.h"

#include <algorithm>

#include "shape_text.h"

namespace brimtal {
namespace {

std::string_view Trimmed(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

std::optional<double> Field(std::string_view field, bool commaDecimals) {
  std::string text(Trimmed(field));
  if (commaDecimals) std::replace(text.begin(), text.end(), ',', '.');
  return StrictNumber(text);
}

TableFileImport Refused(TableFileProblem problem, std::size_t line) {
  TableFileImport refused;
  refused.problem = problem;
  refused.line = line;
  return refused;
}

}  // namespace

TableFileImport ParsePointTableCsv(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  TableFileImport result;
  std::vector<std::size_t> lines;  // the line of each pair
  bool firstText = true;
  for (std::size_t number = 1; !bytes.empty(); ++number) {
    const std::size_t end = std::min(bytes.find('\n'), bytes.size());
    std::string_view line = bytes.substr(0, end);
    // A last line without a line feed has end equal to the size; the min keeps the cut within the
    // view.
    bytes.remove_prefix(std::min(end + 1, bytes.size()));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (Trimmed(line).empty()) continue;
    const bool isFirst = firstText;
    firstText = false;
    // A semicolon anywhere wins: "1,5;0,2" splits at ';' and its commas are then decimal marks.
    const char separator = line.find(';') != std::string_view::npos ? ';' : ',';
    const std::size_t split = line.find(separator);
    if (split == std::string_view::npos ||
        line.find(separator, split + 1) != std::string_view::npos) {
      return Refused(TableFileProblem::kNotTwoFields, number);
    }
    const auto x = Field(line.substr(0, split), separator == ';');
    const auto depth = Field(line.substr(split + 1), separator == ';');
    if (!x || !depth) {
      // A heading of words only, never a half-numeric line.
      const auto wordy = [](std::string_view f) {
        f = Trimmed(f);
        return !f.empty() && std::none_of(f.begin(), f.end(), [](char c) {
          return (c >= '0' && c <= '9') || c == '\0';
        });
      };
      // Only the first line with text gets this chance. "x;depth" is skipped, but "x1;depth" is
      // refused because it holds a digit.
      if (isFirst && wordy(line.substr(0, split)) && wordy(line.substr(split + 1))) continue;
      return Refused(TableFileProblem::kNotANumber, number);
    }
    if (result.table.size() == kMostTablePoints) {
      return Refused(TableFileProblem::kTooManyPoints, number);
    }
    // An equal x is refused too, which keeps the table strictly increasing.
    if (!result.table.empty() && !(*x > result.table.back().x)) {
      return Refused(TableFileProblem::kNotIncreasing, number);
    }
    result.table.push_back({*x, *depth});
    lines.push_back(number);
  }
  if (result.table.empty()) return Refused(TableFileProblem::kNoPairs, 0);
  if (result.table.size() < kFewestTablePoints) {
    return Refused(TableFileProblem::kTooFewPoints, lines.back());
  }
  return result;
}

std::string FormatPointTableCsv(const std::vector<TablePoint>& table) {
  std::string out = "x;depth\r\n";
  for (const TablePoint& p : table) {
    // The full stops written here read back despite the ';', since Field changes only commas.
    out += ShortestNumber(p.x) + ';' + ShortestNumber(p.depth) + "\r\n";
  }
  return out;
}

}  // namespace brimtal
