#include "row_texts.h"

#include <string_view>

#include "geometry/validation.h"
#include "platform/classic_locale.h"
#include "texts/text_table.h"

namespace brimtal {

std::string Zobr4(int outcome, int row, double maximum, double minimum, TextChoice texts) {
  const std::string_view unit = UnitTable(row == kRowL ? unBase : unSmall, texts.unitSystem);
  if (outcome == kBelowMinimum) {
    return FormatClassic("%s  >  %5.3lf %s", TextTable(txMinValue, texts.language).data(), minimum,
                         unit.data());
  }
  if (outcome == kAboveMaximum) {
    return FormatClassic("%s  <  %5.3lf %s", TextTable(txMaxValue, texts.language).data(), maximum,
                         unit.data());
  }
  return {};
}

ResultRowTexts FormatResultRows(const CrownState& state) {
  return {FormatClassic("%5.3lf", state.ValR), FormatClassic("%5.3lf", state.ValVK),
          FormatClassic("%5.3lf", state.ValRK)};
}

}  // namespace brimtal

namespace brimtal {

ResultRowTexts FormatResultRows(const CrownState& state, ShapeKind shape, Language language) {
  if (shape == ShapeKind::kCircle) return FormatResultRows(state);
  const std::string circleOnly(TextTable(txCircleOnly, language));
  return {circleOnly, circleOnly, circleOnly};
}

std::string ShapeProblemText(const ShapeCheck& check, TextChoice texts) {
  const auto text = [&texts](TextId id) { return TextTable(id, texts.language).data(); };
  const char* mm = UnitTable(unSmall, texts.unitSystem).data();
  switch (check.problem) {
    case ShapeProblem::kNone:
      break;
    case ShapeProblem::kAngleTooSmall:
      return FormatClassic("%s  >  %5.3lf \xB0", text(txMinValue), check.bound);
    case ShapeProblem::kAngleTooLarge:
      return FormatClassic("%s  <  %5.3lf \xB0", text(txMaxValue), check.bound);
    // The bound of a count is itself allowed: "at least 2", not "Min. value > 2".
    case ShapeProblem::kTooFewPoints:
      return FormatClassic("%s: %s %.0lf", text(txPointCount), text(txAtLeast), check.bound);
    case ShapeProblem::kTooManyPoints:
      return FormatClassic("%s: %s %.0lf", text(txPointCount), text(txAtMost), check.bound);
    case ShapeProblem::kNotIncreasing:
      return FormatClassic("%s: %s %zu", text(txTableNotIncreasing), text(txTableLine),
                           check.point + 1);
    case ShapeProblem::kNotCovering:
      return FormatClassic("%s%5.3lf %s", text(txTableNotCovering), check.bound, mm);
    case ShapeProblem::kNotFinite:
      return text(txProfileNotFinite);
    case ShapeProblem::kTooDeep:
      return FormatClassic("%s: %s  <  %5.3lf %s", text(txProfileDepth), text(txMaxValue),
                           check.bound, mm);
    case ShapeProblem::kFlat:
      return FormatClassic("%s: %s  >  %5.3lf %s", text(txProfileDepth), text(txMinValue),
                           check.bound, mm);
  }
  return {};
}

}  // namespace brimtal
