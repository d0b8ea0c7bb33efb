#include "measuring_sheet.h"

#include <algorithm>
#include <cmath>

#include "geometry/crown_formulas.h"
#include "platform/classic_locale.h"
#include "report/signed_zero.h"
#include "texts/cp1250.h"
#include "texts/text_table.h"

namespace brimtal {
namespace {

constexpr int kCurveSamples = 200;

std::string Text(TextId id, std::uint32_t language) {
  return std::string(TextTable(id, language));
}

std::string Trimmed(std::string text) {
  text.erase(0, text.find_first_not_of(' '));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// A row caption without its "=": "Cylinder length  L".
std::string Caption(TextId id, std::uint32_t language) {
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
  return Evaluate(source.points, source.measurements.readings, source.measurements.tolerance,
                  source.crown.ValL * 500);
}

}  // namespace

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

std::array<std::string, kSheetColumns> SheetHeadings(std::uint32_t language) {
  std::array<std::string, kSheetColumns> headings;
  const TextId ids[kSheetColumns] = {txColDistance, txColTarget,   txColLeft,     txColRight,
                                     txColDevLeft,  txColDevRight, txColMarkLeft, txColMarkRight};
  for (std::size_t i = 0; i < kSheetColumns; ++i) headings[i] = Text(ids[i], language);
  return headings;
}

SheetRow MakeSheetRow(const SheetSource& source, std::size_t point) {
  SheetRow row;
  if (point >= source.points.size()) return row;
  const MeasuringPoint& p = source.points[point];
  row.x = p.x;
  row.target = p.depth;
  row.distanceText = FormatClassic("%.0lf", p.x);
  row.targetText = FormatClassic("%.3lf", p.depth);
  if (point >= source.measurements.readings.size()) return row;
  const PointReadings& taken = source.measurements.readings[point];
  for (std::size_t i = 0; i < 2; ++i) {
    const std::optional<double>& reading = taken.at(i == 0 ? Side::kLeft : Side::kRight);
    if (!reading) continue;
    row.reading[i] = reading;
    row.deviation[i] = Deviation(*reading, p.depth);
    row.mark[i] = MarkOf(row.deviation[i], source.measurements.tolerance);
    row.readingText[i] = FormatClassic("%.3lf", *reading);
    row.deviationText[i] = FormatClassic("%+.3lf", row.deviation[i]);
  }
  return row;
}

SheetVerdict MakeSheetVerdict(const SheetSource& source) {
  const std::uint32_t language = source.language;
  const Evaluation e = EvaluationOf(source);
  SheetVerdict verdict;
  verdict.verdict = e.verdict;
  verdict.verdictLine = Text(VerdictText(e.verdict), language);
  if (e.verdict == Verdict::kOut && e.worst) {
    AppendClassic(verdict.verdictLine, ": %.0lf mm %s %+.3lf", source.points[e.worst->point].x,
                  Text(e.worst->side == Side::kLeft ? txLeft : txRight, language).c_str(),
                  e.worst->deviation);
  }
  if (e.fit) {
    verdict.fitLine =
        FormatClassic("%s %.3lf (h %.3lf)   %s ", Trimmed(Text(txRepCrown, language)).c_str(),
                      e.fit->crown, source.crown.ValV,
                      Trimmed(Text(txRepTaper, language)).c_str()) +
        FormatWithoutNegativeZero("%+.3lf", e.fit->taper);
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
  plot.target = Sampled(h, [diameter](double x) { return ProfileDepth(std::abs(x), diameter); });
  plot.tolerance = source.measurements.tolerance;
  for (std::size_t i = 0; i < source.points.size(); ++i) {
    const MeasuringPoint& p = source.points[i];
    plot.points.push_back({-p.x, p.depth});
    plot.points.push_back({p.x, p.depth});
    if (i >= source.measurements.readings.size()) continue;
    for (Side side : {Side::kLeft, Side::kRight}) {
      const std::optional<double>& reading = source.measurements.readings[i].at(side);
      if (!reading) continue;
      plot.readings.push_back({{side == Side::kLeft ? -p.x : p.x, *reading},
                               MarkOf(Deviation(*reading, p.depth), plot.tolerance)});
    }
  }
  if (const std::optional<CrownFit> fit = EvaluationOf(source).fit) {
    plot.fit = Sampled(h, [&fit](double x) { return fit->a + fit->b * x + fit->c * x * x; });
  }
  const std::uint32_t language = source.language;
  plot.texts = {Text(txPlotX, language),
                Text(txPlotY, language),
                Text(txPlotExaggeration, language),
                Text(txLegendTarget, language),
                Text(txLegendBand, language),
                Text(txLegendWithin, language),
                Text(txLegendOut, language),
                Text(txLegendReading, language),
                Text(txLegendFit, language)};
  return plot;
}

MeasuringSheet MakeMeasuringSheet(const SheetSource& source) {
  const std::uint32_t language = source.language;
  const CrownState& crown = source.crown;
  MeasuringSheet sheet;
  sheet.language = language;
  sheet.headings = SheetHeadings(language);
  sheet.rows.reserve(source.points.size());
  for (std::size_t i = 0; i < source.points.size(); ++i) {
    sheet.rows.push_back(MakeSheetRow(source, i));
  }
  sheet.verdict = MakeSheetVerdict(source);
  if (source.measurements.AnyReading()) {
    const ProtocolValues values{crown.ValL, crown.ValV, crown.ValR, crown.ValRK, crown.ValM};
    sheet.summary = SummaryLines(source.points, source.measurements, values, language);
  }
  const auto value = [&](TextId caption, double number, const char* unit) {
    return SheetValue{Caption(caption, language), FormatClassic("%.3lf", number), unit};
  };
  sheet.values = {value(txLabelL, crown.ValL, "m"),   value(txLabelS, crown.ValS, "mm"),
                  value(txLabelV, crown.ValV, "mm"),  value(txLabelM, crown.ValM, "mm"),
                  value(txLabelR, crown.ValR, "km"),  value(txLabelVK, crown.ValVK, "mm"),
                  value(txLabelRK, crown.ValRK, "km")};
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

std::string SpreadsheetRow(const SheetRow& row, SpreadsheetFormat format) {
  const char s = format.separator;
  std::string line = Number(row.x, format.decimalMark) + s + Number(row.target, format.decimalMark);
  std::string deviations, marks;
  for (std::size_t side = 0; side < 2; ++side) {
    line += s;
    deviations += s;
    marks += s;
    if (!row.reading[side]) continue;
    line += Number(*row.reading[side], format.decimalMark);
    deviations += Number(row.deviation[side], format.decimalMark);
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
  for (const std::string& heading : sheet.headings) {
    if (!out.empty()) out += format.separator;
    out += Cp1250ToUtf8(heading);
  }
  out += lineEnd;
  for (std::size_t i : rows) {
    if (i < sheet.rows.size()) out += SpreadsheetRow(sheet.rows[i], format) + lineEnd;
  }
  return out;
}

}  // namespace

SpreadsheetFormat SpreadsheetFormatFor(std::uint32_t language) {
  return language == kEnglish ? SpreadsheetFormat{',', '.'} : SpreadsheetFormat{';', ','};
}

std::string FormatCsv(const MeasuringSheet& sheet) {
  return "\xEF\xBB\xBF" + Spreadsheet(sheet, SpreadsheetFormatFor(sheet.language), "\r\n", {});
}

std::string FormatTabSeparated(const MeasuringSheet& sheet, const std::vector<std::size_t>& rows) {
  return Spreadsheet(sheet, {'\t', SpreadsheetFormatFor(sheet.language).decimalMark}, "\n", rows);
}

}  // namespace brimtal
