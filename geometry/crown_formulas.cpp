/*
 * Each formula widens its first operand to long double, so the whole expression runs in 80 bits
 * and the cast at the return rounds it once.
 */
#include "crown_formulas.h"

namespace brimtal {
namespace {

using Extended = long double;

}  // namespace

double CrownDiameter(double valL, double valV) {
  return static_cast<double>(Extended{valL} * valL / (4.0L * valV));
}

// The factor is the double 0.001, not 0.001L; adding the suffix could change the rounded result.
double WheelWidthMetres(double valS) {
  return static_cast<double>(Extended{valS} * 0.001);
}

double LeastWheelRise(double wheelWidthMetres, double valV, double valL) {
  return static_cast<double>(Extended{wheelWidthMetres} * valV / valL);
}

double LargestDressingDiameter(double wheelWidthMetres, double valVK) {
  return static_cast<double>(Extended{wheelWidthMetres} * wheelWidthMetres / (4.0L * valVK));
}

double SpacingMaximum(double valL) {
  return static_cast<double>(Extended{valL} * 500);
}

bool SpacingBeyondHalfLength(double valM, double valL) {
  return Extended{valM} > Extended{valL} * 500;
}

double ProfileDepth(double x, double valR) {
  return static_cast<double>(Extended{x} * x / valR * 1e-6L);
}

}  // namespace brimtal
