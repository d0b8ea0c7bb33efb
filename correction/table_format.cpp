/*
 * Turns a format file's text into a TableFormat plus a list of everything wrong with it.
 * ReadTableFormat fetches the bytes and derives a fallback name; ParseTableFormat walks the lines,
 * checks each value and writes it straight into the format. A bad value is recorded and parsing
 * goes on, so one pass reports the faults of many lines. Checks that need the whole file, the
 * missing line and the stations' placing, come after the loop. ProblemWords puts a recorded
 * problem into words.
 */
#include "table_format.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "placeholders.h"
#include "platform/escaped_text.h"
#include "platform/file_reading.h"

namespace brimtal {
namespace {

// Counts '\r' as blank, so files with \r\n line ends parse like those with \n. The result is a
// view into text and lives no longer than it.
std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

template <typename Choice>
struct Named {
  std::string_view name;
  Choice choice;
};

// Compares exactly, case included: "MM" is no unit.
template <typename Choice, std::size_t N>
std::optional<Choice> Chosen(std::string_view text, const Named<Choice> (&names)[N]) {
  for (const auto& named : names) {
    if (named.name == text) return named.choice;
  }
  return std::nullopt;
}

// Two spellings lead to kMicrometre, so the layout does not keep which one the file used.
constexpr Named<TableUnit> kUnits[] = {{"mm", TableUnit::kMillimetre},
                                       {"um", TableUnit::kMicrometre},
                                       {"\xC2\xB5m", TableUnit::kMicrometre},
                                       {"in", TableUnit::kInch}};
// Unit symbols as the correction's: "in", never the word.
constexpr Named<bool> kZUnits[] = {{"mm", false}, {"in", true}};
constexpr Named<TableMeasure> kMeasures[] = {{"radius", TableMeasure::kRadius},
                                             {"diameter", TableMeasure::kDiameter}};
constexpr Named<TableOrigin> kOrigins[] = {{"middle", TableOrigin::kMiddle},
                                           {"left end", TableOrigin::kLeftEnd}};
constexpr Named<TableStations> kStations[] = {{"pairs", TableStations::kPairs},
                                              {"equidistant", TableStations::kEquidistant}};
constexpr Named<char> kDecimalPoints[] = {{".", '.'}, {",", ','}};

std::string_view StationsName(TableStations stations) {
  return stations == TableStations::kPairs ? "pairs" : "equidistant";
}

}  // namespace

// Keeps the step as an integer and a count of decimals, free of binary rounding: "0.0005" becomes
// digits 5 with 4 decimals, "1" becomes 1 with 0.
std::optional<DecimalStep> ParseDecimalStep(std::string_view text) {
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
  // Digits are required on both sides of a point: ".5" and "5." are refused.
  if (whole.empty() || (point != std::string_view::npos && fraction.empty()) ||
      fraction.size() > static_cast<std::size_t>(kMostDecimals)) {
    return std::nullopt;
  }
  std::int64_t digits = 0;
  for (const std::string_view part : {whole, fraction}) {
    for (const char c : part) {
      if (c < '0' || c > '9') return std::nullopt;
      digits = digits * 10 + (c - '0');
      // Checked after every digit, so a long run of digits is refused before it can grow on
      // towards overflow.
      if (digits > kLargestStepDigits) return std::nullopt;
    }
  }
  if (digits == 0) return std::nullopt;
  return DecimalStep{digits, static_cast<int>(fraction.size())};
}

// The result holds a format even when problems were found, with defaults where values were
// refused; check ok() before using it. When a single-valued key is repeated, the last accepted
// value stands.
FormatParse ParseTableFormat(std::string_view text, std::string_view fallbackName) {
  FormatParse parse;
  TableFormat& format = parse.format;
  // Reported once for the whole file, and none of its lines is parsed.
  if (text.size() > kLargestTableFormat) {
    parse.problems.push_back({0, FormatFault::kTooLarge, {}});
    return parse;
  }
  bool lineGiven = false;  // a line template, even a refused one
  for (int number = 1; !text.empty(); ++number) {
    // Without a final newline, end is the text's size and the rest becomes the last line. Removing
    // at least one character each time ends the loop.
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = Trimmed(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.empty() || line.front() == '#') continue;
    // Only the first '=' separates, so a value may contain more of them.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || Trimmed(line.substr(0, equals)).empty()) {
      parse.problems.push_back({number, FormatFault::kNotKeyValue, {}});
      continue;
    }
    const std::string key(Trimmed(line.substr(0, equals)));
    const std::string_view value = Trimmed(line.substr(equals + 1));
    const auto bad = [&] { parse.problems.push_back({number, FormatFault::kBadValue, key}); };
    // A refused choice leaves the field as it was, at its default or an earlier line's value.
    const auto choose = [&](auto& into, const auto& names) {
      if (const auto choice = Chosen(value, names)) {
        into = *choice;
      } else {
        bad();
      }
    };
    // A text with its escapes and placeholders checked; nothing when refused.
    const auto templated = [&](PlaceholderScope scope) -> std::optional<std::string> {
      // Escapes are decoded before the placeholder check, so a '{' written as \x7B also begins a
      // placeholder.
      const std::optional<std::string> bytes = Unescaped(value);
      if (!bytes) {
        bad();
        return std::nullopt;
      }
      if (const std::optional<std::string> unknown = UnknownPlaceholder(*bytes, scope)) {
        parse.problems.push_back({number, FormatFault::kUnknownPlaceholder, *unknown});
        return std::nullopt;
      }
      return bytes;
    };
    if (key == "name") {
      // An empty name is a problem, yet the format still gets the fallback name after the loop.
      if (value.empty()) bad();
      format.name = value;
    } else if (key == "unit") {
      choose(format.layout.unit, kUnits);
    } else if (key == "z unit") {
      choose(format.zInInches, kZUnits);
    } else if (key == "measure") {
      choose(format.layout.measure, kMeasures);
    } else if (key == "origin") {
      choose(format.layout.origin, kOrigins);
    } else if (key == "stations") {
      choose(format.stations, kStations);
    } else if (key == "decimal point") {
      choose(format.decimalPoint, kDecimalPoints);
    } else if (key == "resolution" || key == "z resolution") {
      if (const std::optional<DecimalStep> step = ParseDecimalStep(value)) {
        (key == "resolution" ? format.layout.resolution : format.zResolution) = *step;
      } else {
        bad();
      }
    } else if (key == "points") {
      std::size_t points = 0;
      const auto [last, error] = std::from_chars(value.data(), value.data() + value.size(), points);
      // The number must fill the whole value: "200" passes, "200 mm" and "-5" do not.
      if (error != std::errc() || last != value.data() + value.size() || points < kFewestStations ||
          points > kMostStations) {
        bad();
      } else {
        format.layout.pointLimit = points;
      }
    } else if (key == "line end" || key == "comment") {
      const std::optional<std::string> bytes = Unescaped(value);
      // An empty comment is allowed and means no comment lines; an empty line end is refused.
      if (!bytes || (key == "line end" && bytes->empty())) {
        bad();
      } else {
        (key == "line end" ? format.lineEnd : format.commentPrefix) = *bytes;
      }
    } else if (key == "header" || key == "footer") {
      // Each accepted text is appended, so header and footer lines keep the file's order.
      if (const auto bytes = templated(PlaceholderScope::kWhole)) {
        (key == "header" ? format.header : format.footer).push_back(*bytes);
      }
    } else if (key == "extension") {
      // Part of a file name the program makes: nothing that could leave its folder.
      const bool plain = value.size() >= 2 && value.size() <= 16 && value.front() == '.' &&
                         value.substr(1).find_first_not_of(
                             "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") ==
                             std::string_view::npos;
      // ".csv" passes; "csv", "." and ".tar.gz" do not.
      if (plain) {
        format.extension = value;
      } else {
        bad();
      }
    } else if (key == "line") {
      // Set before the check, so a refused line is not reported a second time as missing.
      lineGiven = true;
      if (const auto bytes = templated(PlaceholderScope::kStation)) {
        if (bytes->empty()) {
          bad();
        } else {
          format.line = *bytes;
        }
      }
    } else {
      parse.problems.push_back({number, FormatFault::kUnknownKey, key});
    }
  }
  if (format.name.empty()) format.name = fallbackName;
  // Without a line template the placing of the stations cannot be judged, so that check is
  // skipped.
  if (format.line.empty()) {
    if (!lineGiven) parse.problems.push_back({0, FormatFault::kMissingLine, {}});
    return parse;
  }
  // {start} and {step} may stand in different header lines, so each is searched for across all of
  // them.
  const auto anyHeaderHas = [&format](std::string_view placeholder) {
    return std::any_of(format.header.begin(), format.header.end(), [&](const std::string& line) {
      return line.find(placeholder) != std::string::npos;
    });
  };
  // Pairs need each line to carry its own place; equidistant stations follow from start and step
  // alone.
  const bool placed = format.stations == TableStations::kPairs
                          ? format.line.find("{z}") != std::string::npos
                          : anyHeaderHas("{start}") && anyHeaderHas("{step}");
  if (!placed) {
    parse.problems.push_back(
        {0, FormatFault::kStationsNotPlaced, std::string(StationsName(format.stations))});
  }
  return parse;
}

