#pragma once
// The measuring sheet: everything the reading table, the plot, the PDF, the print preview
// and the CSV show of one measurement, in the session's language. Each output reads this
// one model, so a heading, a mark or a number is worded and judged in one place only.
// Texts are Windows-1250 unless a field says otherwise; numbers are ASCII.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/crown_shape.h"
#include "geometry/crown_state.h"
#include "geometry/length_units.h"
#include "geometry/measuring_points.h"
#include "geometry/readings.h"
#include "report/protocol.h"
#include "texts/text_table.h"
#include "words/next_pass_words.h"

namespace brimtal {

// A reading against the tolerance: kNone without a tolerance or without a reading.
enum class Mark { kNone, kWithin, kOut };

struct Rgb {
  int red = 0, green = 0, blue = 0;
};

// The shape's name as the window and the documents say it.
TextId ShapeNameText(ShapeKind kind);

// The mark's symbol (UTF-8: a check or a cross, empty for none) and the background of its
// cell. A symbol beside the colour: a mark never rests on colour alone.
std::string_view MarkSymbol(Mark mark);
std::optional<Rgb> MarkBackground(Mark mark);

inline constexpr std::size_t kSheetColumns = 8;

struct SheetRow {
  double x = 0.0, target = 0.0;                    // mm; target: the right side's
  std::array<double, 2> targets{};                 // [0] left (-x), [1] right (+x)
  std::array<std::optional<double>, 2> reading{};  // [0] left (-x), [1] right (+x)
  std::array<double, 2> deviation{};               // meaningful where a reading is
  std::array<Mark, 2> mark{Mark::kNone, Mark::kNone};
  // In the sheet's units: in millimetres distance "%.0lf", target and readings "%.3lf",
  // deviations "%+.3lf"; in inches "%.2lf", "%.4lf" and "%+.4lf"; empty where nothing
  // was read. An asymmetric shape's target
  // column holds both sides: "left / right".
  std::string distanceText, targetText;
  std::array<std::string, 2> readingText, deviationText;
};

// The verdict and the fitted crown beside the table, as two lines that wrap on their own.
struct SheetVerdict {
  Verdict verdict = Verdict::kNone;
  std::string verdictLine;  // e.g. "Out of tolerance: 150 mm left +0.012"
  std::string fitLine;      // "Achieved crown 0.085 (h 0.100)   Taper right-left +0.006"; or ""
  // "Next pass: grind 0.015 mm more crown; grind the left end 0.006 mm deeper over L = 2.000
  // m" with a fit; or "".
  std::string nextPassLine;
};

struct PlotTexts {
  std::string axisX, axisY, exaggeration;
  std::string target, band, within, out, reading, fit, correction;
};

struct PlotPoint {
  double x = 0.0, depth = 0.0;  // mm, x signed from the middle
  bool operator==(const PlotPoint&) const = default;
};

struct PlotReading {
  PlotPoint at;
  Mark mark = Mark::kNone;
};

// The plot's series: curves sampled from -H to +H, depth positive downwards.
struct PlotSeries {
  LengthUnits units = LengthUnits::kMetric;  // what its axes are labelled in; the series are mm
  double halfLength = 0.0;  // H in mm; 0 until L and h are accepted: nothing to plot
  std::vector<PlotPoint> target;
  std::vector<PlotPoint> points;  // the measuring points on both sides
  std::vector<PlotReading> readings;
  std::optional<double> tolerance;
  std::vector<PlotPoint> fit;  // empty without a fit
  // The target deepened by the next pass's correction, relative to the middle; empty
  // unless asked for and one can be made.
  std::vector<PlotPoint> correction;
  PlotTexts texts;
};

struct SheetValue {
  std::string caption;  // without the trailing "="
  std::string number;   // "%.3lf" in millimetres, metres or kilometres; its inches, miles
  std::string unit;
};

struct MeasuringSheet {
  Language language = kCzech;
  LengthUnits units = LengthUnits::kMetric;  // every figure's texts are in these
  bool bothSides = false;                    // an asymmetric shape: a target on each side
  std::array<std::string, kSheetColumns> headings;
  std::vector<SheetRow> rows;
  SheetVerdict verdict;
  std::vector<std::string> summary;  // the protocol's lines after its table; none without readings
  std::vector<NextPassItem> nextPass;  // with a fit: the crown's (or share's) and the taper's
  std::vector<std::string> rollLines;  // the roll's lines after them; none without a roll ID
  std::vector<SheetValue> values;      // every input and derived value, S and VK included
  std::string shapeLine;               // the shape and its parameters; empty for the circle
  std::string title, dateLabel, inputsLabel, operatorLabel, inspectorLabel, pageLabel;
  PlotSeries plot;
};

// What a sheet is made of: the session's state at one moment. Without a profile the
// crown is the circle.
struct SheetSource {
  const CrownState& crown;
  const std::vector<MeasuringPoint>& points;
  const Measurements& measurements;
  Language language;
  const ShapeProfile* profile = nullptr;
  GrindRoll roll = {};  // named on the sheet when it has readings and a roll ID
  // The readings evaluated already, against profile (or the circle): read instead of
  // evaluating again. Nothing: each part evaluates what it needs.
  const Evaluation* evaluation = nullptr;
  // What every figure's text is written in; the figures themselves are mm.
  LengthUnits units = LengthUnits::kMetric;
};

std::array<std::string, kSheetColumns> SheetHeadings(Language language, bool bothSides,
                                                     LengthUnits units);
// The same, short enough for the reading table on a narrow screen.
std::array<std::string, kSheetColumns> ShortSheetHeadings(Language language, bool bothSides,
                                                          LengthUnits units);
// The shape and its parameters in words (Windows-1250): "Shape: cosine, T = 60°".
std::string ShapeLine(const CrownShape& shape, Language language);
SheetRow MakeSheetRow(const SheetSource& source, std::size_t point);
SheetVerdict MakeSheetVerdict(const SheetSource& source);
PlotSeries MakePlotSeries(const SheetSource& source);
MeasuringSheet MakeMeasuringSheet(const SheetSource& source);

// The separator and decimal mark of every CSV file Brimtal writes, by language.
struct SpreadsheetFormat {
  char separator;
  char decimalMark;
};
SpreadsheetFormat SpreadsheetFormatFor(Language language);

// The CSV file beside the protocol (UTF-8 with a byte-order mark, CR LF) and the rows for
// the clipboard (tab-separated UTF-8, LF; all rows when none are given). A CSV file cannot
// say which separator and decimal mark it uses and each spreadsheet reads it by its locale,
// so both follow the sheet's language: ';' and ',' for Czech and German, ',' and '.' for
// English.
std::string FormatCsv(const MeasuringSheet& sheet);
std::string FormatTabSeparated(const MeasuringSheet& sheet, const std::vector<std::size_t>& rows);

}  // namespace brimtal
