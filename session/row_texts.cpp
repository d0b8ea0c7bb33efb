/*
 * Words what stands beside the input rows: which bound a value broke, the derived and accepted
 * values, and why a shape is refused. The functions keep no state; they choose a bound or a field
 * and pass it on with the unit it is kept in, so that the conversion happens in FormatLength or
 * FormatBound. An empty text means there is nothing to report.
 */
#include "row_texts.h"

#include <string_view>

#include "geometry/validation.h"
#include "platform/classic_locale.h"
#include "texts/text_table.h"

namespace brimtal {

std::string Zobr4(int outcome, int row, double maximum, double minimum, TextChoice texts) {
  // The table texts reach %s through data(), which carries no length, so they must end in a zero
  // byte.
  const std::string_view unit = UnitTable(row == kRowL ? unBase : unSmall, texts.unitSystem);
  const Kept kept = KeptUnitOfRow(row);
  const LengthStyle style{.decimals = 3, .width = 5};
  if (outcome == kBelowMinimum) {
    // The bound's text is a temporary that lives until this call has returned, so its c_str() must
    // not be kept in a variable beforehand.
    return FormatClassic(
        "%s  >  %s %s", TextTable(txMinValue, texts.language).data(),
        FormatBound(minimum, kept, UnitsOf(texts), style, BoundSide::kLeast).c_str(), unit.data());
  }
  if (outcome == kAboveMaximum) {
    return FormatClassic(
        "%s  <  %s %s", TextTable(txMaxValue, texts.language).data(),
        FormatBound(maximum, kept, UnitsOf(texts), style, BoundSide::kLargest).c_str(),
        unit.data());
  }
  return {};
}

ResultRowTexts FormatResultRows(const CrownState& state, LengthUnits units) {
  const LengthStyle style{.decimals = 3, .width = 5};
  // Each field is passed with its own kept unit, kilometres for ValR and ValRK but millimetres for
  // ValVK; a mix-up would convert the figure wrongly.
  return {FormatLength(state.ValR, Kept::kKilometre, units, style),
          FormatLength(state.ValVK, Kept::kMillimetre, units, style),
          FormatLength(state.ValRK, Kept::kKilometre, units, style)};
}

std::string RowValueText(const CrownState& state, int row, LengthUnits units) {
  // A row outside these four gives a formatted zero, not an empty text.
  const double value = row == kRowL   ? state.ValL
                       : row == kRowS ? state.ValS
                       : row == kRowV ? state.ValV
                       : row == kRowM ? state.ValM
                                      : 0.0;
  return FormatLength(value, KeptUnitOfRow(row), units, {.decimals = 3});
}

}  // namespace brimtal

namespace brimtal {

ResultRowTexts FormatResultRows(const CrownState& state, ShapeKind shape, Language language,
                                LengthUnits units) {
  // The derived values are formatted for the circle alone; for another shape the state's numbers
  // are not looked at.
  if (shape == ShapeKind::kCircle) return FormatResultRows(state, units);
  const std::string circleOnly(TextTable(txCircleOnly, language));
  return {circleOnly, circleOnly, circleOnly};
}

std::string ShapeProblemText(const ShapeCheck& check, TextChoice texts) {
  const auto text = [&texts](TextId id) { return TextTable(id, texts.language).data(); };
  const char* mm = UnitTable(unSmall, texts.unitSystem).data();
  const auto length = [&](BoundSide side) {
    return FormatBound(check.bound, Kept::kMillimetre, UnitsOf(texts), {.decimals = 3, .width = 5},
                       side);
  };
  switch (check.problem) {
    case ShapeProblem::kNone:
      break;
    case ShapeProblem::kAngleTooSmall:
      // \xB0 is the degree sign in Windows-1250. A bound of 2.5 is printed as 2.500, which just
      // fills the width of five.
      return FormatClassic("%s  >  %5.3lf \xB0", text(txMinValue), check.bound);
    case ShapeProblem::kAngleTooLarge:
      return FormatClassic("%s  <  %5.3lf \xB0", text(txMaxValue), check.bound);
    // The bound of a count is itself allowed: "at least 2", not "Min. value > 2".
    case ShapeProblem::kTooFewPoints:
      // The bound is a double even for a count, so %.0lf prints 2.0 as 2.
      return FormatClassic("%s: %s %.0lf", text(txPointCount), text(txAtLeast), check.bound);
    case ShapeProblem::kTooManyPoints:
      return FormatClassic("%s: %s %.0lf", text(txPointCount), text(txAtMost), check.bound);
    case ShapeProblem::kNotIncreasing:
      return FormatClassic("%s: %s %zu", text(txTableNotIncreasing), text(txTableLine),
                           check.point + 1);
    case ShapeProblem::kNotCovering:
      return FormatClassic("%s%s %s", text(txTableNotCovering), length(BoundSide::kLeast).c_str(),
                           mm);
    case ShapeProblem::kNotFinite:
      return text(txProfileNotFinite);
    case ShapeProblem::kTooDeep:
      return FormatClassic("%s: %s  <  %s %s", text(txProfileDepth), text(txMaxValue),
                           length(BoundSide::kLargest).c_str(), mm);
    case ShapeProblem::kFlat:
      return FormatClassic("%s: %s  >  %s %s", text(txProfileDepth), text(txMinValue),
                           length(BoundSide::kLeast).c_str(), mm);
  }
  // Reached for kNone, and for a value that no case names.
  return {};
}

}  // namespace brimtal
