#include "quality_check.h"

#include "file_texts.h"
#include "platform/directories.h"
#include "settings/preferences.h"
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
  for (const auto& n : numbers) {
    if (n.number.empty() || IsShopNumber(n.number)) continue;
    std::string range = text(txShopNumberRange);
    range.replace(range.find('#'), 1, text(n.name));
    return {n.field, range, true};
  }
  if (choice.qdasFolder.empty()) return {};
  const std::error_code problem = FolderProblem(choice.qdasFolder);
  if (!problem) return {};
  if (problem == std::errc::no_such_file_or_directory) {
    return {QualityField::kQDasFolder, text(txQDasFolderMissing), false};
  }
  if (problem == std::errc::not_a_directory) {
    return {QualityField::kQDasFolder, text(txQDasFolderNotAFolder), false};
  }
  return {QualityField::kQDasFolder,
          text(txQDasFolderUnreachable) + " " + SystemReasonText(problem, language), false};
}

}  // namespace brimtal
