#include "measuring_sheet.h"

#include <algorithm>
#include <cmath>

#include "geometry/crown_formulas.h"
#include "geometry/shape_text.h"
#include "platform/classic_locale.h"
#include "texts/cp1250.h"
#include "texts/text_table.h"
#include "words/grind_words.h"
#include "words/next_pass_words.h"
#include "words/signed_zero.h"

namespace brimtal {
namespace {

constexpr int kCurveSamples = 200;

std::string Text(TextId id, Language language) {
  return std::string(TextTable(id, language));
}

std::string Trimmed(std::string text) {
  text.erase(0, text.find_first_not_of(' '));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// A row caption without its "=": "Cylinder length  L".
std::string Caption(TextId id, Language language) {
  std::string text = Trimmed(Text(id, language));
  if (!text.empty() && text.back() == '=') text.pop_back();
  return Trimmed(std::move(text));
}

Mark MarkOf(double deviation, const std::optional<double>& tolerance) {
  if (!tolerance) return Mark::kNone;
  return WithinTolerance(deviation, *tolerance) ? Mark::kWithin : Mark::kOut;
}

template <typename DepthAt>
std::vector<PlotPoint> Sampled(double halfLength, DepthAt depthAt) {
  std::vector<PlotPoint> curve;
  curve.reserve(kCurveSamples + 1);
  for (int i = 0; i <= kCurveSamples; ++i) {
    const double x = -halfLength + 2 * halfLength * i / kCurveSamples;
    curve.push_back({x, depthAt(x)});
  }
  return curve;
}

Evaluation EvaluationOf(const SheetSource& source) {
  if (source.evaluation != nullptr) return *source.evaluation;
  if (source.profile != nullptr) {
    return Evaluate(source.points, source.measurements.readings, source.measurements.tolerance,
                    *source.profile);
  }
  return Evaluate(source.points, source.measurements.readings, source.measurements.tolerance,
                  source.crown.ValL * 500);
}

ShapeKind KindOf(const SheetSource& source) {
  return source.profile != nullptr ? source.profile->kind() : ShapeKind::kCircle;
}

bool BothSides(const SheetSource& source) {
  return source.profile != nullptr && !source.profile->symmetric();
}

std::array<std::string, kSheetColumns> HeadingsOf(const TextId (&ids)[kSheetColumns],
                                                  Language language) {
  std::array<std::string, kSheetColumns> headings;
  for (std::size_t i = 0; i < kSheetColumns; ++i) headings[i] = Text(ids[i], language);
  return headings;
}

}  // namespace

TextId ShapeNameText(ShapeKind kind) {
  switch (kind) {
    case ShapeKind::kCosine:
      return txShapeCosine;
    case ShapeKind::kPolynomial:
      return txShapePolynomial;
    case ShapeKind::kPointTable:
      return txShapeTable;
    case ShapeKind::kCircle:
      break;
  }
  return txShapeCircle;
}

std::string_view MarkSymbol(Mark mark) {
  switch (mark) {
    case Mark::kWithin:
      return "\xE2\x9C\x93";  // ✓
    case Mark::kOut:
      return "\xE2\x9C\x97";  // ✗
    case Mark::kNone:
      break;
  }
  return {};
}

std::optional<Rgb> MarkBackground(Mark mark) {
  switch (mark) {
    case Mark::kWithin:
      return Rgb{200, 240, 200};
    case Mark::kOut:
      return Rgb{255, 190, 190};
    case Mark::kNone:
      break;
  }
  return std::nullopt;
}

std::array<std::string, kSheetColumns> SheetHeadings(Language language, bool bothSides) {
  const TextId ids[kSheetColumns] = {txColDistance, bothSides ? txColTargetSides : txColTarget,
                                     txColLeft,     txColRight,
                                     txColDevLeft,  txColDevRight,
                                     txColMarkLeft, txColMarkRight};
  return HeadingsOf(ids, language);
}

std::array<std::string, kSheetColumns> ShortSheetHeadings(Language language, bool bothSides) {
  const TextId ids[kSheetColumns] = {
      txColDistanceShort, bothSides ? txColTargetSidesShort : txColTargetShort,
      txColLeftShort,     txColRightShort,
      txColDevLeftShort,  txColDevRightShort,
      txColMarkLeft,      txColMarkRight};
  return HeadingsOf(ids, language);
}

std::string ShapeLine(const CrownShape& shape, Language language) {
  std::string line = Text(txShape, language) + ": " + Text(ShapeNameText(shape.kind), language);
  switch (shape.kind) {
    case ShapeKind::kCircle:
      break;
    case ShapeKind::kCosine:
      line += ", T = " + ShortestNumber(shape.angle) + "\xB0";
      break;
    case ShapeKind::kPolynomial:
      for (std::size_t i = 0; i < shape.coefficients.size(); ++i) {
        line += FormatClassic(", a%zu = ", i + 1) + ShortestNumber(shape.coefficients[i]);
      }
      break;
    case ShapeKind::kPointTable:
      line += FormatClassic(", %s %zu", Text(txPointCount, language).c_str(), shape.table.size());
      break;
  }
  return line;
}

SheetRow MakeSheetRow(const SheetSource& source, std::size_t point) {
  SheetRow row;
  if (point >= source.points.size()) return row;
  const MeasuringPoint& p = source.points[point];
  row.x = p.x;
  row.target = p.depth;
  row.targets = {p.LeftDepth(), p.depth};
  row.distanceText = FormatClassic("%.0lf", p.x);
  row.targetText = BothSides(source) ? FormatWithoutNegativeZero("%.3lf", p.LeftDepth()) + " / " +
                                           FormatWithoutNegativeZero("%.3lf", p.depth)
                                     : FormatWithoutNegativeZero("%.3lf", p.depth);
  if (point >= source.measurements.readings.size()) return row;
  const PointReadings& taken = source.measurements.readings[point];
  for (std::size_t i = 0; i < 2; ++i) {
    const std::optional<double>& reading = taken.at(i == 0 ? Side::kLeft : Side::kRight);
    if (!reading) continue;
    row.reading[i] = reading;
    row.deviation[i] = Deviation(*reading, row.targets[i]);
    row.mark[i] = MarkOf(row.deviation[i], source.measurements.tolerance);
    row.readingText[i] = FormatClassic("%.3lf", *reading);
    row.deviationText[i] = FormatWithoutNegativeZero("%+.3lf", row.deviation[i]);
  }
  return row;
}

SheetVerdict MakeSheetVerdict(const SheetSource& source) {
  const Language language = source.language;
  const Evaluation e = EvaluationOf(source);
  SheetVerdict verdict;
  verdict.verdict = e.verdict;
  verdict.verdictLine = Text(VerdictText(e.verdict), language);
  if (e.verdict == Verdict::kOut && e.worst) {
    const DeviationPlace place = PlaceOf(*e.worst, source.points);
    AppendClassic(verdict.verdictLine, ": %.0lf mm %s ", place.x,
                  Text(place.side, language).c_str());
    verdict.verdictLine += FormatWithoutNegativeZero("%+.3lf", e.worst->deviation);
  }
  if (e.fit) {
    const ShapeKind kind = KindOf(source);
    verdict.fitLine = Trimmed(Text(AchievedLabel(kind), language)) + " " +
                      FormatWithoutNegativeZero("%.3lf", AchievedFigure(*e.fit, kind));
    if (!ReportsShare(kind)) AppendClassic(verdict.fitLine, " (h %.3lf)", source.crown.ValV);
    verdict.fitLine += "   " + Trimmed(Text(txRepTaper, language)) + " " +
                       FormatWithoutNegativeZero("%+.3lf", e.fit->taper);
    verdict.nextPassLine = NextPassSentence(
        NextPassItems(*e.fit, kind, source.crown.ValV, source.crown.ValL, language), language);
  }
  return verdict;
}

PlotSeries MakePlotSeries(const SheetSource& source) {
  PlotSeries plot;
  const CrownState& crown = source.crown;
  if (crown.OkL != 1 || crown.OkV != 1) return plot;
  const double h = crown.ValL * 500;
  const double diameter = CrownDiameter(crown.ValL, crown.ValV);
  plot.halfLength = h;
  const ShapeProfile* profile = source.profile;
  if (profile != nullptr) {
    plot.target = Sampled(h, [profile](double x) { return profile->Depth(x); });
  } else {
    plot.target = Sampled(h, [diameter](double x) { return ProfileDepth(std::abs(x), diameter); });
  }
  plot.tolerance = source.measurements.tolerance;
  for (std::size_t i = 0; i < source.points.size(); ++i) {
    const MeasuringPoint& p = source.points[i];
    plot.points.push_back({-p.x, p.LeftDepth()});
    plot.points.push_back({p.x, p.depth});
    if (i >= source.measurements.readings.size()) continue;
    for (Side side : {Side::kLeft, Side::kRight}) {
      const std::optional<double>& reading = source.measurements.readings[i].at(side);
      if (!reading) continue;
      plot.readings.push_back({{side == Side::kLeft ? -p.x : p.x, *reading},
                               MarkOf(Deviation(*reading, TargetAt(p, side)), plot.tolerance)});
    }
  }
  if (const std::optional<CrownFit> fit = EvaluationOf(source).fit) {
    if (profile != nullptr) {
      plot.fit = Sampled(h, [&fit, profile](double x) { return FittedDepth(*fit, *profile, x); });
    } else {
      plot.fit = Sampled(h, [&fit](double x) { return fit->a + fit->b * x + fit->c * x * x; });
    }
  }
  const Language language = source.language;
  plot.texts = {Text(txPlotX, language),
                Text(txPlotY, language),
                Text(txPlotExaggeration, language),
                Text(txLegendTarget, language),
                Text(txLegendBand, language),
                Text(txLegendWithin, language),
                Text(txLegendOut, language),
                Text(txLegendReading, language),
                Text(txLegendFit, language),
                Text(txLegendCorrection, language)};
  return plot;
}

MeasuringSheet MakeMeasuringSheet(const SheetSource& given) {
  // The verdict, the summary and the plot read one evaluation.
  std::optional<Evaluation> own;
  SheetSource source = given;
  if (source.evaluation == nullptr) source.evaluation = &own.emplace(EvaluationOf(given));
  const Language language = source.language;
  const CrownState& crown = source.crown;
  MeasuringSheet sheet;
  sheet.language = language;
  sheet.bothSides = BothSides(source);
  sheet.headings = SheetHeadings(language, sheet.bothSides);
  sheet.rows.reserve(source.points.size());
  for (std::size_t i = 0; i < source.points.size(); ++i) {
    sheet.rows.push_back(MakeSheetRow(source, i));
  }
  sheet.verdict = MakeSheetVerdict(source);
  if (source.measurements.AnyReading()) {
    ProtocolValues values{crown.ValL, crown.ValV, crown.ValR, crown.ValRK, crown.ValM};
    if (source.profile != nullptr) values.shape = source.profile->shape();
    sheet.summary =
        SummaryLines(source.points, source.measurements, *source.evaluation, values, language);
    if (!source.roll.rollId.empty()) sheet.rollLines = RollLines(source.roll, language);
    if (const std::optional<CrownFit>& fit = source.evaluation->fit) {
      sheet.nextPass = NextPassItems(*fit, KindOf(source), crown.ValV, crown.ValL, language);
    }
  }
  const auto value = [&](TextId caption, double number, const char* unit) {
    return SheetValue{Caption(caption, language), FormatClassic("%.3lf", number), unit};
  };
  sheet.values = {value(txLabelL, crown.ValL, "m"),   value(txLabelS, crown.ValS, "mm"),
                  value(txLabelV, crown.ValV, "mm"),  value(txLabelM, crown.ValM, "mm"),
                  value(txLabelR, crown.ValR, "km"),  value(txLabelVK, crown.ValVK, "mm"),
                  value(txLabelRK, crown.ValRK, "km")};
  if (KindOf(source) != ShapeKind::kCircle) {
    // D, VK and RK belong to the circle's crowning device.
    for (std::size_t i = 4; i < 7; ++i) sheet.values[i].number = "---";
    sheet.shapeLine = ShapeLine(source.profile->shape(), language);
  }
  sheet.title = Text(txPdfTitle, language);
  sheet.dateLabel = Text(txPdfDate, language);
  sheet.inputsLabel = Text(txPdfInputs, language);
  sheet.operatorLabel = Text(txPdfOperator, language);
  sheet.inspectorLabel = Text(txPdfInspector, language);
  sheet.pageLabel = Text(txPdfPage, language);
  sheet.plot = MakePlotSeries(source);
  return sheet;
}

namespace {

std::string Number(double value, char decimalMark) {
  std::string text = FormatClassic("%.3lf", value);
  std::replace(text.begin(), text.end(), '.', decimalMark);
  return text;
}

// A target or a deviation: never "-0,000".
std::string Figure(double value, char decimalMark) {
  std::string text = FormatWithoutNegativeZero("%.3lf", value);
  std::replace(text.begin(), text.end(), '.', decimalMark);
  return text;
}

std::string SpreadsheetRow(const SheetRow& row, SpreadsheetFormat format, bool bothSides) {
  const char s = format.separator;
  std::string line = Number(row.x, format.decimalMark) + s;
  if (bothSides) line += Figure(row.targets[0], format.decimalMark) + s;
  line += Figure(row.target, format.decimalMark);
  std::string deviations, marks;
  for (std::size_t side = 0; side < 2; ++side) {
    line += s;
    deviations += s;
    marks += s;
    if (!row.reading[side]) continue;
    line += Number(*row.reading[side], format.decimalMark);
    deviations += Figure(row.deviation[side], format.decimalMark);
    marks += MarkSymbol(row.mark[side]);
  }
  return line + deviations + marks;
}

std::string Spreadsheet(const MeasuringSheet& sheet, SpreadsheetFormat format, const char* lineEnd,
                        std::vector<std::size_t> rows) {
  if (rows.empty()) {
    for (std::size_t i = 0; i < sheet.rows.size(); ++i) rows.push_back(i);
  }
  std::string out;
  std::vector<std::string> headings(sheet.headings.begin(), sheet.headings.end());
  if (sheet.bothSides) {
    // A number a cell: each side's target in a column of its own.
    headings[1] = Text(txColTargetRight, sheet.language);
    headings.insert(headings.begin() + 1, Text(txColTargetLeft, sheet.language));
  }
  for (const std::string& heading : headings) {
    if (!out.empty()) out += format.separator;
    out += Cp1250ToUtf8(heading);
  }
  out += lineEnd;
  for (std::size_t i : rows) {
    if (i < sheet.rows.size()) {
      out += SpreadsheetRow(sheet.rows[i], format, sheet.bothSides) + lineEnd;
    }
  }
  return out;
}

}  // namespace

SpreadsheetFormat SpreadsheetFormatFor(Language language) {
  return EntryOf(language).decimalComma ? SpreadsheetFormat{';', ','} : SpreadsheetFormat{',', '.'};
}

std::string FormatCsv(const MeasuringSheet& sheet) {
  const SpreadsheetFormat format = SpreadsheetFormatFor(sheet.language);
  std::string csv = "\xEF\xBB\xBF" + Spreadsheet(sheet, format, "\r\n", {});
  // Below the table, apart from it: the next pass, its figure a number of its own.
  if (!sheet.nextPass.empty()) csv += "\r\n";
  const auto cell = [&](const std::string& cp1250) {
    const std::string text = Cp1250ToUtf8(cp1250);
    if (text.find_first_of(std::string(1, format.separator) + "\"") == std::string::npos) {
      return text;
    }
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
  };
  for (const NextPassItem& item : sheet.nextPass) {
    csv += cell(Trimmed(item.label) + (item.share ? " [-]" : " [mm]")) + format.separator +
           Figure(item.figure, format.decimalMark) + format.separator + cell(item.words) + "\r\n";
  }
  return csv;
}

std::string FormatTabSeparated(const MeasuringSheet& sheet, const std::vector<std::size_t>& rows) {
  return Spreadsheet(sheet, {'\t', SpreadsheetFormatFor(sheet.language).decimalMark}, "\n", rows);
}

}  // namespace brimtal
