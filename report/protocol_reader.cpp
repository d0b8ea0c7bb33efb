#include "protocol_reader.h"

#include <string>
#include <vector>

#include "geometry/crown_formulas.h"
#include "geometry/measuring_points.h"
#include "geometry/shape_text.h"
#include "geometry/shape_units.h"
#include "platform/classic_locale.h"
#include "texts/text_table.h"
#include "words/next_pass_words.h"
#include "words/unit_words.h"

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

// A length's field in units: the exact text that writing its kept value gives back; the
// kept value.
std::optional<double> LengthField(std::string_view text, Kept kind, LengthUnits units,
                                  LengthStyle style) {
  const std::optional<double> kept = ParseLengthChecked(text, kind, units);
  if (!kept || FormatLength(*kept, kind, units, style) != text) return std::nullopt;
  return kept;
}

// "<prefix><value>" with the value in the header's and summary's field of 8.
std::optional<double> Labelled(std::string_view line, const std::string& prefix,
                               Kept kind = Kept::kMillimetre,
                               LengthUnits units = LengthUnits::kMetric) {
  if (line.size() != prefix.size() + 8 || line.substr(0, prefix.size()) != prefix) {
    return std::nullopt;
  }
  return LengthField(line.substr(prefix.size()), kind, units,
                     {.decimals = 3, .width = 8, .inchWidth = 8});
}

std::string Label(TextId id, Language language, const char* unit) {
  return "   " + std::string(TextTable(id, language)) + unit;
}

// "   <label> [mm] =" in units.
std::string LengthLabel(TextId id, Language language, Kept kind, LengthUnits units) {
  return "   " + std::string(TextTable(id, language)) + UnitLabel(kind, units);
}

std::optional<std::optional<double>> Reading(std::string_view field, LengthUnits units) {
  if (field == "__________") return std::optional<double>();
  const std::optional<double> value =
      LengthField(field, Kept::kMillimetre, units, {.decimals = 3, .width = 10, .inchWidth = 10});
  if (!value) return std::nullopt;
  return value;
}

// Protocols written before the taper lost its sign at zero say "-0.000"; they still reopen.
std::string WithUnsignedZeroTaper(std::string_view bytes, Language language) {
  std::string text(bytes);
  const std::string old = Label(txRepTaper, language, " [mm] =") + "  -0.000\r\n";
  if (const std::size_t at = text.find(old); at != std::string::npos) {
    text.replace(at + old.size() - 10, 8, "   0.000");
  }
  return text;
}

// A shape's protocol as it is written now, from one written before each target row's bar
// stood in the centre line (an asymmetric row was one column short) and before a zero lost
// its sign ("-0.000" as a target or a summary's figure). Reading rows are left as they are.
std::string AsWrittenNow(const std::vector<std::string_view>& l, std::size_t firstRow,
                         std::size_t points) {
  std::string text;
  for (std::size_t i = 0; i < l.size(); ++i) {
    std::string line(l[i]);
    const bool targetRow = i >= firstRow && i < firstRow + 3 * points && (i - firstRow) % 3 == 0;
    const bool summary = i >= firstRow + 3 * points;
    if (targetRow && line.size() == 48 && line[34] == '|') line.insert(6, 1, ' ');
    if (targetRow || summary) {
      for (std::size_t at = line.find("-0.000"); at != std::string::npos;
           at = line.find("-0.000", at + 1)) {
        const bool whole =
            (at == 0 || line[at - 1] == ' ') && (at + 6 == line.size() || line[at + 6] == ' ');
        if (whole) line[at] = ' ';
      }
    }
    text += line;
    text += "\r\n";
  }
  return text;
}

// "<prefix><number>" with the number as ShortestNumber writes it.
std::optional<double> Exact(std::string_view line, const std::string& prefix) {
  if (line.substr(0, prefix.size()) != prefix) return std::nullopt;
  return StrictNumber(line.substr(prefix.size()));
}

