#pragma once
// Range-checking a row when its edit is left: the outcome and the bounds it was held to.
// The message beside the row is worded above this module, from these numbers.

#include <cstdint>
#include <string_view>

#include "crown_state.h"
#include "length_units.h"

namespace brimtal {

// Row indices, carried by the row edits as their tag.
enum RowTag : int { kRowL = 0, kRowS = 1, kRowV = 2, kRowR = 3, kRowVK = 4, kRowRK = 5, kRowM = 6 };
inline constexpr int kRowCount = 7;

enum Outcome : int { kAccepted = 0, kBelowMinimum = 1, kAboveMaximum = 2, kEmpty = 9 };

// The outcome, in the order the window applies it: the re-check of M (when L was
// accepted), the row's own outcome, then the derived rows.
struct RowValidation {
  bool validated = false;  // false for the derived rows and unknown tags: nothing changes
  int outcome = kAccepted;
  bool mRechecked = false;  // L was accepted: M is held to its new bounds, its message gone
  bool mDropped = false;    // ...and its value too, because M is not accepted any more
  double maximum = 0.0;     // the bounds the value was held to
  double minimum = 0.0;
};

// Validates the edit text (Windows-1250) of the row with this tag, typed in units, and
// updates the state. The value and its bounds are held and kept in metric units.
RowValidation ValidateRow(CrownState& state, int tag, std::string_view editText,
                          LengthUnits units = LengthUnits::kMetric);

// The metric unit a row's value is kept in: L in metres, the others in millimetres.
Kept KeptUnitOfRow(int tag);

}  // namespace brimtal
