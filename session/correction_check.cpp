/*
 * Turns the typed folder, format, gain and clamp into a choice that can be kept, or a refusal
 * naming one field. The numbers are judged first and either can end the check; the folder is
 * looked at last, and a remark on it leaves the choice in place. CorrectionClampText both fills
 * the clamp's field and recognises it here when it comes back untouched.
 */
#include "correction_check.h"

#include <charconv>
#include <string>

#include "geometry/shape_text.h"
#include "quality_check.h"
#include "settings/preferences.h"
#include "texts/filled_text.h"

namespace brimtal {
namespace {

// The whole field a number, a decimal comma taken for a point: "1,5x" is a typo, not 1.5,
// since the table would carry it to the grinder.
std::optional<double> WholeNumber(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  std::string number(text);
  for (char& ch : number) {
    if (ch == ',') ch = '.';
  }
  double value = 0;
  const char* end = number.data() + number.size();
  const auto [last, error] = std::from_chars(number.data(), end, value);
  // "1,234.5" has become "1.234.5" by now: reading stops at the second point, so last is short of
  // end and the text is refused.
  if (number.empty() || error != std::errc() || last != end) return std::nullopt;
  return value;
}

}  // namespace

CorrectionCheck CheckCorrection(std::string_view folder, std::string_view format,
                                std::string_view gain, std::string_view clamp, Language language,
                                LengthUnits units, std::optional<double> keptClamp) {
  CorrectionCheck check;
  CorrectionChoice choice;
  choice.folder = std::string(folder);
  choice.format = std::string(format);
  const std::optional<double> g = WholeNumber(gain);
  std::optional<double> c = WholeNumber(clamp);
  // Compared as text, before any conversion: 0.05 mm shows as 0.0020 in, which read back would be
  // 0.0508 mm.
  if (keptClamp && clamp == CorrectionClampText(*keptClamp, units)) {
    c = keptClamp;
  } else if (c) {
    c = KeptLength(*c, Kept::kMillimetre, units);
  }
  // Both fields get the same text, so only check.field tells them apart; check.choice is still
  // empty here.
  const auto refuse = [&](CorrectionField field) {
    check.field = field;
    check.text = units == LengthUnits::kMetric
                     ? std::string(TextTable(txCorrectionSettingRefused, language))
                     : FilledText(txCorrectionSettingRefusedInUnits, language,
                                  {FormatBound(kLargestCorrectionClamp, Kept::kMillimetre, units,
                                               {.decimals = 3}, BoundSide::kLargest) +
                                   " " + std::string(UnitTable(unSmall, UnitColumn(units)))});
    check.refused = true;
    return check;
  };
  // !(x > 0) also refuses a NaN, which from_chars reads from "nan".
  if (!g || !(*g > 0) || *g > kLargestCorrectionGain) return refuse(CorrectionField::kGain);
  if (!c || !(*c > 0) || *c > kLargestCorrectionClamp) return refuse(CorrectionField::kClamp);
  choice.gain = *g;
  choice.clamp = *c;
  // Set before the folder is looked at, so a folder remark still comes with a choice.
  check.choice = choice;
  if (!choice.folder.empty()) {
    check.text =
        FolderWarningText(choice.folder, txCorrectionFolderMissing, txCorrectionFolderNotAFolder,
                          txCorrectionFolderUnreachable, language);
    if (!check.text.empty()) check.field = CorrectionField::kFolder;
  }
  return check;
}

std::string CorrectionFieldText(double value) {
  return ShortestNumber(value);
}

std::string CorrectionClampText(double mm, LengthUnits units) {
  if (units == LengthUnits::kMetric) return ShortestNumber(mm);
  return FormatLength(mm, Kept::kMillimetre, units, {.decimals = 3});
}

}  // namespace brimtal
