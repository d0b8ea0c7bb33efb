/*
 * Works out where the history database belongs and carries an older copy there before it is
 * opened. LocateHistory only compares folders and builds the two paths; PlaceHistory takes its
 * result, works on the disk and returns the path to open, which is the former one when the copy or
 * the rename fails.
 */
#include "history_location.h"

#include <filesystem>
#include <system_error>

#include "platform/directories.h"
#include "platform/path_text.h"
#include "platform/settings_location.h"

namespace brimtal {
namespace {

std::filesystem::path Fs(const std::string& utf8) {
  // A char8_t string makes std::filesystem read the bytes as UTF-8; plain char would be read in
  // the ANSI code page on Windows.
  return std::u8string(utf8.begin(), utf8.end());
}

bool Exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(Fs(path), error);
}

std::string In(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder == ".") return name;
  return IsPathSeparator(folder.back()) ? folder + name : folder + PathSeparator() + name;
}

}  // namespace

HistoryLocation LocateHistory(const std::string& settingsPath) {
  const std::string settingsFolder = FolderOf(settingsPath);
  const std::string besideSettings = In(settingsFolder, kHistoryFileName);
  const std::string local = UserDataFolder();
  if (settingsFolder != UserSettingsFolder() || local.empty() || local == settingsFolder) {
    return {besideSettings, {}};
  }
  return {In(local, kHistoryFileName), besideSettings};
}

std::string PlaceHistory(
    const HistoryLocation& location,
    const std::function<std::unique_ptr<LocalHistory>(const std::string& path)>& open) {
  if (location.formerPath.empty()) return location.path;
  // The local data folder may not be there yet; the settings' folder is made as they are.
  std::error_code error = ForceDirectories(FolderOf(location.path));
  if (Exists(location.path) || !Exists(location.formerPath)) return location.path;
  const std::string moving = location.path + ".moving";
  std::filesystem::remove(Fs(moving), error);  // a kill's half copy
  // Starts as a failure, so that a folder that could not be made takes the same way out as a
  // failed copy.
  HistoryResult copied{HistoryProblem::kCannotOpen, "no folder"};
  if (DirectoryExists(FolderOf(location.path))) {
    // Closed before the rename: its library ends its own use of the former files.
    copied = open(location.formerPath)->CopyInto(moving);
  }
  if (copied.ok()) std::filesystem::rename(Fs(moving), Fs(location.path), error);
  if (!copied.ok() || error) {
    std::filesystem::remove(Fs(moving), error);
    return location.formerPath;
  }
  // Errors are ignored here: the new file is already in place, and the next start finds it first.
  for (const char* suffix : {"", "-wal", "-shm"}) {
    std::filesystem::remove(Fs(location.formerPath + suffix), error);
  }
  return location.path;
}

}  // namespace brimtal
