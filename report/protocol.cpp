#include "protocol.h"

#include <algorithm>
#include <atomic>

#include "geometry/measuring_points.h"
#include "geometry/shape_text.h"
#include "platform/classic_locale.h"
#include "texts/text_table.h"
#include "words/grind_words.h"
#include "words/next_pass_words.h"
#include "words/signed_zero.h"

namespace brimtal {
namespace {

constexpr char kCentreLine[] = "                                   |\r\n";
constexpr char kBlank[] = "__________";

void AppendTitle(std::string& out) {
  out += "                            Brimtal\r\n";
  out += "                       ==================\r\n\r\n";
}

void AppendColumnsHeading(std::string& out, Language language) {
  AppendClassic(out, "   %s\r\n", TextTable(txRepColumns, language).data());
  out += "                             <-    0    ->\r\n";
  out += kCentreLine;
}

// Another shape: its formula, L and h, its parameters in numbers that read back exactly,
// and M; D and RK belong to the circle's crowning device and are left out.
void AppendShapeHeader(std::string& out, const ProtocolValues& v, Language language) {
  const auto text = [language](TextId id) { return TextTable(id, language).data(); };
  AppendTitle(out);
  out += ShapeFormulaLine(v.shape.kind);
  out += "\r\n\r\n";
  AppendClassic(out, "   %s  [m] =%8.3lf\r\n", text(txRepL), v.ValL);
  AppendClassic(out, "   %s [mm] =%8.3lf\r\n", text(txRepV), v.ValV);
  for (const std::string& line : ShapeParameterLines(v.shape, language)) {
    out += line;
    out += "\r\n";
  }
  AppendClassic(out, "   %s [mm] =%8.3lf\r\n\r\n", text(txRepM), v.ValM);
  AppendColumnsHeading(out, language);
}

void AppendHeader(std::string& out, const ProtocolValues& v, Language language) {
  if (v.shape.kind != ShapeKind::kCircle) {
    AppendShapeHeader(out, v, language);
    return;
  }
  const auto text = [language](TextId id) { return TextTable(id, language).data(); };
  AppendTitle(out);
  out += "                     h[mm] =(L[m]/2)^2 / D[km]\r\n\r\n";
  AppendClassic(out, "   %s  [m] =%8.3lf\r\n", text(txRepL), v.ValL);
  AppendClassic(out, "   %s [mm] =%8.3lf\r\n", text(txRepV), v.ValV);
  AppendClassic(out, "   %s [km] =%8.3lf\r\n", text(txRepR), v.ValR);
  AppendClassic(out, "   %s [km] =%8.3lf\r\n", text(txRepRK), v.ValRK);
  AppendClassic(out, "   %s [mm] =%8.3lf\r\n\r\n", text(txRepM), v.ValM);
  AppendColumnsHeading(out, language);
}

// A reading in the ten columns of its blank.
void AppendReading(std::string& out, const std::optional<double>& reading) {
  if (reading) {
    AppendClassic(out, "%10.3lf", *reading);
  } else {
    out += kBlank;
  }
}

}  // namespace

namespace {
Evaluation EvaluateAt(const std::vector<MeasuringPoint>& points, const ProtocolValues& v,
                      const Measurements& m) {
  return v.shape.kind == ShapeKind::kCircle
             ? Evaluate(points, m.readings, m.tolerance, v.ValL * 500)
             : Evaluate(points, m.readings, m.tolerance, ShapeProfile(v.shape, v.ValL, v.ValV));
}
}  // namespace

Evaluation ProtocolEvaluation(const ProtocolValues& v, const Measurements& m) {
  return EvaluateAt(ProtocolPoints(v), v, m);
}

std::vector<std::string> SummaryLines(const std::vector<MeasuringPoint>& points,
                                      const Measurements& m, const Evaluation& e,
                                      const ProtocolValues& v, Language language,
                                      SummaryForm form) {
  const auto text = [language](TextId id) { return TextTable(id, language).data(); };
  std::vector<std::string> lines;
  const auto none = [&](TextId label) {
    lines.push_back(FormatClassic("   %s [mm] =     ---", text(label)));
  };
  if (m.tolerance) {
    lines.push_back(FormatClassic("   %s [mm] =%8.3lf", text(txRepTolerance), *m.tolerance));
  } else {
    none(txRepTolerance);
  }
  if (e.worst) {
    const DeviationPlace place = PlaceOf(*e.worst, points);
    lines.push_back(FormatClassic("   %s [mm] =", text(txRepLargestDeviation)) +
                    FormatWithoutNegativeZero("%8.3lf", e.worst->deviation) +
                    FormatClassic(" %6.0lf %s", place.x, text(place.side)));
  }
  // A share is a pure number, and its line stops there; a crown goes beside h.
  const ShapeKind kind = v.shape.kind;
  if (e.fit && ReportsShare(kind)) {
    lines.push_back(FormatClassic("   %s  [-] =", text(AchievedLabel(kind))) +
                    FormatWithoutNegativeZero("%8.3lf", AchievedFigure(*e.fit, kind)));
  } else if (e.fit) {
    lines.push_back(FormatClassic("   %s [mm] =", text(AchievedLabel(kind))) +
                    FormatWithoutNegativeZero("%8.3lf", AchievedFigure(*e.fit, kind)) +
                    FormatClassic("   (h =%8.3lf)", v.ValV));
    lines.push_back(FormatClassic("   %s [mm] =", text(txRepTaper)) +
                    FormatWithoutNegativeZero("%8.3lf", e.fit->taper));
    lines.push_back(
        FormatClassic("   %s [mm] =%8.3lf", text(txRepFitResidual), e.fit->largestResidual));
  } else {
    none(AchievedLabel(kind));
  }
  const TextId verdict = VerdictText(e.verdict);
  std::string last = FormatClassic("   %s      : %s", text(txRepVerdict), text(verdict));
  if (e.verdict == Verdict::kOut && e.worst) {
    const DeviationPlace place = PlaceOf(*e.worst, points);
    AppendClassic(last, " %6.0lf %s", place.x, text(place.side));
  }
  lines.push_back(last);
  if (e.fit && form == SummaryForm::kWithNextPass) {
    for (std::string& line : NextPassLines(NextPassItems(*e.fit, kind, v.ValV, v.ValL, language))) {
      lines.push_back(std::move(line));
    }
  }
  return lines;
}

std::vector<std::string> RollLines(const GrindRoll& roll, Language language) {
  const auto text = [language](TextId id) { return TextTable(id, language).data(); };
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
    return value ? FormatClassic("   %s [mm] =%8.3lf", text(label), *value)
                 : FormatClassic("   %s [mm] =     ---", text(label));
  };
  std::optional<double> removed;
  if (roll.diameterBefore && roll.diameterAfter) {
    removed = *roll.diameterBefore - *roll.diameterAfter;
  }
  std::vector<std::string> lines = {
      named(txRepRollId, roll.rollId),
      millimetres(txRepDiameterBefore, roll.diameterBefore),
      millimetres(txRepDiameterAfter, roll.diameterAfter),
      FormatClassic("   %s [mm] =", text(txRepStockRemoved)) +
          (removed ? FormatWithoutNegativeZero("%8.3lf", *removed) : std::string("     ---")),
      named(txRepGrinder, roll.grinder),
      named(txRepOperator, roll.operatorName)};
  return lines;
}

