/*
 * Fills the derived values of CrownState once length, width and rise are accepted, and reports
 * whether calculation can start.
 */
#include "result_rows.h"

#include "crown_formulas.h"

namespace brimtal {

ResultRows UpdateResultRows(CrownState& state) {
  ResultRows rows;
  rows.derivedKnown = state.OkL == 1 && state.OkS == 1 && state.OkV == 1;
  if (rows.derivedKnown) {
    state.ValR = CrownDiameter(state.ValL, state.ValV);
    const double a = WheelWidthMetres(state.ValS);
    // Must precede ValRK, which is worked out from it.
    state.ValVK = LeastWheelRise(a, state.ValV, state.ValL);
    state.ValRK = LargestDressingDiameter(a, state.ValVK);
    rows.computed = true;
  }
  rows.readyToCalculate = rows.derivedKnown && state.OkM == 1;
  return rows;
}

}  // namespace brimtal
