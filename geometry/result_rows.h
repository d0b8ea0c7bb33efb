#pragma once
// Deriving D, VK and RK once L, S and V are accepted, and whether the grind can be
// calculated: outcomes only; the window decides which controls they touch.

#include "crown_state.h"

namespace brimtal {

struct ResultRows {
  bool derivedKnown = false;      // D, VK and RK follow from L, S and h
  bool computed = false;          // ValR, ValVK and ValRK are fresh; otherwise keep what is shown
  bool readyToCalculate = false;  // and M is accepted too
};

// Runs after every validation of L, S, V or M.
ResultRows UpdateResultRows(CrownState& state);

}  // namespace brimtal
