#pragma once
// What the input rows show in words: the limit message beside a refused value, and the
// derived values D, VK and RK as their edits show them.

#include <cstdint>
#include <string>

#include "geometry/crown_shape.h"
#include "geometry/crown_state.h"
#include "geometry/length_units.h"
#include "texts/text_table.h"

namespace brimtal {

struct TextChoice {
  Language language = kCzech;
  std::int32_t unitSystem = 0;  // UnitTable's column: a LengthUnits
};

inline LengthUnits UnitsOf(TextChoice texts) {
  return texts.unitSystem > 0 && texts.unitSystem < kLengthUnitsCount
             ? static_cast<LengthUnits>(texts.unitSystem)
             : LengthUnits::kMetric;
}

// The limit message for an outcome (Windows-1250): empty unless a bound was broken.
std::string Zobr4(int outcome, int row, double maximum, double minimum, TextChoice texts);

struct ResultRowTexts {
  std::string textR, textVK, textRK;  // "%5.3lf" in metric units
};

ResultRowTexts FormatResultRows(const CrownState& state, LengthUnits units = LengthUnits::kMetric);

// D, VK and RK belong to the circle's crowning device: for another shape each row says so
// (Windows-1250) instead of a number that means nothing for it.
ResultRowTexts FormatResultRows(const CrownState& state, ShapeKind shape, Language language,
                                LengthUnits units = LengthUnits::kMetric);

// An accepted row's value as its edit shows it in units: what a switch of units or a
// reopened protocol puts there. L "%.3lf" m, S, h and M "%.3lf" mm, or their inches.
std::string RowValueText(const CrownState& state, int row, LengthUnits units);

// Why a shape's parameter or its whole profile is refused (Windows-1250), naming the bound;
// empty when it is not.
std::string ShapeProblemText(const ShapeCheck& check, TextChoice texts);

}  // namespace brimtal
