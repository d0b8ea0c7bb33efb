#pragma once
// What the input rows show in words: the limit message beside a refused value, and the
// derived values D, VK and RK as their edits show them.

#include <cstdint>
#include <string>

#include "geometry/crown_state.h"

namespace brimtal {

struct TextChoice {
  std::uint32_t language = 0;
  std::int32_t unitSystem = 0;
};

// The limit message for an outcome (Windows-1250): empty unless a bound was broken.
std::string Zobr4(int outcome, int row, double maximum, double minimum, TextChoice texts);

struct ResultRowTexts {
  std::string textR, textVK, textRK;  // "%5.3lf"
};

ResultRowTexts FormatResultRows(const CrownState& state);

}  // namespace brimtal
