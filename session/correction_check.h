#pragma once
// What Settings' OK says of the correction's fields before they are kept: a gain or a
// largest correction the table cannot take is refused and named, never cut; a folder for
// the grinder's control that is no folder is said once and kept if asked again.

#include <optional>
#include <string>
#include <string_view>

#include "shop_preferences.h"
#include "texts/text_table.h"

namespace brimtal {

enum class CorrectionField { kNone, kFolder, kGain, kClamp };

struct CorrectionCheck {
  CorrectionField field = CorrectionField::kNone;  // where the focus goes
  std::string text;                                // Windows-1250; "" when all is well
  bool refused = false;  // a number: never kept; a folder: kept when OK is pressed again
  std::optional<CorrectionChoice> choice;  // what would be kept; none when refused
};

// The fields' texts as typed (UTF-8): numbers read as the input fields read them, the
// largest correction in units. A largest correction left as CorrectionClampText shows
// keptClamp keeps it to the last bit.
CorrectionCheck CheckCorrection(std::string_view folder, std::string_view format,
                                std::string_view gain, std::string_view clamp, Language language,
                                LengthUnits units = LengthUnits::kMetric,
                                std::optional<double> keptClamp = std::nullopt);

// A gain or a largest correction as its field shows it: the shortest text that reads back.
std::string CorrectionFieldText(double value);
// The largest correction (mm) as its field shows it in units: in millimetres the shortest
// text, in inches to the ten-thousandth.
std::string CorrectionClampText(double mm, LengthUnits units);

}  // namespace brimtal
