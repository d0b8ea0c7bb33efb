/*
 * Checks the numbers before the folder and returns at the first thing found, so one check reports
 * one problem. A folder's state becomes a sentence in FolderWarningText, whose empty answer means
 * there is nothing to warn of.
 */
#include "quality_check.h"

#include "file_texts.h"
#include "platform/directories.h"
#include "settings/preferences.h"
#include "texts/filled_text.h"
#include "texts/text_table.h"

namespace brimtal {

QualityCheck CheckQuality(const QualityChoice& choice, Language language) {
  const auto text = [language](TextId id) { return std::string(TextTable(id, language)); };
  const struct {
    const std::string& number;
    QualityField field;
    TextId name;
  } numbers[] = {{choice.operatorNumber, QualityField::kOperatorNumber, txOperatorNumber},
                 {choice.grinderNumber, QualityField::kGrinderNumber, txGrinderNumber}};
  // An empty number passes, so neither is required. When both are out of range the operator's is
  // named, being first in the table.
  for (const auto& n : numbers) {
    if (n.number.empty() || IsShopNumber(n.number)) continue;
    return {n.field, FilledText(txShopNumberRange, language, {text(n.name)}), true};
  }
  if (choice.qdasFolder.empty()) return {};
  const std::string warning =
      FolderWarningText(choice.qdasFolder, txQDasFolderMissing, txQDasFolderNotAFolder,
                        txQDasFolderUnreachable, language);
  if (warning.empty()) return {};
  return {QualityField::kQDasFolder, warning, false};
}

std::string FolderWarningText(const std::string& folder, TextId missing, TextId notAFolder,
                              TextId unreachable, Language language) {
  const std::error_code problem = FolderProblem(folder);
  if (!problem) return {};
  if (problem == std::errc::no_such_file_or_directory) {
    return std::string(TextTable(missing, language));
  }
  if (problem == std::errc::not_a_directory) return std::string(TextTable(notAFolder, language));
  // Any other failure, such as a denied permission, has no text of its own, so the system's reason
  // follows the general one.
  return std::string(TextTable(unreachable, language)) + " " + SystemReasonText(problem, language);
}

}  // namespace brimtal
