/*
 * Pairs the main window's controls with their words and units for a language, and links languages
 * to their buttons by tag and by object name.
 */
#include "captions.h"

#include "texts/text_table.h"

namespace brimtal {

// Keep the entries in the enum's order and their number at kCaptionCount. One too many does not
// compile, but a missing one does, leaving a last entry with target lbCSV and no text.
std::array<Caption, kCaptionCount> ApplyTexts(Language language, LengthUnits units) {
  using T = CaptionTarget;
  const auto text = [language](TextId id) { return TextTable(id, language); };
  // Depends on the length units alone, not on the language.
  const auto unit = [units](UnitId id) { return UnitTable(id, UnitColumn(units)); };
  return {{
      {T::lbCSV, text(txDataFile)},
      {T::btCSV, text(txFolder)},
      {T::btVypocet, text(txCalculate)},
      {T::lbLpre, text(txLabelL)},
      {T::lbSpre, text(txLabelS)},
      {T::lbVpre, text(txLabelV)},
      {T::lbRpre, text(txLabelR)},
      {T::lbVKpre, text(txLabelVK)},
      {T::lbRKpre, text(txLabelRK)},
      {T::lbMpre, text(txLabelM)},
      {T::lbLunit, unit(unBase)},
      {T::lbSunit, unit(unSmall)},
      {T::lbVunit, unit(unSmall)},
      {T::lbRunit, unit(unLarge)},
      {T::lbVKunit, unit(unSmall)},
      {T::lbRKunit, unit(unLarge)},
      {T::lbMunit, unit(unSmall)},
      {T::lbLpost, ""},
      {T::lbSpost, ""},
      {T::lbVpost, ""},
      {T::lbRpost, ""},
      {T::lbVKpost, ""},
      {T::lbRKpost, ""},
      {T::lbMpost, ""},
      {T::lbCSVpost, ""},
      {T::lbTolerance, text(txTolerance)},
      {T::lbToleranceUnit, unit(unSmall)},
      {T::lbReadingsPost, ""},
      {T::btOpen, text(txOpen)},
      {T::btPdf, text(txPdf)},
      {T::btPrint, text(txPrint)},
      {T::lbRoll, text(txRollId)},
      {T::lbDiameterBefore, text(txDiameterBefore)},
      {T::lbDiameterAfter, text(txDiameterAfter)},
      {T::btHistory, text(txHistory)},
      {T::btSettings, text(txSettings)},
      {T::lbShape, text(txShape)},
      {T::lbShapeAngle, text(txShapeAngle)},
      {T::lbShapeCoefficients, text(txShapeCoefficient)},
      {T::btShapeTable, text(txShapeEditTable)},
      {T::btShapeImport, text(txShapeImportCsv)},
      {T::btRead, text(txGaugeRead)},
      {T::btCorrection, text(txCorrection)},
  }};
}

std::optional<Language> LanguageOfTag(int tag) {
  // Negative tags are turned away before the cast, which would make them huge indexes.
  if (tag < 0 || tag >= static_cast<int>(kLanguageCount)) return std::nullopt;
  return kLanguages[static_cast<std::size_t>(tag)];
}

std::string LanguageButtonName(Language language) {
  // German is the exception to the rule; for the others the table's letters follow "bt", as "CZ"
  // gives "btCZ". The prefix needs the std::string to be joined to them.
  return language == kGerman ? "btD" : "bt" + std::string(EntryOf(language).button);
}

}  // namespace brimtal