std::vector<MeasuringPoint> ProtocolPoints(const ProtocolValues& v) {
  if (v.shape.kind == ShapeKind::kCircle) return MeasuringPoints(v.ValL, v.ValR, v.ValM);
  return MeasuringPoints(ShapeProfile(v.shape, v.ValL, v.ValV), v.ValL, v.ValM);
}

std::string ShapeFormulaLine(ShapeKind kind) {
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
  return {};
}

std::vector<std::string> ShapeParameterLines(const CrownShape& shape, Language language) {
  const auto text = [language](TextId id) { return TextTable(id, language).data(); };
  std::vector<std::string> lines;
  switch (shape.kind) {
    case ShapeKind::kCircle:
      break;
    case ShapeKind::kCosine:
      lines.push_back(FormatClassic("   %s  [\xB0] =%s", text(txRepAngle),
                                    ShortestNumber(shape.angle).c_str()));
      break;
    case ShapeKind::kPolynomial:
      for (std::size_t i = 0; i < shape.coefficients.size(); ++i) {
        lines.push_back(FormatClassic("   %s  a%zu =%s", text(txRepCoefficient), i + 1,
                                      ShortestNumber(shape.coefficients[i]).c_str()));
      }
      break;
    case ShapeKind::kPointTable:
      lines.push_back(FormatClassic("   %s [mm] =%4zu", text(txRepTable), shape.table.size()));
      for (const TablePoint& p : shape.table) {
        lines.push_back(FormatClassic("   %24s %24s", ShortestNumber(p.x).c_str(),
                                      ShortestNumber(p.depth).c_str()));
      }
      break;
  }
  return lines;
}

bool ProtocolPreconditionHolds(double valR, double valM) {
  return valR >= 0.001 && valM >= 1;
}

namespace {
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
  out.reserve(900 + 150 * 302);
  AppendHeader(out, v, language);
  const std::vector<MeasuringPoint> points = ProtocolPoints(v);
  const bool bothSides = !IsSymmetric(v.shape);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const PointReadings taken =
        i < measurements.readings.size() ? measurements.readings[i] : PointReadings{};
    if (bothSides) {
      // Each side's target stands above its reading's blank, the bar in the centre line.
      AppendClassic(out, "%6.0lf                ", points[i].x);
      out += FormatWithoutNegativeZero("%10.3lf", points[i].LeftDepth());
      out += "   |   ";
      out += FormatWithoutNegativeZero("%10.3lf", points[i].depth);
      out += "\r\n";
    } else {
      AppendClassic(out, "%6.0lf ", points[i].x);
      out += FormatWithoutNegativeZero("%10.3lf", points[i].depth);
      out += "                  |\r\n";
    }
    out += "                      ";
    AppendReading(out, taken.left);
    out += "   |   ";
    AppendReading(out, taken.right);
    out += "\r\n";
    out += kCentreLine;
  }
  if (measurements.AnyReading()) {
    out += "\r\n";
    std::optional<Evaluation> own;
    if (!evaluated) evaluated = &own.emplace(EvaluateAt(points, v, measurements));
    for (const std::string& line :
         SummaryLines(points, measurements, *evaluated, v, language, form)) {
      out += line;
      out += "\r\n";
    }
    if (!roll.rollId.empty()) {
      out += "\r\n";
      for (const std::string& line : RollLines(roll, language)) {
        out += line;
        out += "\r\n";
      }
    }
  }
  return out;
}

}  // namespace brimtal
