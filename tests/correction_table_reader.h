#pragma once
// Reads a written correction table back by its format, as a control would: the tests' proof
// that what is written says the table's values. Tests only: the program never reads one.

#include <charconv>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "correction/table_format.h"

namespace brimtal::testing {

struct ReadBackTable {
  std::vector<std::string> comments;  // without their prefix
  std::vector<double> z;              // mm from the format's origin
  std::vector<double> values;         // in the format's unit
  std::optional<double> start, step;  // from the header, when it holds them
  std::optional<std::size_t> count;
};

inline std::optional<double> ReadBackNumber(std::string_view text, char decimalPoint) {
  std::string number(text);
  for (char& c : number) {
    if (c == decimalPoint) c = '.';
  }
  double value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
  return value;
}

// The texts a line holds where its template has placeholders, by name; nothing when the
// line does not fit the template.
inline std::optional<std::vector<std::pair<std::string, std::string>>> Fields(
    std::string_view pattern, std::string_view line) {
  std::vector<std::pair<std::string, std::string>> fields;
  while (!pattern.empty()) {
    const std::size_t open = pattern.find('{');
    const std::string_view literal = pattern.substr(0, open);
    if (line.substr(0, literal.size()) != literal) return std::nullopt;
    line.remove_prefix(literal.size());
    if (open == std::string_view::npos) break;
    const std::size_t close = pattern.find('}', open);
    const std::string name(pattern.substr(open + 1, close - open - 1));
    pattern.remove_prefix(close + 1);
    const std::string_view next = pattern.substr(0, pattern.find('{'));
    const std::size_t until = next.empty() ? line.size() : line.find(next);
    if (until == std::string_view::npos) return std::nullopt;
    fields.emplace_back(name, std::string(line.substr(0, until)));
    line.remove_prefix(until);
  }
  if (!line.empty()) return std::nullopt;
  return fields;
}

// Nothing when a line does not fit the format.
inline std::optional<ReadBackTable> ReadCorrectionTable(const TableFormat& format,
                                                        std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find(format.lineEnd);
    if (end == std::string_view::npos) return std::nullopt;  // every line is ended
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + format.lineEnd.size());
  }
  ReadBackTable table;
  std::size_t first = 0;
  while (!format.commentPrefix.empty() && first < lines.size() &&
         lines[first].starts_with(format.commentPrefix)) {
    table.comments.emplace_back(lines[first].substr(format.commentPrefix.size()));
    ++first;
  }
  if (lines.size() < first + format.header.size() + format.footer.size()) return std::nullopt;
  const auto number = [&](const std::string& field) {
    return ReadBackNumber(field, format.decimalPoint);
  };
  for (std::size_t h = 0; h < format.header.size(); ++h) {
    const auto fields = Fields(format.header[h], lines[first + h]);
    if (!fields) return std::nullopt;
    for (const auto& [name, field] : *fields) {
      if (name == "start") table.start = number(field);
      if (name == "step") table.step = number(field);
      if (name == "count") table.count = static_cast<std::size_t>(number(field).value_or(0));
    }
  }
  const std::size_t stations = lines.size() - first - format.header.size() - format.footer.size();
  for (std::size_t i = 0; i < stations; ++i) {
    const auto fields = Fields(format.line, lines[first + format.header.size() + i]);
    if (!fields) return std::nullopt;
    std::optional<double> z, value;
    for (const auto& [name, field] : *fields) {
      if (name == "z") z = number(field);
      if (name == "correction") value = number(field);
      if (name == "index" && number(field) != static_cast<double>(i + 1)) return std::nullopt;
    }
    if (!z && table.start && table.step) z = *table.start + *table.step * static_cast<double>(i);
    if (!z || !value) return std::nullopt;
    table.z.push_back(*z);
    table.values.push_back(*value);
  }
  for (std::size_t f = 0; f < format.footer.size(); ++f) {
    if (!Fields(format.footer[f], lines[lines.size() - format.footer.size() + f])) {
      return std::nullopt;
    }
  }
  return table;
}

}  // namespace brimtal::testing
