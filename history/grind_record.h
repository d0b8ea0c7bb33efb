#pragma once
// One grind of one roll as the history keeps it: what was set, what was measured and what
// the measurement said, with the protocol that was written. A grind is recorded once and
// never changed afterwards.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "geometry/readings.h"

namespace brimtal {

struct GrindReading {
  double x = 0.0;  // distance from the middle, mm, unsigned: side says which half
  Side side = Side::kLeft;
  double value = 0.0;  // mm
  bool operator==(const GrindReading&) const = default;
};

struct GrindDeviation {
  double deviation = 0.0;  // reading - target, mm
  double x = 0.0;          // mm
  Side side = Side::kLeft;
  bool operator==(const GrindDeviation&) const = default;
};

struct GrindRecord {
  std::string uuid;       // NewUuid(), made when the grind is recorded
  std::int64_t time = 0;  // NowUtcSeconds()
  std::string rollId;     // IsValidRollId()
  std::string grinder;    // UTF-8, as every text here
  std::string operatorName;
  std::uint32_t language = 0;

  double L = 0.0;                        // cylinder length, m
  double S = 0.0;                        // wheel width, mm
  double h = 0.0;                        // crown rise, mm
  double M = 0.0;                        // measuring-point spacing, mm
  double D = 0.0;                        // crown circle diameter, km
  double VK = 0.0;                       // least wheel rise, mm
  double RK = 0.0;                       // largest dressing diameter, km
  std::optional<double> tolerance;       // mm
  std::optional<double> diameterBefore;  // mm
  std::optional<double> diameterAfter;   // mm

  // Kept so that another crown shape needs no new column: "circle", no parameters.
  std::string shape = "circle";
  std::string shapeParameters;

  std::vector<GrindReading> readings;

  std::optional<GrindDeviation> largestDeviation;
  std::optional<double> achievedCrown;    // mm
  std::optional<double> taper;            // mm
  std::optional<double> largestResidual;  // mm
  Verdict verdict = Verdict::kNone;

  std::string protocolPath;   // UTF-8
  std::string protocolBytes;  // the file as written, any bytes

  // The shop's numbers for quality software (digits) as they were set when the grind was
  // recorded; nothing for a grind recorded before they were kept, or where none was set.
  std::optional<std::string> operatorNumber;
  std::optional<std::string> grinderNumber;

  bool operator==(const GrindRecord&) const = default;
};

// The verdict as it is stored: the numbers are in every history database, so they stay.
inline constexpr int VerdictCode(Verdict verdict) {
  return static_cast<int>(verdict);
}
static_assert(VerdictCode(Verdict::kNone) == 0 && VerdictCode(Verdict::kIncomplete) == 1 &&
              VerdictCode(Verdict::kWithin) == 2 && VerdictCode(Verdict::kOut) == 3);
// Nothing for a code this program does not know.
std::optional<Verdict> VerdictFromCode(std::int64_t code);

}  // namespace brimtal
