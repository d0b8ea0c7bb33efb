#include "protocol.h"

#include <algorithm>

#include "geometry/measuring_points.h"
#include "platform/classic_locale.h"
#include "signed_zero.h"
#include "texts/text_table.h"

namespace brimtal {
namespace {

constexpr char kCentreLine[] = "                                   |\r\n";
constexpr char kBlank[] = "__________";

void AppendHeader(std::string& out, const ProtocolValues& v, std::uint32_t language) {
  const auto text = [language](TextId id) { return TextTable(id, language).data(); };
  out += "                            Brimtal\r\n";
  out += "                       ==================\r\n\r\n";
  out += "                     h[mm] =(L[m]/2)^2 / D[km]\r\n\r\n";
  AppendClassic(out, "   %s  [m] =%8.3lf\r\n", text(txRepL), v.ValL);
  AppendClassic(out, "   %s [mm] =%8.3lf\r\n", text(txRepV), v.ValV);
  AppendClassic(out, "   %s [km] =%8.3lf\r\n", text(txRepR), v.ValR);
  AppendClassic(out, "   %s [km] =%8.3lf\r\n", text(txRepRK), v.ValRK);
  AppendClassic(out, "   %s [mm] =%8.3lf\r\n\r\n", text(txRepM), v.ValM);
  AppendClassic(out, "   %s\r\n", text(txRepColumns));
  out += "                             <-    0    ->\r\n";
  out += kCentreLine;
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

std::vector<std::string> SummaryLines(const std::vector<MeasuringPoint>& points,
                                      const Measurements& m, const ProtocolValues& v,
                                      std::uint32_t language) {
  const auto text = [language](TextId id) { return TextTable(id, language).data(); };
  const Evaluation e = Evaluate(points, m.readings, m.tolerance, v.ValL * 500);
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
    lines.push_back(FormatClassic("   %s [mm] =%8.3lf %6.0lf %s", text(txRepLargestDeviation),
                                  e.worst->deviation, points[e.worst->point].x,
                                  text(e.worst->side == Side::kLeft ? txLeft : txRight)));
  }
  if (e.fit) {
    lines.push_back(
        FormatClassic("   %s [mm] =%8.3lf   (h =%8.3lf)", text(txRepCrown), e.fit->crown, v.ValV));
    lines.push_back(FormatClassic("   %s [mm] =", text(txRepTaper)) +
                    FormatWithoutNegativeZero("%8.3lf", e.fit->taper));
    lines.push_back(
        FormatClassic("   %s [mm] =%8.3lf", text(txRepFitResidual), e.fit->largestResidual));
  } else {
    none(txRepCrown);
  }
  const TextId verdict = VerdictText(e.verdict);
  std::string last = FormatClassic("   %s      : %s", text(txRepVerdict), text(verdict));
  if (e.verdict == Verdict::kOut && e.worst) {
    AppendClassic(last, " %6.0lf %s", points[e.worst->point].x,
                  text(e.worst->side == Side::kLeft ? txLeft : txRight));
  }
  lines.push_back(last);
  return lines;
}

TextId VerdictText(Verdict verdict) {
  switch (verdict) {
    case Verdict::kOut:
      return txVerdictOut;
    case Verdict::kWithin:
      return txVerdictWithin;
    case Verdict::kIncomplete:
      return txVerdictIncomplete;
    case Verdict::kNone:
      break;
  }
  return txVerdictNone;
}

bool Measurements::AnyReading() const {
  return std::any_of(readings.begin(), readings.end(),
                     [](const PointReadings& r) { return r.left || r.right; });
}

bool ProtocolPreconditionHolds(double valR, double valM) {
  return valR >= 0.001 && valM >= 1;
}

std::string FormatProtocol(const ProtocolValues& v, std::uint32_t language,
                           const Measurements& measurements) {
  std::string out;
  out.reserve(900 + 150 * 302);
  AppendHeader(out, v, language);
  const std::vector<MeasuringPoint> points = MeasuringPoints(v.ValL, v.ValR, v.ValM);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const PointReadings taken =
        i < measurements.readings.size() ? measurements.readings[i] : PointReadings{};
    AppendClassic(out, "%6.0lf %10.3lf                  |\r\n", points[i].x, points[i].depth);
    out += "                      ";
    AppendReading(out, taken.left);
    out += "   |   ";
    AppendReading(out, taken.right);
    out += "\r\n";
    out += kCentreLine;
  }
  if (measurements.AnyReading()) {
    out += "\r\n";
    for (const std::string& line : SummaryLines(points, measurements, v, language)) {
      out += line;
      out += "\r\n";
    }
  }
  return out;
}

}  // namespace brimtal
