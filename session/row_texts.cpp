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
