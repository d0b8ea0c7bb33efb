/*
 * Reads and parses the profile files of the data folders into a list, where a file that fails to
 * read stays as an entry carrying its problem. A separate lookup, sharing no state with the
 * loading, asks the file system what else stands under a profile's name.
 */
#include "profile_catalog.h"

#include <algorithm>
#include <filesystem>

#include "platform/data_files.h"
#include "platform/file_reading.h"

namespace brimtal {

std::vector<CatalogProfile> LoadGaugeProfiles(const std::vector<std::string>& folders) {
  std::vector<CatalogProfile> profiles;
  for (DataFile& file : ListDataFiles(folders, kGaugeProfileExtension)) {
    CatalogProfile entry;
    entry.id = std::move(file.id);
    entry.path = std::move(file.path);
    std::string text;
    // Asks for one byte past the limit, so an oversized file gives a text longer than
    // kLargestProfile instead of passing as one that fits.
    entry.readError = ReadFileStart(entry.path, kLargestProfile + 1, text);
    if (entry.readError) {
      entry.parse.profile.name = entry.id;
      entry.parse.problems.push_back({0, ProfileFault::kUnreadable, {}});
    } else {
      entry.parse = ParseGaugeProfile(text, entry.id);
    }
    profiles.push_back(std::move(entry));
  }
  return profiles;
}

std::optional<UnlistedProfile> FindUnlistedProfile(const std::vector<std::string>& folders,
                                                   std::string_view id) {
  // The first hit returns, so the walk starts at the latest folder.
  for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
    const std::filesystem::path path =
        PathOfUtf8(*folder) / PathOfUtf8(std::string(id) + kGaugeProfileExtension);
    // Looked at, never opened: a link to a serial port must not stir the port.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // status() follows links, so a dangling link counts as not found too.
    if (status.type() == std::filesystem::file_type::not_found) continue;
    if (std::filesystem::is_regular_file(status)) continue;
    if (std::filesystem::is_directory(status)) {
      error = std::make_error_code(std::errc::is_a_directory);
    } else if (!error) {
      // A failed look, such as a denied permission, keeps its own error; a FIFO or device looked
      // at without one gets invalid_argument.
      error = std::make_error_code(std::errc::invalid_argument);
    }
    // One kind of separator in the path shown: backslashes only, on Windows.
    return UnlistedProfile{Utf8OfPath(std::filesystem::path(path).make_preferred()), error};
  }
  return std::nullopt;
}

}  // namespace brimtal
