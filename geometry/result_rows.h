#pragma once
// Deriving D, VK and RK once L, S and V are accepted, and which rows and buttons show.

#include "crown_state.h"

namespace brimtal {

struct ResultRows {
  bool rowsShown = false;    // rows R, VK and RK
  bool computed = false;     // ValR, ValVK and ValRK are fresh; otherwise keep what is shown
  bool buttonShown = false;  // the calculation button
};

// Runs after every validation of L, S, V or M.
ResultRows UpdateResultRows(CrownState& state);

}  // namespace brimtal
