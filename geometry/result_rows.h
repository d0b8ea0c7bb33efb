#pragma once
// Deriving D, VK and RK once L, S and V are accepted, and what the window shows of them.

#include <string>

#include "crown_state.h"

namespace brimtal {

struct ResultRows {
  bool rowsShown = false;  // rows R, VK and RK
  bool computed = false;   // the three texts below are fresh; otherwise keep what is shown
  std::string textR, textVK, textRK;
  bool buttonShown = false;  // the calculation button
};

// Runs after every validation of L, S, V or M.
ResultRows UpdateResultRows(CrownState& state);

}  // namespace brimtal
