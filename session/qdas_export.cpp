/*
 * Turns the shop's preferences and one grind into a file still to be written: the options are
 * settled first, the record is formatted with them, and the result goes back to the caller, so
 * nothing here touches the disk.
 */
#include "qdas_export.h"

namespace brimtal {

DfqOptions DfqOptionsOf(const Preferences& preferences, Language language) {
  DfqOptions options;
  options.language = language;
  options.partNumber = preferences.qdasPart.value_or(std::string(kDfqDefaultPartNumber));
  const std::string encoding = preferences.qdasEncoding.value_or("");
  // Windows-1250 unless the shop chose another: it holds Czech and German letters alike.
  options.encoding = encoding == "windows-1252" ? TextEncoding::kWindows1252
                     : encoding == "utf-8"      ? TextEncoding::kUtf8
                                                : TextEncoding::kWindows1250;
  // No units kept and a key that UnitsOfKey gives nothing for both end in metric.
  options.units = UnitsOfKey(preferences.units.value_or("")).value_or(LengthUnits::kMetric);
  return options;
}

std::optional<OwedFile> QDasFileOwed(const Preferences& preferences, const GrindRecord& record,
                                     Language language) {
  if (!preferences.qdasFolder || preferences.qdasFolder->empty()) return std::nullopt;
  // The folder travels with the file: QDasOutbox writes to the one named here.
  return OwedFile{record.uuid, *preferences.qdasFolder, DfqFileName(record),
                  DfqFile({record}, DfqOptionsOf(preferences, language))};
}

}  // namespace brimtal
