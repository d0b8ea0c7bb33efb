#pragma once
// A roll's diameter as an operator types it: before and after grinding, and the scrap
// diameter the history keeps for the roll. Each field takes the same numbers and refuses
// the rest with the same words, whichever window it is in.

#include <optional>
#include <string>
#include <string_view>

#include "row_texts.h"

namespace brimtal {

// The rolls a roll shop grinds, mm.
inline constexpr double kSmallestDiameter = 50;
inline constexpr double kLargestDiameter = 2500;

struct DiameterEntry {
  bool accepted = false;
  std::optional<double> value;  // nothing: the field was left empty
  std::string message;          // Windows-1250: why it was refused; "" when accepted
};

// text (Windows-1250): empty or spaces is no diameter; otherwise a number from
// kSmallestDiameter to kLargestDiameter, a decimal comma allowed.
DiameterEntry EnterDiameter(std::string_view text, TextChoice texts);

}  // namespace brimtal
