/*
 * Turns a typed diameter into an accepted number, an accepted blank or a refusal with its message.
 * A blank and a refusal both leave value empty, so callers must look at accepted first.
 */
#include "diameter_entry.h"

#include "geometry/field_number.h"
#include "geometry/readings.h"
#include "geometry/validation.h"
#include "platform/classic_locale.h"
#include "texts/text_table.h"

namespace brimtal {

DiameterEntry EnterDiameter(std::string_view text, TextChoice texts) {
  DiameterEntry entry;
  if (SetWorkText(text).find_first_not_of(' ') == std::string::npos) {
    entry.accepted = true;
    return entry;
  }
  // The limits are compared in millimetres and belong to the range: 50 and 2500 pass, 49.9 is
  // refused.
  const std::optional<double> number = ParseReadingLength(text, Kept::kMillimetre, UnitsOf(texts));
  if (!number) {
    entry.message = TextTable(txNotANumber, texts.language);
  } else if (*number < kSmallestDiameter) {
    entry.message = Zobr4(kBelowMinimum, kRowM, kLargestDiameter, kSmallestDiameter, texts);
  } else if (*number > kLargestDiameter) {
    entry.message = Zobr4(kAboveMaximum, kRowM, kLargestDiameter, kSmallestDiameter, texts);
  } else {
    entry.accepted = true;
    entry.value = number;
  }
  return entry;
}

}  // namespace brimtal
