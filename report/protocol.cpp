/*
 * Writes a roll's protocol as text: a header, a table of target depths with readings or blanks to
 * fill in, and, once there is a reading, a summary and the roll's own lines. FormatProtocol leads:
 * it takes the points from ProtocolPoints and uses that one list for the table, the evaluation and
 * the summary, since readings belong to points by index alone. The circle goes its own way in the
 * header, the points and the evaluation. Calls share nothing but an atomic count of protocols
 * formatted.
 */
#include "protocol.h"

#include <algorithm>
#include <atomic>

#include "geometry/measuring_points.h"
#include "geometry/shape_text.h"
#include "geometry/shape_units.h"
#include "platform/classic_locale.h"
#include "texts/text_table.h"
#include "words/grind_words.h"
#include "words/next_pass_words.h"
#include "words/signed_zero.h"
#include "words/unit_words.h"

namespace brimtal {
namespace {

// The bar stands after 35 columns, and the rows of the table must come out the same. A target row
// has 7 for the distance, 10 for the depth and 18 blanks; a reading row has 22 blanks, 10 for the
// reading and 3 blanks.
constexpr char kCentreLine[] = "                                   |\r\n";
constexpr char kBlank[] = "__________";

// The header's and summary's figures: "%8.3lf" in metric units; in inches as wide, with
// four decimals for a millimetre figure, two for L and three for D and RK in miles.
constexpr LengthStyle kFigure{.decimals = 3, .width = 8, .inchWidth = 8};
// The table's: a distance "%6.0lf" in mm or "%7.2lf" in inches (the row's blank before the
// target is then the target's own), a target or a reading "%10.3lf" or "%10.4lf".
constexpr LengthStyle kDistance{.decimals = 0, .width = 6, .inchDecimals = 2, .inchWidth = 7};
// Ten columns in either unit, as wide as kBlank, so a printed reading and an empty blank take the
// same room.
constexpr LengthStyle kDepth{.decimals = 3, .width = 10, .inchWidth = 10};

std::string Figure(double kept, Kept kind, LengthUnits units) {
  return FormatLength(kept, kind, units, kFigure);
}

// For figures that may be negative, such as a deviation or a taper: one that rounds to zero is to
// show no minus sign.
std::string SignedFigure(double kept, LengthUnits units) {
  return LengthWithoutNegativeZero(kept, Kept::kMillimetre, units, kFigure);
}

// "   <label> [mm] =": the label and the unit its figure is in.
std::string Labelled(const char* label, Kept kind, LengthUnits units) {
  return "   " + std::string(label) + UnitLabel(kind, units);
}

// Where a deviation lies: " <distance> <side>".
std::string Place(const DeviationPlace& place, Language language, LengthUnits units) {
  return " " + FormatLength(place.x, Kept::kMillimetre, units, kDistance) + " " +
         std::string(TextTable(place.side, language));
}

// The distance before a target, and the blank after it up to its bar.
std::string Distance(double x, LengthUnits units) {
  std::string text = FormatLength(x, Kept::kMillimetre, units, kDistance);
  // Six columns and a blank in metric, seven columns in inches: both make seven, so the target
  // after it starts in the same place.
  if (units == LengthUnits::kMetric) text += ' ';
  return text;
}

void AppendTitle(std::string& out) {
  out += "                            Brimtal\r\n";
  out += "                       ==================\r\n\r\n";
}

void AppendColumnsHeading(std::string& out, Language language) {
  // "%s" reads up to a NUL, so the table's texts must end in one; the same holds wherever a text's
  // data() is handed on as a plain pointer.
  AppendClassic(out, "   %s\r\n", TextTable(txRepColumns, language).data());
  out += "                             <-    0    ->\r\n";
  out += kCentreLine;
}

// Another shape: its formula, L and h, its parameters in numbers that read back exactly,
// and M; D and RK belong to the circle's crowning device and are left out.
void AppendShapeHeader(std::string& out, const ProtocolValues& v, Language language) {
  const auto text = [language](TextId id) { return TextTable(id, language).data(); };
  const LengthUnits u = v.units;
  AppendTitle(out);
  out += ShapeFormulaLine(v.shape.kind, u);
  out += "\r\n\r\n";
  out += Labelled(text(txRepL), Kept::kMetre, u) + Figure(v.ValL, Kept::kMetre, u) + "\r\n";
  out +=
      Labelled(text(txRepV), Kept::kMillimetre, u) + Figure(v.ValV, Kept::kMillimetre, u) + "\r\n";
  for (const std::string& line : ShapeParameterLines(v.shape, language, u)) {
    out += line;
    out += "\r\n";
  }
  out += Labelled(text(txRepM), Kept::kMillimetre, u) + Figure(v.ValM, Kept::kMillimetre, u) +
         "\r\n\r\n";
  AppendColumnsHeading(out, language);
}

void AppendHeader(std::string& out, const ProtocolValues& v, Language language) {
  // The other shapes have a header of their own, so the lines below are the circle's alone.
  if (v.shape.kind != ShapeKind::kCircle) {
    AppendShapeHeader(out, v, language);
    return;
  }
  const auto text = [language](TextId id) { return TextTable(id, language).data(); };
  const LengthUnits u = v.units;
  AppendTitle(out);
  out += ShapeFormulaLine(ShapeKind::kCircle, u) + "\r\n\r\n";
  const auto line = [&](TextId label, Kept kind, double value) {
    out += Labelled(text(label), kind, u) + Figure(value, kind, u) + "\r\n";
  };
  line(txRepL, Kept::kMetre, v.ValL);
  line(txRepV, Kept::kMillimetre, v.ValV);
  line(txRepR, Kept::kKilometre, v.ValR);
  line(txRepRK, Kept::kKilometre, v.ValRK);
  line(txRepM, Kept::kMillimetre, v.ValM);
  out += "\r\n";
  AppendColumnsHeading(out, language);
}

// A reading in the ten columns of its blank.
void AppendReading(std::string& out, const std::optional<double>& reading, LengthUnits units) {
  // Asks whether there is a reading, not whether it differs from zero: a reading of 0 is printed
  // as a figure.
  if (reading) {
    AppendLength(out, *reading, Kept::kMillimetre, units, kDepth);
  } else {
    out += kBlank;
  }
}

}  // namespace

namespace {
// The circle is evaluated from half its length in millimetres: ValL is in metres, so 6 m gives 6 *
// 500 = 3000. The other shapes are evaluated against their profile. The points must be those of
// the same values.
Evaluation EvaluateAt(const std::vector<MeasuringPoint>& points, const ProtocolValues& v,
                      const Measurements& m) {
  return v.shape.kind == ShapeKind::kCircle
             ? Evaluate(points, m.readings, m.tolerance, v.ValL * 500)
             : Evaluate(points, m.readings, m.tolerance, ShapeProfile(v.shape, v.ValL, v.ValV));
}
}  // namespace

// Works out the points anew and evaluates as FormatProtocol would, so the result can be handed to
// it as evaluated.
Evaluation ProtocolEvaluation(const ProtocolValues& v, const Measurements& m) {
  return EvaluateAt(ProtocolPoints(v), v, m);
}

// The evaluation must come from these same points and measurements, because PlaceOf finds the
// deviation's place among the points. Lines come back without their line ends, which
// FormatProtocol adds.
std::vector<std::string> SummaryLines(const std::vector<MeasuringPoint>& points,
                                      const Measurements& m, const Evaluation& e,
                                      const ProtocolValues& v, Language language,
                                      SummaryForm form) {
  const auto text = [language](TextId id) { return TextTable(id, language).data(); };
  const LengthUnits u = v.units;
  const auto label = [&](TextId id) { return Labelled(text(id), Kept::kMillimetre, u); };
  std::vector<std::string> lines;
  const auto none = [&](TextId id) { lines.push_back(label(id) + "     ---"); };
  if (m.tolerance) {
    lines.push_back(label(txRepTolerance) + Figure(*m.tolerance, Kept::kMillimetre, u));
  } else {
    none(txRepTolerance);
  }
  // Without a worst deviation this line is left out altogether, while a missing tolerance or fit
  // keeps its line with dashes.
  if (e.worst) {
    lines.push_back(label(txRepLargestDeviation) + SignedFigure(e.worst->deviation, u) +
                    Place(PlaceOf(*e.worst, points), language, u));
  }
  // A share is a pure number, and its line stops there; a crown goes beside h.
  const ShapeKind kind = v.shape.kind;
  // A shape that reports a share gets this single line from the fit; h, the taper and the residual
  // are written only for the others.
  if (e.fit && ReportsShare(kind)) {
    lines.push_back(FormatClassic("   %s  [-] =", text(AchievedLabel(kind))) +
                    FormatWithoutNegativeZero("%8.3lf", AchievedFigure(*e.fit, kind)));
  } else if (e.fit) {
    lines.push_back(label(AchievedLabel(kind)) + SignedFigure(AchievedFigure(*e.fit, kind), u) +
                    "   (h =" + Figure(v.ValV, Kept::kMillimetre, u) + ")");
    lines.push_back(label(txRepTaper) + SignedFigure(e.fit->taper, u));
    lines.push_back(label(txRepFitResidual) + Figure(e.fit->largestResidual, Kept::kMillimetre, u));
  } else {
    none(AchievedLabel(kind));
  }
  const TextId verdict = VerdictText(e.verdict);
  std::string last = FormatClassic("   %s      : %s", text(txRepVerdict), text(verdict));
  // The place is repeated beside the verdict only when the roll is out of tolerance.
  if (e.verdict == Verdict::kOut && e.worst) last += Place(PlaceOf(*e.worst, points), language, u);
  lines.push_back(last);
  // The next pass is worked out from the fit, so without one it is left out even when the form
  // asks for it.
  if (e.fit && form == SummaryForm::kWithNextPass) {
    for (std::string& line :
         NextPassLines(NextPassItems(*e.fit, kind, v.ValV, v.ValL, language, u), u)) {
      lines.push_back(std::move(line));
    }
  }
  return lines;
}

std::vector<std::string> RollLines(const GrindRoll& roll, Language language, LengthUnits units) {
  const auto text = [language](TextId id) { return TextTable(id, language).data(); };
  // A control character in a name would break the line or the layout, so it becomes a question
  // mark: a name with a line feed in it stays on one line. The cast keeps bytes from 0x80 up, the
  // accented letters, from counting as negative and being replaced.
  const auto oneLine = [](std::string name) {
    for (char& c : name) {
      if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F') c = '?';
    }
    return name;
  };
  const auto named = [&](TextId label, const std::string& name) {
    return FormatClassic("   %s      : ", text(label)) + oneLine(name);
  };
  const auto millimetres = [&](TextId label, std::optional<double> value) {
    return Labelled(text(label), Kept::kMillimetre, units) +
           (value ? Figure(*value, Kept::kMillimetre, units) : std::string("     ---"));
  };
  // Needs both diameters. It comes out negative when the second is the larger, hence SignedFigure:
  // 500.000 before and 499.900 after give 0.100.
  std::optional<double> removed;
  if (roll.diameterBefore && roll.diameterAfter) {
    removed = *roll.diameterBefore - *roll.diameterAfter;
  }
  std::vector<std::string> lines = {
      named(txRepRollId, roll.rollId),
      millimetres(txRepDiameterBefore, roll.diameterBefore),
      millimetres(txRepDiameterAfter, roll.diameterAfter),
      Labelled(text(txRepStockRemoved), Kept::kMillimetre, units) +
          (removed ? SignedFigure(*removed, units) : std::string("     ---")),
      named(txRepGrinder, roll.grinder),
      named(txRepOperator, roll.operatorName)};
  return lines;
}

// The circle's points come from ValR and do not look at ValV, while a profile's are built from
// ValV. A change to only one of the two therefore moves the targets of only some shapes.
std::vector<MeasuringPoint> ProtocolPoints(const ProtocolValues& v) {
  if (v.shape.kind == ShapeKind::kCircle) return MeasuringPoints(v.ValL, v.ValR, v.ValM);
  return MeasuringPoints(ShapeProfile(v.shape, v.ValL, v.ValV), v.ValL, v.ValM);
}

std::string ShapeFormulaLine(ShapeKind kind, LengthUnits units) {
  if (units != LengthUnits::kMetric) {
    // The circle's holds in any one unit; D and RK are written in their own below it. A
    // profile's parameters are in the protocol's units, and so is its formula.
    if (kind == ShapeKind::kCircle) return "                       h =(L/2)^2 / D";
    return InUnits(ShapeFormulaLine(kind), units);
  }
  switch (kind) {
    case ShapeKind::kCircle:
      return "                     h[mm] =(L[m]/2)^2 / D[km]";
    case ShapeKind::kCosine:
      return "        h(x)[mm] =h*(1-cos(T*x/H))/(1-cos(T)), H =L/2";
    case ShapeKind::kPolynomial:
      return "    h(x)[mm] =-(a1*x + a2*x^2 + a3*x^3 + a4*x^4 + a5*x^5), x[mm]";
    case ShapeKind::kPointTable:
      return "                h(x)[mm] =spline(x[mm], h[mm])";
  }
  // Reached only by a value that is none of the four kinds; the formula is then empty.
  return {};
}

// The circle has no lines here, as its figures stand in the header. The others give their
// parameters in the order the formula names them, or a table's points in the order they are
// stored.
std::vector<std::string> ShapeParameterLines(const CrownShape& shape, Language language,
                                             LengthUnits units) {
  const auto text = [language](TextId id) { return TextTable(id, language).data(); };
  std::vector<std::string> lines;
  switch (shape.kind) {
    case ShapeKind::kCircle:
      break;
    case ShapeKind::kCosine:
      // The degree sign is a single Windows-1250 byte, as the line is not UTF-8. The escape ends
      // at the bracket, which is no hexadecimal digit.
      lines.push_back(FormatClassic("   %s  [\xB0] =%s", text(txRepAngle),
                                    ShortestNumber(shape.angle).c_str()));
      break;
    case ShapeKind::kPolynomial:
      for (std::size_t i = 0; i < shape.coefficients.size(); ++i) {
        // Coefficients are stored from 0 and named from 1: the one at index 0 is written as a1.
        // CoefficientFigure takes the stored index, not the name's number.
        lines.push_back(FormatClassic(
            "   %s  a%zu =%s", text(txRepCoefficient), i + 1,
            ShapeFigureText(shape.coefficients[i], CoefficientFigure(i), units).c_str()));
      }
      break;
    case ShapeKind::kPointTable:
      // The number of points comes first, then one row for each, in two columns of 24.
      lines.push_back(FormatClassic("   %s %s =%4zu", text(txRepTable),
                                    InUnits("[mm]", units).c_str(), shape.table.size()));
      for (const TablePoint& p : shape.table) {
        lines.push_back(FormatClassic("   %24s %24s",
                                      ShapeFigureText(p.x, kTableLength, units).c_str(),
                                      ShapeFigureText(p.depth, kTableLength, units).c_str()));
      }
      break;
  }
  return lines;
}

// Only for a symmetric shape: one depth stands for both sides. FormatProtocol writes the row
// itself where the sides differ.
std::string TargetRow(const MeasuringPoint& point, LengthUnits units) {
  return Distance(point.x, units) +
         LengthWithoutNegativeZero(point.depth, Kept::kMillimetre, units, kDepth) +
         "                  |";
}

// A NaN fails either comparison and is refused with the values that are too small. FormatProtocol
// does not ask this itself.
bool ProtocolPreconditionHolds(double valR, double valM) {
  return valR >= 0.001 && valM >= 1;
}

namespace {
// Counts the calls of FormatProtocol from any thread. Relaxed order is enough, since the number
// stands for itself and no other data is read on the strength of it.
std::atomic<std::uint64_t> protocolsFormatted{0};
}  // namespace

std::uint64_t ProtocolsFormatted() {
  return protocolsFormatted.load(std::memory_order_relaxed);
}

std::string FormatProtocol(const ProtocolValues& v, Language language,
                           const Measurements& measurements, const GrindRoll& roll,
                           const Evaluation* evaluated, SummaryForm form) {
  protocolsFormatted.fetch_add(1, std::memory_order_relaxed);
  std::string out;
  // Takes 46,200 bytes at the start, so that appending row after row seldom has to move the text;
  // a longer one still grows as usual.
  out.reserve(900 + 150 * 302);
  AppendHeader(out, v, language);
  const std::vector<MeasuringPoint> points = ProtocolPoints(v);
  // An uneven shape needs a target for each side, so its rows print LeftDepth() on the left and
  // depth on the right.
  const bool bothSides = !IsSymmetric(v.shape);
  const LengthUnits u = v.units;
  for (std::size_t i = 0; i < points.size(); ++i) {
    // There may be fewer readings than points: those past the end count as not taken and get
    // blanks, so an unmeasured roll prints as a form to fill in.
    const PointReadings taken =
        i < measurements.readings.size() ? measurements.readings[i] : PointReadings{};
    if (bothSides) {
      // Each side's target stands above its reading's blank, the bar in the centre line.
      out += Distance(points[i].x, u);
      out += "               ";
      out += LengthWithoutNegativeZero(points[i].LeftDepth(), Kept::kMillimetre, u, kDepth);
      out += "   |   ";
      out += LengthWithoutNegativeZero(points[i].depth, Kept::kMillimetre, u, kDepth);
      out += "\r\n";
    } else {
      out += TargetRow(points[i], u);
      out += "\r\n";
    }
    out += "                      ";
    AppendReading(out, taken.left, u);
    out += "   |   ";
    AppendReading(out, taken.right, u);
    out += "\r\n";
    out += kCentreLine;
  }
  // Without a single reading the protocol ends with the table, and the roll's lines are left out
  // too, even when its number is known.
  if (measurements.AnyReading()) {
    out += "\r\n";
    std::optional<Evaluation> own;
    // The evaluation is made here only if the caller gave none. It is kept in own, declared
    // outside this condition, because evaluated points to it until the summary is written.
    if (!evaluated) evaluated = &own.emplace(EvaluateAt(points, v, measurements));
    for (const std::string& line :
         SummaryLines(points, measurements, *evaluated, v, language, form)) {
      out += line;
      out += "\r\n";
    }
    // The roll's number decides for the whole block: without it, diameters and names are not
    // printed either.
    if (!roll.rollId.empty()) {
      out += "\r\n";
      for (const std::string& line : RollLines(roll, language, u)) {
        out += line;
        out += "\r\n";
      }
    }
  }
  return out;
}

}  // namespace brimtal
