#pragma once
// Where the settings are kept. Beside the executable when its folder can be written: the
// portable use, one folder holding the program and its settings. Otherwise (installed in
// /usr/bin, or under Program Files) in the user's own configuration folder, under the
// same file name: $XDG_CONFIG_HOME/brimtal/, or ~/.config/brimtal/ (%APPDATA%\Brimtal\ on
// Windows). An installer marks its copy with kInstalledMarker beside the executable: an
// installed program never writes beside itself, even where it could (an administrator's
// Program Files), so that upgrades and uninstalls never touch the user's files.

#include <string>

namespace brimtal {

inline constexpr const char* kInstalledMarker = "brimtal.installed";

struct SettingsLocation {
  std::string load;  // the file to read
  std::string save;  // the file to write; its folder is made when the file is saved
};

// besideExecutable: the settings path derived from the executable's path.
SettingsLocation LocateSettings(const std::string& besideExecutable);

// The user's configuration folder for Brimtal; empty when the system names none.
std::string UserSettingsFolder();

// The user's folder for what stays on this PC: $XDG_DATA_HOME/brimtal, or
// ~/.local/share/brimtal (%LOCALAPPDATA%\Brimtal on Windows, which unlike %APPDATA% is never
// redirected to a file share). Empty when the system names none.
std::string UserDataFolder();

}  // namespace brimtal
