#pragma once
// The compensation table for the grinder's control: the smoothed residual, times the gain,
// lifted so that it only ever takes material off, held to the clamp and resampled onto the
// control's equidistant stations in its unit and resolution. The control adds the table to
// its programmed profile as extra depth of cut.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "geometry/measuring_points.h"
#include "geometry/readings.h"
#include "residual_profile.h"
#include "smoothing.h"

namespace brimtal {

struct CorrectionSettings {
  double gain = 1.0;       // the share of the residual fed back, 0 to 2
  double clampMm = 0.050;  // the largest correction allowed, mm on the radius, above 0 to 1
};

inline constexpr double kLargestGain = 2.0;
inline constexpr double kLargestClamp = 1.0;  // mm

enum class CorrectionRefusal {
  kNone,
  kResidual,       // the readings gave no residual: see residualRefusal
  kBadWheelWidth,  // S is not a finite number above 0
  kBadGain,        // not within 0 to 2
  kBadClamp,       // not above 0 and at most 1 mm
};

// The correction along the roll, before any control's table is made of it.
struct Correction {
  CorrectionRefusal refusal = CorrectionRefusal::kNone;
  ResidualRefusal residualRefusal = ResidualRefusal::kNone;
  SmoothingFilter filter;
  CorrectionSettings settings;
  double halfLength = 0.0;  // H, mm
  GridProfile profile;      // mm on the radius, within [0, clamp]; empty when refused
  // The uniform depth the lift adds, mm on the radius: minus the smallest value of gain x
  // smoothed residual. Negative when that lies wholly above 0, and the lift saves stock.
  double extraStock = 0.0;
  bool ok() const { return refusal == CorrectionRefusal::kNone; }
};

// halfLength: H = L*500 mm; wheelWidth: S mm.
Correction MakeCorrection(const std::vector<MeasuringPoint>& points,
                          const std::vector<PointReadings>& readings, double halfLength,
                          double wheelWidth, const CorrectionSettings& settings);

// A control in an inch shop takes its table in inches (exactly 25.4 mm).
enum class TableUnit { kMillimetre, kMicrometre, kInch };
enum class TableOrigin { kMiddle, kLeftEnd };  // z from -H to +H, or from 0 at -H to 2H
enum class TableMeasure { kRadius, kDiameter };

// A step of digits x 10^-decimals in the table's unit: 0.0005 is {5, 4}. Being decimal, a
// value in steps is written exactly.
struct DecimalStep {
  std::int64_t digits = 1;
  int decimals = 3;
  double value() const;
  bool operator==(const DecimalStep&) const = default;
};

inline constexpr int kMostDecimals = 9;
inline constexpr std::int64_t kLargestStepDigits = 1000000000;

// The step itself when its digits are 1 to 10^9 and its decimals 0 to 9; else the default
// 0.001, as every value of a layout's is taken, rather than a division by no step.
DecimalStep UsableStep(DecimalStep step);
inline constexpr std::size_t kFewestStations = 2;
inline constexpr std::size_t kMostStations = 10000;

struct TableLayout {
  TableUnit unit = TableUnit::kMillimetre;
  DecimalStep resolution;
  TableOrigin origin = TableOrigin::kMiddle;
  TableMeasure measure = TableMeasure::kRadius;
  std::size_t pointLimit = 200;  // the most stations the control takes, 2 to 10000
  bool operator==(const TableLayout&) const = default;
};

// The number of resolution steps nearest value, halves away from 0.
std::int64_t RoundedToSteps(double value, DecimalStep resolution);

// The clamp in steps of the layout's unit and measure: the largest whole number of steps
// not above it (a clamp within a millionth of a step below a multiple is that multiple).
std::int64_t ClampSteps(double clampMm, const TableLayout& layout);

// mm on the radius in the layout's unit and measure.
double InLayoutUnit(double mmOnRadius, const TableLayout& layout);

struct CorrectionTable {
  TableLayout layout;
  double halfLength = 0.0;          // H, mm
  std::vector<double> z;            // mm from the layout's origin, equidistant
  std::vector<std::int64_t> steps;  // the correction at each z, in resolution steps
  double extraStock = 0.0;          // as Correction's, mm on the radius

  std::size_t size() const { return z.size(); }
  double step() const;                // mm between stations; 0 when fewer than 2
  double Value(std::size_t i) const;  // in the layout's unit and measure
};

// The correction at count stations from end to end (held to 2 and to the layout's point
// limit), rounded to the layout's resolution and never above the clamp. Empty when the
// correction was refused.
CorrectionTable TabulateCorrection(const Correction& correction, const TableLayout& layout,
                                   std::size_t count);

}  // namespace brimtal
