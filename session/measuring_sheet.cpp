/*
 * Turns a crown, its measuring points and their readings into display-ready models, then writes
 * those models out as delimited text. Row, verdict and plot builders each take a SheetSource and
 * can be called alone; MakeMeasuringSheet calls them together around one shared evaluation.
 * Figures stay in millimetres until they become text, when the chosen units are applied. The CSV
 * and clipboard writers read the finished sheet and format its figures afresh with the decimal
 * mark of its language. Wording is Windows-1250 until those writers convert it; the mark symbols
 * are UTF-8 from the start.
 */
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
#include "words/unit_words.h"

namespace brimtal {
namespace {

// Intervals, not points: a curve holds 201 points. An even count puts sample 100 exactly at the
// middle, x = 0.
constexpr int kCurveSamples = 200;

std::string Text(TextId id, Language language) {
  return std::string(TextTable(id, language));
}

// Strips spaces only, not tabs. A text of nothing but spaces becomes empty: the first erase takes
// it all, and npos + 1 wraps to 0 in the second.
std::string Trimmed(std::string text) {
  text.erase(0, text.find_first_not_of(' '));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// A row caption without its "=": "Cylinder length  L".
std::string Caption(TextId id, Language language) {
  // Trimmed before the "=" is looked for, so blanks after it don't hide it, and again afterwards
  // to drop the blank that stood before it.
  std::string text = Trimmed(Text(id, language));
  if (!text.empty() && text.back() == '=') text.pop_back();
  return Trimmed(std::move(text));
}

// Without a tolerance there is nothing to judge by, so even a reading far off its target stays
// unmarked.
Mark MarkOf(double deviation, const std::optional<double>& tolerance) {
  if (!tolerance) return Mark::kNone;
  return WithinTolerance(deviation, *tolerance) ? Mark::kWithin : Mark::kOut;
}

// Calls depthAt at evenly spaced x from -halfLength to +halfLength, both ends included. With a
// half length of 1000 mm the step is 10 mm: -1000, -990 and so on to 1000.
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

// Prefers the evaluation the source carries, then evaluates against the profile, and without one
// against the circle. The result is a copy, so callers may keep it after the source is gone.
Evaluation EvaluationOf(const SheetSource& source) {
  if (source.evaluation != nullptr) return *source.evaluation;
  if (source.profile != nullptr) {
    return Evaluate(source.points, source.measurements.readings, source.measurements.tolerance,
                    *source.profile);
  }
  // ValL is in metres and half of it is wanted in millimetres, hence 500: 2.000 m gives 1000 mm.
  return Evaluate(source.points, source.measurements.readings, source.measurements.tolerance,
                  source.crown.ValL * 500);
}

ShapeKind KindOf(const SheetSource& source) {
  return source.profile != nullptr ? source.profile->kind() : ShapeKind::kCircle;
}

// The circle has no profile and is the same on both sides, so only an asymmetric profile needs a
// target for each side.
bool BothSides(const SheetSource& source) {
  return source.profile != nullptr && !source.profile->symmetric();
}

std::array<std::string, kSheetColumns> HeadingsOf(const TextId (&ids)[kSheetColumns],
                                                  Language language, LengthUnits units) {
  std::array<std::string, kSheetColumns> headings;
  for (std::size_t i = 0; i < kSheetColumns; ++i) {
    headings[i] = InUnits(Text(ids[i], language), units);
  }
  return headings;
}

// A sheet's figures: "%.3lf" mm, "%.4lf" inch; a distance "%.0lf" mm, "%.2lf" inch.
constexpr LengthStyle kSheetFigure{.decimals = 3};
constexpr LengthStyle kSheetDistance{.decimals = 0, .inchDecimals = 2};

std::string Length(double mm, LengthUnits units, LengthStyle style = kSheetFigure) {
  return FormatLength(mm, Kept::kMillimetre, units, style);
}

// For deviations, where the sign tells the direction. One of -0.0002 mm rounds to zero and would
// otherwise read "-0.000".
std::string SignedLength(double mm, LengthUnits units) {
  return LengthWithoutNegativeZero(mm, Kept::kMillimetre, units, {.decimals = 3, .sign = true});
}

std::string UnsignedLength(double mm, LengthUnits units) {
  return LengthWithoutNegativeZero(mm, Kept::kMillimetre, units, kSheetFigure);
}

}  // namespace

// The circle leaves the switch for the final return, which also answers for a value outside the
// enumeration.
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

// These bytes are UTF-8 already, unlike the sheet's Windows-1250 texts, so they must not go
// through Cp1250ToUtf8. The view points at a literal and stays valid.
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

std::array<std::string, kSheetColumns> SheetHeadings(Language language, bool bothSides,
                                                     LengthUnits units) {
  // The order is a contract with SpreadsheetRow, which writes its cells in the same sequence, and
  // with Spreadsheet, which replaces the target heading by its index, 1.
  const TextId ids[kSheetColumns] = {txColDistance, bothSides ? txColTargetSides : txColTarget,
                                     txColLeft,     txColRight,
                                     txColDevLeft,  txColDevRight,
                                     txColMarkLeft, txColMarkRight};
  return HeadingsOf(ids, language, units);
}

std::array<std::string, kSheetColumns> ShortSheetHeadings(Language language, bool bothSides,
                                                          LengthUnits units) {
  // Same column order as SheetHeadings; the mark columns have no shorter wording and share its
  // texts.
  const TextId ids[kSheetColumns] = {
      txColDistanceShort, bothSides ? txColTargetSidesShort : txColTargetShort,
      txColLeftShort,     txColRightShort,
      txColDevLeftShort,  txColDevRightShort,
      txColMarkLeft,      txColMarkRight};
  return HeadingsOf(ids, language, units);
}

std::string ShapeLine(const CrownShape& shape, Language language) {
  std::string line = Text(txShape, language) + ": " + Text(ShapeNameText(shape.kind), language);
  switch (shape.kind) {
    case ShapeKind::kCircle:
      break;
    case ShapeKind::kCosine:
      // \xB0 is the degree sign in Windows-1250, the encoding of the whole line.
      line += ", T = " + ShortestNumber(shape.angle) + "\xB0";
      break;
    case ShapeKind::kPolynomial:
      for (std::size_t i = 0; i < shape.coefficients.size(); ++i) {
        // Coefficients are numbered from 1 in the text: a1 is coefficients[0].
        line += FormatClassic(", a%zu = ", i + 1) + ShortestNumber(shape.coefficients[i]);
      }
      break;
    case ShapeKind::kPointTable:
      line += FormatClassic(", %s %zu", Text(txPointCount, language).c_str(), shape.table.size());
      break;
  }
  return line;
}

// Builds one row on its own, so a changed reading needs no whole sheet. A point past the end gives
// a blank row, and a point without an entry in the readings still gets its distance and target.
SheetRow MakeSheetRow(const SheetSource& source, std::size_t point) {
  SheetRow row;
  if (point >= source.points.size()) return row;
  const MeasuringPoint& p = source.points[point];
  row.x = p.x;
  row.target = p.depth;
  row.targets = {p.LeftDepth(), p.depth};
  const LengthUnits u = source.units;
  row.distanceText = Length(p.x, u, kSheetDistance);
  row.targetText = BothSides(source)
                       ? UnsignedLength(p.LeftDepth(), u) + " / " + UnsignedLength(p.depth, u)
                       : UnsignedLength(p.depth, u);
  if (point >= source.measurements.readings.size()) return row;
  const PointReadings& taken = source.measurements.readings[point];
  for (std::size_t i = 0; i < 2; ++i) {
    const std::optional<double>& reading = taken.at(i == 0 ? Side::kLeft : Side::kRight);
    if (!reading) continue;
    row.reading[i] = reading;
    // Each side is judged against its own target; on an asymmetric shape row.target, the right
    // side's, would be wrong for a left reading.
    row.deviation[i] = Deviation(*reading, row.targets[i]);
    row.mark[i] = MarkOf(row.deviation[i], source.measurements.tolerance);
    row.readingText[i] = Length(*reading, u);
    row.deviationText[i] = SignedLength(row.deviation[i], u);
  }
  return row;
}

// The verdict line is filled whatever the outcome; the fit and next-pass lines stay empty until
// the evaluation has a fit.
SheetVerdict MakeSheetVerdict(const SheetSource& source) {
  const Language language = source.language;
  const LengthUnits u = source.units;
  const Evaluation e = EvaluationOf(source);
  SheetVerdict verdict;
  verdict.verdict = e.verdict;
  verdict.verdictLine = Text(VerdictText(e.verdict), language);
  // Only an out-of-tolerance verdict names a place: the worst reading's distance, unit, side and
  // signed deviation. A worst place of 150 mm reads "150" in millimetres and "5.91" in inches.
  if (e.verdict == Verdict::kOut && e.worst) {
    const DeviationPlace place = PlaceOf(*e.worst, source.points);
    verdict.verdictLine += ": " + Length(place.x, u, kSheetDistance) + " " +
                           std::string(UnitTable(unSmall, UnitColumn(u))) + " " +
                           Text(place.side, language) + " ";
    verdict.verdictLine += SignedLength(e.worst->deviation, u);
  }
  if (e.fit) {
    const ShapeKind kind = KindOf(source);
    // A shape that reports a share gets a bare ratio with three decimals, never converted to
    // inches. The others get a length, followed by the height h that was set, for comparison.
    verdict.fitLine =
        Trimmed(Text(AchievedLabel(kind), language)) + " " +
        (ReportsShare(kind) ? FormatWithoutNegativeZero("%.3lf", AchievedFigure(*e.fit, kind))
                            : UnsignedLength(AchievedFigure(*e.fit, kind), u));
    if (!ReportsShare(kind)) verdict.fitLine += " (h " + Length(source.crown.ValV, u) + ")";
    verdict.fitLine +=
        "   " + Trimmed(Text(txRepTaper, language)) + " " + SignedLength(e.fit->taper, u);
    verdict.nextPassLine = NextPassSentence(
        NextPassItems(*e.fit, kind, source.crown.ValV, source.crown.ValL, language, u), language);
  }
  return verdict;
}

PlotSeries MakePlotSeries(const SheetSource& source) {
  PlotSeries plot;
  const CrownState& crown = source.crown;
  // Until both L and h are accepted the series stays wholly empty, texts included, and no curve is
  // computed from unaccepted figures.
  if (crown.OkL != 1 || crown.OkV != 1) return plot;
  const double h = crown.ValL * 500;
  const double diameter = CrownDiameter(crown.ValL, crown.ValV);
  plot.halfLength = h;
  const ShapeProfile* profile = source.profile;
  if (profile != nullptr) {
    // A profile takes x with its sign, since its sides may differ; the circle's formula below is
    // given the distance from the middle instead.
    plot.target = Sampled(h, [profile](double x) { return profile->Depth(x); });
  } else {
    plot.target = Sampled(h, [diameter](double x) { return ProfileDepth(std::abs(x), diameter); });
  }
  // Must be set before the loop below, which marks the readings by it.
  plot.tolerance = source.measurements.tolerance;
  for (std::size_t i = 0; i < source.points.size(); ++i) {
    const MeasuringPoint& p = source.points[i];
    // Every point is entered twice, left then right, so one at x = 0 appears as two at the same
    // place. The list follows the point table and is not sorted by x.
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
  // The fit is copied out of the temporary evaluation, so the sampling lambdas can refer to it. A
  // source without an evaluation is evaluated here anew.
  if (const std::optional<CrownFit> fit = EvaluationOf(source).fit) {
    if (profile != nullptr) {
      plot.fit = Sampled(h, [&fit, profile](double x) { return FittedDepth(*fit, *profile, x); });
    } else {
      // The circle's fit is a parabola in signed x, in millimetres; a is its depth at the middle.
      plot.fit = Sampled(h, [&fit](double x) { return fit->a + fit->b * x + fit->c * x * x; });
    }
  }
  const Language language = source.language;
  plot.units = source.units;
  // Filled by position, in the order PlotTexts declares its members. All are strings, so a swapped
  // pair would compile and merely mislabel the plot. Only the axis captions carry units.
  plot.texts = {InUnits(Text(txPlotX, language), source.units),
                InUnits(Text(txPlotY, language), source.units),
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
  // A shallow copy: crown, points and measurements are still the caller's. It exists so that the
  // evaluation pointer can be set without touching what was given.
  SheetSource source = given;
  // own is declared outside the condition because source points into it until the sheet is
  // finished. From here on source.evaluation is never null, which the summary below relies on.
  if (source.evaluation == nullptr) source.evaluation = &own.emplace(EvaluationOf(given));
  const Language language = source.language;
  const LengthUnits u = source.units;
  const CrownState& crown = source.crown;
  MeasuringSheet sheet;
  sheet.language = language;
  sheet.units = u;
  sheet.bothSides = BothSides(source);
  sheet.headings = SheetHeadings(language, sheet.bothSides, u);
  sheet.rows.reserve(source.points.size());
  for (std::size_t i = 0; i < source.points.size(); ++i) {
    sheet.rows.push_back(MakeSheetRow(source, i));
  }
  sheet.verdict = MakeSheetVerdict(source);
  // Without a reading there is no summary, no next pass and no roll lines, even when a roll ID is
  // given.
  if (source.measurements.AnyReading()) {
    ProtocolValues values{crown.ValL, crown.ValV, crown.ValR, crown.ValRK, crown.ValM};
    if (source.profile != nullptr) values.shape = source.profile->shape();
    values.units = u;
    sheet.summary =
        SummaryLines(source.points, source.measurements, *source.evaluation, values, language);
    if (!source.roll.rollId.empty()) sheet.rollLines = RollLines(source.roll, language, u);
    if (const std::optional<CrownFit>& fit = source.evaluation->fit) {
      sheet.nextPass = NextPassItems(*fit, KindOf(source), crown.ValV, crown.ValL, language, u);
    }
  }
  // The kind settles both the conversion and the unit beside the number, so the two cannot
  // disagree.
  const auto value = [&](TextId caption, double number, Kept kind) {
    const UnitId unit = kind == Kept::kMetre       ? unBase
                        : kind == Kept::kKilometre ? unLarge
                                                   : unSmall;
    return SheetValue{Caption(caption, language), FormatLength(number, kind, u, kSheetFigure),
                      std::string(UnitTable(unit, UnitColumn(u)))};
  };
  // The order matters: positions 4 to 6 are blanked below for shapes other than the circle, so a
  // value inserted ahead of them would shift which ones lose their number.
  sheet.values = {value(txLabelL, crown.ValL, Kept::kMetre),
                  value(txLabelS, crown.ValS, Kept::kMillimetre),
                  value(txLabelV, crown.ValV, Kept::kMillimetre),
                  value(txLabelM, crown.ValM, Kept::kMillimetre),
                  value(txLabelR, crown.ValR, Kept::kKilometre),
                  value(txLabelVK, crown.ValVK, Kept::kMillimetre),
                  value(txLabelRK, crown.ValRK, Kept::kKilometre)};
  // Any kind but the circle comes from a profile, so the profile can be dereferenced here without
  // a null check.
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
  // Takes source, not given: given may lack the evaluation, and the readings would then be
  // evaluated a second time.
  sheet.plot = MakePlotSeries(source);
  return sheet;
}

namespace {

// Formats first and swaps the point afterwards: 0.085 becomes "0,085" with a decimal comma.
std::string Number(double value, char decimalMark, LengthUnits units) {
  std::string text = Length(value, units);
  std::replace(text.begin(), text.end(), '.', decimalMark);
  return text;
}

// A target or a deviation: never "-0,000".
std::string Figure(double value, char decimalMark, LengthUnits units) {
  std::string text = UnsignedLength(value, units);
  std::replace(text.begin(), text.end(), '.', decimalMark);
  return text;
}

// Collects readings, deviations and marks side by side in one pass and joins them at the end. The
// separators go in before the reading is checked, so a missing side leaves empty cells and the
// columns hold. With ';' and ',', a left reading of 0.090 alone gives
// "150,000;0,085;0,090;;0,005;;✓;" for a deviation of 0.005.
std::string SpreadsheetRow(const SheetRow& row, SpreadsheetFormat format, bool bothSides,
                           LengthUnits u) {
  const char s = format.separator;
  std::string line = Number(row.x, format.decimalMark, u) + s;
  if (bothSides) line += Figure(row.targets[0], format.decimalMark, u) + s;
  line += Figure(row.target, format.decimalMark, u);
  std::string deviations, marks;
  for (std::size_t side = 0; side < 2; ++side) {
    line += s;
    deviations += s;
    marks += s;
    if (!row.reading[side]) continue;
    line += Number(*row.reading[side], format.decimalMark, u);
    deviations += Figure(row.deviation[side], format.decimalMark, u);
    marks += MarkSymbol(row.mark[side]);
  }
  return line + deviations + marks;
}

// An empty row list means every row, so a table without rows cannot be asked for. Given rows are
// written in their given order, repeats included, and indices past the end are skipped.
std::string Spreadsheet(const MeasuringSheet& sheet, SpreadsheetFormat format, const char* lineEnd,
                        std::vector<std::size_t> rows) {
  if (rows.empty()) {
    for (std::size_t i = 0; i < sheet.rows.size(); ++i) rows.push_back(i);
  }
  std::string out;
  std::vector<std::string> headings(sheet.headings.begin(), sheet.headings.end());
  // The right target takes over index 1 and the left is inserted before it, making nine columns,
  // to match the extra target cell SpreadsheetRow writes.
  if (sheet.bothSides) {
    // A number a cell: each side's target in a column of its own.
    headings[1] = InUnits(Text(txColTargetRight, sheet.language), sheet.units);
    headings.insert(headings.begin() + 1,
                    InUnits(Text(txColTargetLeft, sheet.language), sheet.units));
  }
  for (const std::string& heading : headings) {
    // The separator depends on something being written already, so the first heading must not be
    // empty or the headings would shift against the cells.
    if (!out.empty()) out += format.separator;
    // Only the headings need converting: the rows hold ASCII figures and UTF-8 marks.
    out += Cp1250ToUtf8(heading);
  }
  out += lineEnd;
  for (std::size_t i : rows) {
    if (i < sheet.rows.size()) {
      out += SpreadsheetRow(sheet.rows[i], format, sheet.bothSides, sheet.units) + lineEnd;
    }
  }
  return out;
}

}  // namespace

SpreadsheetFormat SpreadsheetFormatFor(Language language) {
  // The separator must differ from the decimal mark, or "0,085" would split into two cells.
  return EntryOf(language).decimalComma ? SpreadsheetFormat{';', ','} : SpreadsheetFormat{',', '.'};
}

std::string FormatCsv(const MeasuringSheet& sheet) {
  const SpreadsheetFormat format = SpreadsheetFormatFor(sheet.language);
  std::string csv = "\xEF\xBB\xBF" + Spreadsheet(sheet, format, "\r\n", {});
  // Below the table, apart from it: the next pass, its figure a number of its own.
  if (!sheet.nextPass.empty()) csv += "\r\n";
  // Quotes a text only when it contains the separator or a quote, doubling the quotes inside: a
  // "b" becomes "a ""b""". A comma therefore needs no quoting while ';' separates.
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
    const std::string unit = item.share ? " [-]" : InUnits(" [mm]", sheet.units);
    // A share is a ratio, so it is formatted as metric whatever the sheet's units; in inches 0.850
    // would be converted as if it were a length.
    const std::string figure = item.share
                                   ? Figure(item.figure, format.decimalMark, LengthUnits::kMetric)
                                   : Figure(item.figure, format.decimalMark, sheet.units);
    csv += cell(Trimmed(item.label) + unit) + format.separator + figure + format.separator +
           cell(item.words) + "\r\n";
  }
  return csv;
}

std::string FormatTabSeparated(const MeasuringSheet& sheet, const std::vector<std::size_t>& rows) {
  // A tab never clashes with a decimal mark, so only the mark follows the language. The next-pass
  // lines and the byte-order mark belong to FormatCsv alone.
  return Spreadsheet(sheet, {'\t', SpreadsheetFormatFor(sheet.language).decimalMark}, "\n", rows);
}

}  // namespace brimtal