// The parameters' lines of a shape from line `at` on; `at` is left after them.
std::optional<CrownShape> ShapeParameters(ShapeKind kind, const std::vector<std::string_view>& l,
                                          std::size_t& at, Language language, LengthUnits units) {
  CrownShape shape;
  shape.kind = kind;
  const auto line = [&l, &at]() -> std::string_view { return at < l.size() ? l[at++] : "\n"; };
  switch (kind) {
    case ShapeKind::kCircle:
      return std::nullopt;
    case ShapeKind::kCosine: {
      const auto angle = Exact(line(), Label(txRepAngle, language, "  [\xB0] ="));
      if (!angle) return std::nullopt;
      shape.angle = *angle;
      break;
    }
    case ShapeKind::kPolynomial:
      for (std::size_t i = 0; i < shape.coefficients.size(); ++i) {
        const auto a =
            Exact(line(), Label(txRepCoefficient, language, "") + FormatClassic("  a%zu =", i + 1));
        if (!a) return std::nullopt;
        shape.coefficients[i] = KeptShapeFigure(*a, CoefficientFigure(i), units);
      }
      break;
    case ShapeKind::kPointTable: {
      const std::string prefix =
          Label(txRepTable, language, (" " + InUnits("[mm]", units) + " =").c_str());
      const std::string_view heading = line();
      if (heading.size() != prefix.size() + 4 || heading.substr(0, prefix.size()) != prefix) {
        return std::nullopt;
      }
      std::string_view rest = heading.substr(prefix.size());
      rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
      const auto count = StrictNumber(rest);
      if (!count || *count < 1 || *count > static_cast<double>(kMostTablePoints)) {
        return std::nullopt;
      }
      for (int i = 0; i < static_cast<int>(*count); ++i) {
        const std::string_view pair = line();
        if (pair.size() != 52) return std::nullopt;
        const auto number = [](std::string_view field) {
          field.remove_prefix(std::min(field.find_first_not_of(' '), field.size()));
          return StrictNumber(field);
        };
        const auto vx = number(pair.substr(3, 24));
        const auto vd = number(pair.substr(28, 24));
        if (!vx || !vd) return std::nullopt;
        shape.table.push_back(
            {KeptShapeFigure(*vx, kTableLength, units), KeptShapeFigure(*vd, kTableLength, units)});
      }
      break;
    }
  }
  if (!CheckParameters(shape).ok()) return std::nullopt;
  return shape;
}

// The readings' lines of the table from line `at` on, one per point, and the tolerance
// after them.
std::optional<Measurements> ReadMeasurements(const std::vector<std::string_view>& l, std::size_t at,
                                             std::size_t pointCount, Language language,
                                             LengthUnits units) {
  Measurements read;
  for (std::size_t i = 0; i < pointCount; ++i, at += 3) {
    if (at + 3 > l.size()) return std::nullopt;
    const std::string_view taken = l[at + 1];
    if (taken.size() != 49) return std::nullopt;
    const auto left = Reading(taken.substr(22, 10), units);
    const auto right = Reading(taken.substr(39, 10), units);
    if (!left || !right) return std::nullopt;
    read.readings.push_back({*left, *right});
  }
  if (read.AnyReading()) {
    if (at + 2 > l.size() || !l[at].empty()) return std::nullopt;
    const std::string toleranceLabel =
        LengthLabel(txRepTolerance, language, Kept::kMillimetre, units);
    if (l[at + 1] != toleranceLabel + "     ---") {
      read.tolerance = Labelled(l[at + 1], toleranceLabel, Kept::kMillimetre, units);
      if (!read.tolerance) return std::nullopt;
    }
  }
  return read;
}

// "<label>      : <text>": the text.
std::optional<std::string> Named(std::string_view line, TextId label, Language language) {
  const std::string prefix = Label(label, language, "      : ");
  if (line.substr(0, prefix.size()) != prefix) return std::nullopt;
  return std::string(line.substr(prefix.size()));
}

// A millimetre line of the roll's, "---" for none.
std::optional<std::optional<double>> Millimetres(std::string_view line, TextId label,
                                                 Language language, LengthUnits units) {
  const std::string prefix = LengthLabel(label, language, Kept::kMillimetre, units);
  if (line == prefix + "     ---") return std::optional<double>();
  const std::optional<double> value = Labelled(line, prefix, Kept::kMillimetre, units);
  if (!value) return std::nullopt;
  return value;
}

// The roll's lines after the summary, if the bytes end in them: what follows `written`
// (the protocol without them) must be exactly the lines these values write.
std::optional<GrindRoll> ReadRoll(std::string_view bytes, const std::string& written,
                                  Language language, LengthUnits units) {
  if (bytes.substr(0, written.size()) != written) return std::nullopt;
  const auto lines = SplitCrLf(bytes.substr(written.size()));
  if (!lines || lines->size() != 7 || !(*lines)[0].empty()) return std::nullopt;
  const auto& l = *lines;
  GrindRoll roll;
  const auto id = Named(l[1], txRepRollId, language);
  const auto before = Millimetres(l[2], txRepDiameterBefore, language, units);
  const auto after = Millimetres(l[3], txRepDiameterAfter, language, units);
  const auto grinder = Named(l[5], txRepGrinder, language);
  const auto operatorName = Named(l[6], txRepOperator, language);
  if (!id || id->empty() || !before || !after || !grinder || !operatorName) return std::nullopt;
  roll.rollId = *id;
  roll.diameterBefore = *before;
  roll.diameterAfter = *after;
  roll.grinder = *grinder;
  roll.operatorName = *operatorName;
  // The stock removed, and every line, as these values write them.
  std::string again;
  for (const std::string& line : RollLines(roll, language, units)) again += line + "\r\n";
  if ("\r\n" + again != bytes.substr(written.size())) return std::nullopt;
  return roll;
}

