#include "protocol.h"

#include "geometry/measuring_points.h"
#include "platform/classic_locale.h"
#include "texts/text_table.h"

namespace brimtal {
namespace {

constexpr char kCentreLine[] = "                                   |\r\n";
constexpr char kMeasuredLines[] = "                      __________   |   __________\r\n";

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

}  // namespace

bool ProtocolPreconditionHolds(double valR, double valM) {
  return valR >= 0.001 && valM >= 1;
}

std::string FormatProtocol(const ProtocolValues& v, std::uint32_t language) {
  std::string out;
  out.reserve(700 + 150 * 302);
  AppendHeader(out, v, language);
  for (const MeasuringPoint& point : MeasuringPoints(v.ValL, v.ValR, v.ValM)) {
    AppendClassic(out, "%6.0lf %10.3lf                  |\r\n", point.x, point.depth);
    out += kMeasuredLines;
    out += kCentreLine;
  }
  return out;
}

}  // namespace brimtal
