/*
 * Chooses between settings beside the program and settings in the user's own folder.
 * LocateSettings stays beside the program when no installed marker lies there and a file can be
 * made, or when APPDATA gives no folder; otherwise the file keeps its name and moves to the user's
 * folder.
 */
#include "platform/settings_location.h"

#include <windows.h>

#include <cstdlib>

#include "platform/path_text.h"
#include "wide_path.h"

namespace brimtal {
namespace {

std::string NameOf(const std::string& path) {
  const auto slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool Exists(const std::string& path) {
  return GetFileAttributesW(WidePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Permission bits do not tell on Windows: try to make a file there.
bool FolderIsWritable(const std::string& folder) {
  const std::wstring probe =
      WidePath(folder) + L"\\.brimtal-probe-" + std::to_wstring(GetCurrentProcessId());
  // CREATE_NEW fails rather than open a file that is already there, and closing the handle deletes
  // the probe, so nothing is left behind.
  HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

}  // namespace

std::string UserSettingsFolder() {
  const wchar_t* appData = _wgetenv(L"APPDATA");
  if (appData == nullptr || appData[0] == L'\0') return {};
  return Utf8Path(appData) + "\\Brimtal";
}

std::string UserDataFolder() {
  const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
  if (local == nullptr || local[0] == L'\0') return {};
  return Utf8Path(local) + "\\Brimtal";
}

SettingsLocation LocateSettings(const std::string& besideExecutable) {
  const std::string folderOfProgram = FolderOf(besideExecutable);
  if (!Exists(folderOfProgram + "\\" + kInstalledMarker) && FolderIsWritable(folderOfProgram)) {
    return {besideExecutable, besideExecutable};
  }
  const std::string folder = UserSettingsFolder();
  if (folder.empty()) return {besideExecutable, besideExecutable};
  const std::string own = folder + "\\" + NameOf(besideExecutable);
  // While the user has no file yet, the first path is still the one beside the program, if that
  // exists; the second is the user's from the start.
  return {Exists(own) || !Exists(besideExecutable) ? own : besideExecutable, own};
}

}  // namespace brimtal