// Whether the bytes are the protocol these values write, with or without the roll's
// lines, as written now or before the next pass was said; the roll read from them, empty
// without, and the summary's form.
std::optional<GrindRoll> WrittenAs(std::string_view bytes, const ProtocolValues& values,
                                   Language language, const Measurements& measurements,
                                   SummaryForm& form) {
  for (const SummaryForm tried : {SummaryForm::kWithNextPass, SummaryForm::kBeforeNextPass}) {
    const std::string written = FormatProtocol(values, language, measurements, {}, nullptr, tried);
    std::optional<GrindRoll> roll;
    if (bytes == written) {
      roll = GrindRoll{};
    } else if (measurements.AnyReading()) {
      roll = ReadRoll(bytes, written, language, values.units);
    }
    if (roll) {
      form = tried;
      return roll;
    }
    // Without readings there is no summary, and so only one form.
    if (!measurements.AnyReading()) break;
  }
  return std::nullopt;
}

// A protocol of another shape than the circle. Its values are read from their lines; the
// whole protocol must then be what they write, byte for byte.
std::optional<ParsedProtocol> ParseShapeProtocolIn(const std::vector<std::string_view>& l,
                                                   std::string_view bytes, ShapeKind kind,
                                                   LengthUnits units);

std::optional<ParsedProtocol> ParseShapeProtocol(const std::vector<std::string_view>& l,
                                                 std::string_view bytes) {
  for (std::int32_t i = 0; i < kLengthUnitsCount; ++i) {
    const auto units = static_cast<LengthUnits>(i);
    std::optional<ShapeKind> kind;
    for (ShapeKind k : {ShapeKind::kCosine, ShapeKind::kPolynomial, ShapeKind::kPointTable}) {
      if (l[3] == ShapeFormulaLine(k, units)) kind = k;
    }
    if (!kind) continue;
    if (auto read = ParseShapeProtocolIn(l, bytes, *kind, units)) return read;
  }
  return std::nullopt;
}

std::optional<ParsedProtocol> ParseShapeProtocolIn(const std::vector<std::string_view>& l,
                                                   std::string_view bytes, ShapeKind kind,
                                                   LengthUnits units) {
  for (const Language language : kLanguages) {
    const auto L =
        Labelled(l[5], LengthLabel(txRepL, language, Kept::kMetre, units), Kept::kMetre, units);
    const auto V = Labelled(l[6], LengthLabel(txRepV, language, Kept::kMillimetre, units),
                            Kept::kMillimetre, units);
    if (!L || !V) continue;
    std::size_t at = 7;
    const std::optional<CrownShape> shape = ShapeParameters(kind, l, at, language, units);
    if (!shape || at + 5 > l.size()) return std::nullopt;
    // A profile the program refuses at this length and rise (a table short of the end, a
    // flat one) is never written by it, so it is no protocol of its own either.
    if (!CheckProfile(ShapeProfile(*shape, *L, *V)).ok()) return std::nullopt;
    const auto M = Labelled(l[at], LengthLabel(txRepM, language, Kept::kMillimetre, units),
                            Kept::kMillimetre, units);
    if (!M || !(*M >= 1)) return std::nullopt;
    ParsedProtocol read;
    read.language = language;
    read.units = units;
    read.ValL = *L;
    read.ValV = *V;
    read.ValM = *M;
    read.shape = *shape;
    const ProtocolValues values{*L, *V, CrownDiameter(*L, *V), 0.0, *M, *shape, units};
    const std::vector<MeasuringPoint> points = ProtocolPoints(values);
    const auto measurements = ReadMeasurements(l, at + 5, points.size(), language, units);
    if (!measurements) return std::nullopt;
    read.measurements = *measurements;
    std::optional<GrindRoll> roll =
        WrittenAs(bytes, values, language, read.measurements, read.summaryForm);
    // One written before target rows put their bar in the centre line, or with "-0.000".
    if (!roll) {
      roll = WrittenAs(AsWrittenNow(l, at + 5, points.size()), values, language, read.measurements,
                       read.summaryForm);
    }
    if (!roll) return std::nullopt;
    read.roll = *roll;
    return read;
  }
  return std::nullopt;
}

}  // namespace

