#include "platform/settings_location.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/path_text.h"

namespace brimtal {
namespace {

std::string NameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool Exists(const std::string& path) {
  return access(path.c_str(), F_OK) == 0;
}

}  // namespace

std::string UserSettingsFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // The XDG rule: only an absolute XDG_CONFIG_HOME counts.
  if (config != nullptr && config[0] == '/') return std::string(config) + "/brimtal";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.config/brimtal";
  return {};
}

std::string UserDataFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && data[0] == '/') return std::string(data) + "/brimtal";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/share/brimtal";
  return {};
}

SettingsLocation LocateSettings(const std::string& besideExecutable) {
  // A folder the user may write keeps the settings beside the program, as always.
  const std::string folderOfProgram = FolderOf(besideExecutable);
  if (!Exists(folderOfProgram + "/" + kInstalledMarker) &&
      access(folderOfProgram.c_str(), W_OK) == 0) {
    return {besideExecutable, besideExecutable};
  }
  const std::string folder = UserSettingsFolder();
  if (folder.empty()) return {besideExecutable, besideExecutable};
  const std::string own = folder + "/" + NameOf(besideExecutable);
  // Beside the program first; but once the user has saved their own, theirs counts.
  return {Exists(own) || !Exists(besideExecutable) ? own : besideExecutable, own};
}

}  // namespace brimtal