// The switch has no default and reason starts empty, so a new FormatFault needs its own case here
// to get any words.
std::string ProblemWords(const FormatProblem& problem) {
  const char* reason = "";
  switch (problem.fault) {
    case FormatFault::kNotKeyValue:
      reason = "not \"key = value\"";
      break;
    case FormatFault::kUnknownKey:
      reason = "unknown key";
      break;
    case FormatFault::kBadValue:
      reason = "bad value";
      break;
    case FormatFault::kUnknownPlaceholder:
      reason = "unknown placeholder";
      break;
    case FormatFault::kMissingLine:
      reason = "no line template";
      break;
    case FormatFault::kStationsNotPlaced:
      reason = "the stations are not placed";
      break;
    case FormatFault::kTooLarge:
      reason = "too large";
      break;
    case FormatFault::kUnreadable:
      reason = "cannot be read";
      break;
  }
  // The detail follows a colon only when there is one: "bad value: points", but "too large" alone.
  return problem.detail.empty() ? std::string(reason) : std::string(reason) + ": " + problem.detail;
}

FormatParse ReadTableFormat(const std::string& path) {
  std::string bytes;
  // On a read error nothing is parsed, so the format keeps its defaults and an empty name.
  if (const std::error_code error = ReadFileStart(path, kLargestTableFormat + 1, bytes)) {
    FormatParse parse;
    parse.problems.push_back({0, FormatFault::kUnreadable, error.message()});
    return parse;
  }
  std::string_view name = path;
  // Without a separator find_last_of gives npos, and adding 1 wraps to 0, so nothing is cut.
  // "shop/csv.format" becomes "csv.format", then "csv".
  name.remove_prefix(std::min(name.size(), name.find_last_of("/\\") + 1));
  if (name.ends_with(kTableFormatExtension)) {
    name.remove_suffix(std::string_view(kTableFormatExtension).size());
  }
  return ParseTableFormat(bytes, name);
}

}  // namespace brimtal