std::optional<ParsedProtocol> ParseProtocol(std::string_view bytes) {
  const auto lines = SplitCrLf(bytes);
  if (!lines || lines->size() < 17) return std::nullopt;
  const auto& l = *lines;
  // The formula line says metric or not; the labels' unit words say which other system,
  // and each is tried with each language.
  std::vector<std::pair<LengthUnits, Language>> forms;
  const bool metric = l[3] == ShapeFormulaLine(ShapeKind::kCircle, LengthUnits::kMetric);
  if (!metric && l[3] != ShapeFormulaLine(ShapeKind::kCircle, LengthUnits::kInch)) {
    return ParseShapeProtocol(l, bytes);
  }
  for (std::int32_t i = metric ? 0 : 1; i < (metric ? 1 : kLengthUnitsCount); ++i) {
    for (const Language language : kLanguages)
      forms.emplace_back(static_cast<LengthUnits>(i), language);
  }
  if (l[0] != "                            Brimtal" ||
      l[1] != "                       ==================" || !l[2].empty() || !l[4].empty() ||
      !l[10].empty() || l[12] != "                             <-    0    ->" ||
      l[13] != "                                   |") {
    return std::nullopt;
  }
  for (const auto& form : forms) {
    // Named, not bound: a lambda below takes them, which clang refuses for a binding.
    const LengthUnits units = form.first;
    const Language language = form.second;
    const auto line = [&](std::size_t at, TextId label, Kept kind) {
      return Labelled(l[at], LengthLabel(label, language, kind, units), kind, units);
    };
    const auto L = line(5, txRepL, Kept::kMetre);
    const auto V = line(6, txRepV, Kept::kMillimetre);
    const auto R = line(7, txRepR, Kept::kKilometre);
    const auto RK = line(8, txRepRK, Kept::kKilometre);
    const auto M = line(9, txRepM, Kept::kMillimetre);
    if (!L || !V || !R || !RK || !M || l[11] != Label(txRepColumns, language, "")) continue;

    ParsedProtocol read;
    read.language = language;
    read.units = units;
    read.ValL = *L;
    read.ValV = *V;
    read.ValM = *M;
    // The table must be the one these values give, row for row.
    const double d = CrownDiameter(*L, *V);
    if (FormatLength(d, Kept::kKilometre, units, {.decimals = 3, .width = 8, .inchWidth = 8}) !=
        l[7].substr(l[7].size() - 8)) {
      return std::nullopt;
    }
    const std::vector<MeasuringPoint> points = MeasuringPoints(*L, d, *M);
    std::size_t at = 14;
    for (const MeasuringPoint& point : points) {
      if (at + 3 > l.size()) return std::nullopt;
      const std::string_view row = l[at], taken = l[at + 1];
      if (row != TargetRow(point, units) || l[at + 2] != l[13] || taken.size() != 49 ||
          taken.substr(0, 22) != "                      " || taken.substr(32, 7) != "   |   ") {
        return std::nullopt;
      }
      const auto left = Reading(taken.substr(22, 10), units);
      const auto right = Reading(taken.substr(39, 10), units);
      if (!left || !right) return std::nullopt;
      read.measurements.readings.push_back({*left, *right});
      at += 3;
    }
    if (read.measurements.AnyReading()) {
      if (at + 2 > l.size() || !l[at].empty()) return std::nullopt;
      const std::string toleranceLabel =
          LengthLabel(txRepTolerance, language, Kept::kMillimetre, units);
      if (l[at + 1] != toleranceLabel + "     ---") {
        read.measurements.tolerance = Labelled(l[at + 1], toleranceLabel, Kept::kMillimetre, units);
        if (!read.measurements.tolerance) return std::nullopt;
      }
    } else if (at != l.size()) {
      return std::nullopt;
    }
    // The summary is derived from what was read: it must be what it would be written as.
    const ProtocolValues values{*L, *V, d, *RK, *M, {}, units};
    const std::optional<GrindRoll> roll = WrittenAs(WithUnsignedZeroTaper(bytes, language), values,
                                                    language, read.measurements, read.summaryForm);
    if (!roll) return std::nullopt;
    read.roll = *roll;
    return read;
  }
  return std::nullopt;
}

}  // namespace brimtal
