#include "protocol_reader.h"

#include <string>
#include <vector>

#include "geometry/crown_formulas.h"
#include "geometry/measuring_points.h"
#include "platform/classic_locale.h"
#include "texts/text_table.h"

namespace brimtal {
namespace {

std::optional<std::vector<std::string_view>> SplitCrLf(std::string_view bytes) {
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find("\r\n");
    if (end == std::string_view::npos) return std::nullopt;  // no line ends without CR LF
    const std::string_view line = bytes.substr(0, end);
    if (line.find_first_of("\r\n") != std::string_view::npos) return std::nullopt;
    lines.push_back(line);
    bytes.remove_prefix(end + 2);
  }
  return lines;
}

// A "%W.3lf"-style field: the exact text that formatting its value gives back.
std::optional<double> Field(std::string_view text, const char* format) {
  const std::string copy(text);
  const std::optional<double> value = ScanDoubleClassicChecked(copy.c_str());
  if (!value || FormatClassic(format, *value) != copy) return std::nullopt;
  return value;
}

// "<prefix><value>" with the value in a "%8.3lf" field.
std::optional<double> Labelled(std::string_view line, const std::string& prefix) {
  if (line.size() != prefix.size() + 8 || line.substr(0, prefix.size()) != prefix) {
    return std::nullopt;
  }
  return Field(line.substr(prefix.size()), "%8.3lf");
}

std::string Label(TextId id, std::uint32_t language, const char* unit) {
  return "   " + std::string(TextTable(id, language)) + unit;
}

std::optional<std::optional<double>> Reading(std::string_view field) {
  if (field == "__________") return std::optional<double>();
  const std::optional<double> value = Field(field, "%10.3lf");
  if (!value) return std::nullopt;
  return value;
}

// Protocols written before the taper lost its sign at zero say "-0.000"; they still reopen.
std::string WithUnsignedZeroTaper(std::string_view bytes, std::uint32_t language) {
  std::string text(bytes);
  const std::string old = Label(txRepTaper, language, " [mm] =") + "  -0.000\r\n";
  if (const std::size_t at = text.find(old); at != std::string::npos) {
    text.replace(at + old.size() - 10, 8, "   0.000");
  }
  return text;
}

}  // namespace

std::optional<ParsedProtocol> ParseProtocol(std::string_view bytes) {
  const auto lines = SplitCrLf(bytes);
  if (!lines || lines->size() < 17) return std::nullopt;
  const auto& l = *lines;
  if (l[0] != "                            Brimtal" ||
      l[1] != "                       ==================" || !l[2].empty() ||
      l[3] != "                     h[mm] =(L[m]/2)^2 / D[km]" || !l[4].empty() || !l[10].empty() ||
      l[12] != "                             <-    0    ->" ||
      l[13] != "                                   |") {
    return std::nullopt;
  }
  for (std::uint32_t language = 0; language < kLanguageCount; ++language) {
    const auto L = Labelled(l[5], Label(txRepL, language, "  [m] ="));
    const auto V = Labelled(l[6], Label(txRepV, language, " [mm] ="));
    const auto R = Labelled(l[7], Label(txRepR, language, " [km] ="));
    const auto RK = Labelled(l[8], Label(txRepRK, language, " [km] ="));
    const auto M = Labelled(l[9], Label(txRepM, language, " [mm] ="));
    if (!L || !V || !R || !RK || !M || l[11] != Label(txRepColumns, language, "")) continue;

    ParsedProtocol read;
    read.language = language;
    read.ValL = *L;
    read.ValV = *V;
    read.ValM = *M;
    // The table must be the one these values give, row for row.
    const double d = CrownDiameter(*L, *V);
    if (FormatClassic("%8.3lf", d) != l[7].substr(l[7].size() - 8)) return std::nullopt;
    const std::vector<MeasuringPoint> points = MeasuringPoints(*L, d, *M);
    std::size_t at = 14;
    for (const MeasuringPoint& point : points) {
      if (at + 3 > l.size()) return std::nullopt;
      const std::string_view row = l[at], taken = l[at + 1];
      if (row != FormatClassic("%6.0lf %10.3lf                  |", point.x, point.depth) ||
          l[at + 2] != l[13] || taken.size() != 49 ||
          taken.substr(0, 22) != "                      " || taken.substr(32, 7) != "   |   ") {
        return std::nullopt;
      }
      const auto left = Reading(taken.substr(22, 10));
      const auto right = Reading(taken.substr(39, 10));
      if (!left || !right) return std::nullopt;
      read.measurements.readings.push_back({*left, *right});
      at += 3;
    }
    if (read.measurements.AnyReading()) {
      if (at + 2 > l.size() || !l[at].empty()) return std::nullopt;
      const std::string toleranceLabel = Label(txRepTolerance, language, " [mm] =");
      if (l[at + 1] != toleranceLabel + "     ---") {
        read.measurements.tolerance = Labelled(l[at + 1], toleranceLabel);
        if (!read.measurements.tolerance) return std::nullopt;
      }
    } else if (at != l.size()) {
      return std::nullopt;
    }
    // The summary is derived from what was read: it must be what it would be written as.
    const ProtocolValues values{*L, *V, d, *RK, *M};
    if (FormatProtocol(values, language, read.measurements) !=
        WithUnsignedZeroTaper(bytes, language)) {
      return std::nullopt;
    }
    return read;
  }
  return std::nullopt;
}

}  // namespace brimtal
