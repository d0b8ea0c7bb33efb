#pragma once
// The measuring protocol: a fixed header and a table of target depths, Windows-1250 text
// with CR LF line ends. With readings, it is the record of the measurement: each reading
// on its row, then the tolerance, the largest deviation, the achieved crown and the verdict.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "geometry/crown_shape.h"
#include "geometry/length_units.h"
#include "geometry/measurements.h"
#include "geometry/measuring_points.h"
#include "geometry/readings.h"
#include "texts/text_table.h"

namespace brimtal {

struct ProtocolValues {
  double ValL = 0.0;   // m
  double ValV = 0.0;   // mm
  double ValR = 0.0;   // km
  double ValRK = 0.0;  // km
  double ValM = 0.0;   // mm, the table's step
  // The circle writes what the protocol always held; another shape writes its own formula
  // and parameters instead of D and RK, and a target on each side where it is asymmetric.
  CrownShape shape{};
  // What its lengths are printed in; they are given above in metric units whatever it is.
  LengthUnits units = LengthUnits::kMetric;
};

// The measuring points a protocol's table holds: for the circle those of its D.
std::vector<MeasuringPoint> ProtocolPoints(const ProtocolValues& values);

// The roll a recorded grind was made on and who made it, named after the summary so that a
// page can be tied to its roll. Without a roll ID, or without readings, nothing is added.
struct GrindRoll {
  std::string rollId;                                   // as the roll ID field holds it
  std::optional<double> diameterBefore, diameterAfter;  // mm
  std::string grinder, operatorName;                    // Windows-1250
  bool operator==(const GrindRoll&) const = default;
};

// Its lines (without their line ends), the stock removed among them; Windows-1250. A
// control character in a name is written as '?', so that each stays one line.
std::vector<std::string> RollLines(const GrindRoll& roll, Language language,
                                   LengthUnits units = LengthUnits::kMetric);

// The header's formula line (without its line end), and the lines that carry a shape's
// parameters: in millimetres numbers in the shortest form that reads back to the same
// value, in inches at 12 significant digits (geometry/shape_units.h).
std::string ShapeFormulaLine(ShapeKind kind, LengthUnits units = LengthUnits::kMetric);
// A symmetric table's row of a point's distance and target (without its line end).
std::string TargetRow(const MeasuringPoint& point, LengthUnits units);
std::vector<std::string> ShapeParameterLines(const CrownShape& shape, Language language,
                                             LengthUnits units = LengthUnits::kMetric);

// A protocol is written only for a crown circle of at least 1 m and a step of at least 1 mm.
bool ProtocolPreconditionHolds(double valR, double valM);

// Protocols written before the next pass was said end their summary at the verdict; they
// still reopen and are written back as they were.
enum class SummaryForm { kWithNextPass, kBeforeNextPass };

// The lines after the table (without their line ends): the tolerance, the largest
// deviation, the achieved crown and taper, the verdict and, with a fit, the next pass.
// Windows-1250. The evaluation is that of the measurements at these points.
std::vector<std::string> SummaryLines(const std::vector<MeasuringPoint>& points,
                                      const Measurements& measurements, const Evaluation& evaluated,
                                      const ProtocolValues& values, Language language,
                                      SummaryForm form = SummaryForm::kWithNextPass);

// The measurements evaluated as the protocol judges them: at its points, against its shape.
Evaluation ProtocolEvaluation(const ProtocolValues& values, const Measurements& measurements);

// The whole file, as its bytes. Without any reading it is the blank protocol to fill in
// by hand. A grind of a named roll ends in the roll's lines. A caller that has evaluated
// the measurements at the protocol's points hands that in, so they are not evaluated again.
std::string FormatProtocol(const ProtocolValues& values, Language language,
                           const Measurements& measurements = {}, const GrindRoll& roll = {},
                           const Evaluation* evaluated = nullptr,
                           SummaryForm form = SummaryForm::kWithNextPass);
// How many protocols this process has formatted: one Calculate formats its protocol once,
// and a test holds it to that.
std::uint64_t ProtocolsFormatted();

}  // namespace brimtal
