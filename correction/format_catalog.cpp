/*
 * Loads the listed files into one catalog entry each, in the order ListDataFiles gives them; a
 * failed file stays in the list with its problem in parse.
 */
#include "format_catalog.h"

#include "platform/data_files.h"
#include "platform/file_reading.h"

namespace brimtal {

std::vector<CatalogFormat> LoadTableFormats(const std::vector<std::string>& folders) {
  std::vector<CatalogFormat> formats;
  for (DataFile& file : ListDataFiles(folders, kTableFormatExtension)) {
    CatalogFormat entry;
    entry.id = std::move(file.id);
    entry.path = std::move(file.path);
    std::string text;
    // One byte past the limit, so ParseTableFormat can tell an oversized file from one that just
    // fits.
    entry.readError = ReadFileStart(entry.path, kLargestTableFormat + 1, text);
    if (entry.readError) {
      entry.parse.format.name = entry.id;
      entry.parse.problems.push_back({0, FormatFault::kUnreadable, entry.readError.message()});
    } else {
      entry.parse = ParseTableFormat(text, entry.id);
    }
    formats.push_back(std::move(entry));
  }
  return formats;
}

}  // namespace brimtal
