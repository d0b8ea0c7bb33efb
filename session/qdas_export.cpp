#include "qdas_export.h"

#include <map>

namespace brimtal {

DfqOptions DfqOptionsOf(const Preferences& preferences, std::uint32_t language) {
  DfqOptions options;
  options.language = language;
  const std::string encoding = preferences.qdasEncoding.value_or("");
  options.encoding = encoding == "windows-1250" ? TextEncoding::kWindows1250
                     : encoding == "utf-8"      ? TextEncoding::kUtf8
                                                : TextEncoding::kWindows1252;
  return options;
}

std::optional<OwedFile> QDasFileOwed(const Preferences& preferences, const GrindRecord& record,
                                     std::optional<double> scrapDiameter, std::uint32_t language) {
  if (!preferences.qdasFolder || preferences.qdasFolder->empty()) return std::nullopt;
  return OwedFile{record.uuid, *preferences.qdasFolder, DfqFileName(record),
                  DfqFile({{record, scrapDiameter}}, DfqOptionsOf(preferences, language))};
}

HistoryResult ReadDfqGrinds(HistoryStore& store, const std::vector<std::string>& uuids,
                            std::vector<DfqGrind>& out) {
  out.clear();
  std::vector<GrindRecord> records;
  HistoryResult result = store.LoadGrinds(uuids, records);
  std::map<std::string, std::optional<double>> scraps;  // each roll's asked once
  for (GrindRecord& record : records) {
    const std::string roll = record.rollId;
    if (result.ok() && scraps.find(roll) == scraps.end()) {
      result = store.ScrapDiameter(roll, scraps[roll]);
    }
    out.push_back({std::move(record), scraps[roll]});
  }
  if (!result.ok()) out.clear();
  return result;
}

}  // namespace brimtal
