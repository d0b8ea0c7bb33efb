/*
 * Converts paths to and from UTF-8 and gathers the files of one extension from several folders. A
 * map keyed by id does both the overriding and the sorting.
 */
#include "data_files.h"

#include <filesystem>
#include <map>
#include <system_error>

namespace brimtal {

std::filesystem::path PathOfUtf8(const std::string& text) {
  return std::u8string(text.begin(), text.end());
}

std::string Utf8OfPath(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

std::vector<DataFile> ListDataFiles(const std::vector<std::string>& folders,
                                    std::string_view extension) {
  std::map<std::string, DataFile> byId;
  for (const std::string& folder : folders) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(PathOfUtf8(folder), error), end;
         !error && it != end; it.increment(error)) {
      const std::filesystem::path& path = it->path();
      // The extension is compared with its dot, and only the last one counts: "a.b.txt" has ".txt"
      // and the id "a.b". An error here skips one file, since increment sets error afresh.
      if (path.extension() != extension || !it->is_regular_file(error)) continue;
      DataFile file{Utf8OfPath(path.stem()), Utf8OfPath(path)};
      byId[file.id] = std::move(file);
    }
  }
  std::vector<DataFile> files;
  files.reserve(byId.size());
  for (auto& [id, file] : byId) files.push_back(std::move(file));
  return files;
}

}  // namespace brimtal
