/*
 * Writes one grind as a Q-DAS file and gathers stored grinds for an export. For a write, the
 * preferences give the folder, the numbers and the encoding, the record gives the file name, and
 * ReplaceFile puts the finished content in place. The outcome travels back in QDasWrite, whose
 * error code QDasProblemText can turn into a message.
 */
#include "qdas_export.h"

#include <map>

#include "platform/file_replacement.h"
#include "platform/path_text.h"
#include "texts/text_table.h"

namespace brimtal {

DfqOptions DfqOptionsOf(const Preferences& preferences, std::uint32_t language) {
  DfqOptions options;
  options.grinderNumber = preferences.grinderNumber.value_or("");
  options.operatorNumber = preferences.operatorNumber.value_or("");
  options.language = language;
  const std::string encoding = preferences.qdasEncoding.value_or("");
  // Any other setting, a missing one included, gives Windows-1252.
  options.encoding = encoding == "windows-1250" ? TextEncoding::kWindows1250
                     : encoding == "utf-8"      ? TextEncoding::kUtf8
                                                : TextEncoding::kWindows1252;
  return options;
}

QDasWrite WriteQDasFile(const Preferences& preferences, const GrindRecord& record,
                        std::optional<double> scrapDiameter, std::uint32_t language) {
  QDasWrite write;
  if (!preferences.qdasFolder || preferences.qdasFolder->empty()) return write;
  write.attempted = true;
  write.path = *preferences.qdasFolder;
  // The folder "out" becomes "out/" before the file name is added; back() is allowed because an
  // empty folder has returned already.
  if (!IsPathSeparator(write.path.back())) write.path += '/';
  write.path += DfqFileName(record);
  // The watched folder is the shop's to make: a missing one is reported, never made.
  write.error = ReplaceFile(write.path,
                            DfqFile({{record, scrapDiameter}}, DfqOptionsOf(preferences, language)),
                            InPlaceFallback::kNever);
  return write;
}

HistoryResult ReadDfqGrinds(HistoryStore& store, const std::vector<std::string>& uuids,
                            std::vector<DfqGrind>& out) {
  out.clear();
  std::vector<GrindRecord> records;
  HistoryResult result = store.LoadGrinds(uuids, records);
  std::map<std::string, std::optional<double>> scraps;  // each roll's asked once
  for (GrindRecord& record : records) {
    // Copied, because the record is moved into out below while its roll is still needed as the
    // key.
    const std::string roll = record.rollId;
    // After a failed lookup no other is made, so result keeps the first problem. A roll without a
    // scrap diameter is remembered too and not asked again.
    if (result.ok() && scraps.find(roll) == scraps.end()) {
      result = store.ScrapDiameter(roll, scraps[roll]);
    }
    out.push_back({std::move(record), scraps[roll]});
  }
  if (!result.ok()) out.clear();
  return result;
}

std::string QDasProblemText(std::error_code error, std::uint32_t language) {
  TextId reason = txQDasFailed;
  // Errors outside these groups keep the general reason.
  if (error == std::errc::not_a_directory || error == std::errc::no_such_file_or_directory) {
    reason = txQDasNoFolder;
  } else if (error == std::errc::no_space_on_device) {
    reason = txQDasDiskFull;
  } else if (error == std::errc::permission_denied || error == std::errc::read_only_file_system ||
             error == std::errc::is_a_directory || error == std::errc::operation_not_permitted) {
    reason = txQDasRefused;
  }
  return std::string(TextTable(txQDasNotWritten, language)) + ": " +
         std::string(TextTable(reason, language));
}

}  // namespace brimtal
