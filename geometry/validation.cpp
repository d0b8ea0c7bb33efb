/*
 * Holds a typed row to its metric range and records the result in the CrownState it is given.
 * RowFor picks the row's fields and bounds, ParseLength turns the text into the kept unit, and
 * ValidateRow sets the row's flag and, on success, its value. L and M are tied: an accepted L sets
 * M's maximum, and accepting a new L can withdraw an M accepted earlier.
 */
#include "validation.h"

#include "crown_formulas.h"

namespace brimtal {
namespace {

struct InputRow {
  double CrownState::*value;
  std::uint8_t CrownState::*flag;
  double minimum;
  double maximum;  // M's maximum depends on L and is settled when validating
};

const InputRow* RowFor(int tag) {
  static const InputRow kL{&CrownState::ValL, &CrownState::OkL, 0.1, 6.0};
  static const InputRow kS{&CrownState::ValS, &CrownState::OkS, 10.0, 500.0};
  static const InputRow kV{&CrownState::ValV, &CrownState::OkV, 0.001, 10.0};
  static const InputRow kM{&CrownState::ValM, &CrownState::OkM, 10.0, 200.0};
  switch (tag) {
    case kRowL:
      return &kL;
    case kRowS:
      return &kS;
    case kRowV:
      return &kV;
    case kRowM:
      return &kM;
    default:
      return nullptr;
  }
}

}  // namespace

Kept KeptUnitOfRow(int tag) {
  if (tag == kRowL) return Kept::kMetre;
  if (tag == kRowR || tag == kRowRK) return Kept::kKilometre;
  return Kept::kMillimetre;
}

RowValidation ValidateRow(CrownState& state, int tag, std::string_view editText,
                          LengthUnits units) {
  RowValidation result;
  const InputRow* row = RowFor(tag);
  if (row == nullptr) return result;
  result.validated = true;

  const double number = ParseLength(editText, KeptUnitOfRow(tag), units);
  // Cleared before judging, so empty or refused text leaves the row unaccepted while its earlier
  // value stays in the state.
  state.*row->flag = 0;
  double maximum = row->maximum;
  if (editText.empty()) {
    result.outcome = kEmpty;
  } else {
    if (tag == kRowM && state.OkL == 1) maximum = SpacingMaximum(state.ValL);
    // Negated so that a NaN, which fails the comparison, is refused here rather than accepted.
    if (!(number >= row->minimum)) {
      result.outcome = kBelowMinimum;
    } else if (number > maximum) {
      result.outcome = kAboveMaximum;
    } else {
      result.outcome = kAccepted;
      state.*row->value = number;
      state.*row->flag = 1;
      if (tag == kRowL) {
        if (state.OkM == 1 &&
            (state.ValM < 10.0 || SpacingBeyondHalfLength(state.ValM, state.ValL))) {
          state.OkM = 0;
        }
        result.mRechecked = true;
        // Also true when M was not accepted to begin with.
        result.mDropped = state.OkM == 0;
      }
    }
  }
  result.maximum = maximum;
  result.minimum = row->minimum;
  return result;
}

}  // namespace brimtal
