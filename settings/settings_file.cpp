#include "settings_file.h"

#include <cstring>
#include <optional>

#include "platform/file_reading.h"
#include "platform/file_replacement.h"
#include "platform/path_text.h"
#include "texts/cp1250.h"

namespace brimtal {
namespace {

// The bytes after the terminating NUL stay as they were: they are saved as loaded.
void CopyIntoDataFile(TSettingsRecord& settings, std::string_view text) {
  text = text.substr(0, kDataFileMaxLength);
  std::memcpy(settings.DataFile, text.data(), text.size());
  settings.DataFile[text.size()] = '\0';
}

}  // namespace

std::string DeriveSettingsPath(std::string_view executablePath) {
  const std::string_view taken = CutPath(executablePath, kExecutablePathTaken);
  std::size_t nameStart = 0;
  for (std::size_t i = taken.size(); i > 0; --i) {
    if (IsPathSeparator(taken[i - 1])) {
      nameStart = i;
      break;
    }
  }
  // Only the file name's own extension counts: never a dot in a directory, never a
  // leading dot of the name.
  for (std::size_t i = taken.size(); i > nameStart + 1; --i) {
    if (taken[i - 1] == '.') return std::string(taken.substr(0, i)) + "CFG";
  }
  return std::string(taken) + ".CFG";
}

void ResetSettings(TSettingsRecord& settings) {
  std::memset(&settings, 0, sizeof settings);
  CopyIntoDataFile(settings, DefaultDataFileName);
}

void LoadSettings(TSettingsRecord& settings, const std::string& settingsPath) {
  bool loaded = false;
  std::string read;
  // Whatever is not a whole regular file, a FIFO or a device included, means defaults.
  if (!ReadFileStart(settingsPath, kSettingsFileSize, read) && read.size() == kSettingsFileSize) {
    SettingsBytes bytes{};
    std::memcpy(bytes.data(), read.data(), bytes.size());
    settings = DecodeSettings(bytes);
    loaded = true;
  }
  if (!loaded) ResetSettings(settings);
  NormalizeSettings(settings, settingsPath);
}

void NormalizeSettings(TSettingsRecord& settings, std::string_view settingsPath) {
  if (settings.Language > 2) settings.Language = 0;
  settings.UnitSystem = 0;
  if (settings.DataFile[0] == '\0') {
    std::size_t separator = 0;
    for (std::size_t i = settingsPath.size(); i > 1; --i) {
      if (IsPathSeparator(settingsPath[i - 1])) {
        separator = i - 1;
        break;
      }
    }
    // The stored path is Windows-1250; a folder whose name the code page cannot hold
    // leaves the bare name, which lands in the current folder.
    const std::optional<std::string> folder =
        separator > 0 ? Utf8ToCp1250Exact(settingsPath.substr(0, separator + 1)) : std::nullopt;
    if (folder) {
      CopyIntoDataFile(settings, *folder + std::string(DefaultDataFileName));
    } else {
      CopyIntoDataFile(settings, DefaultDataFileName);
    }
  }
  settings.DataFile[kDataFileSize - 1] = '\0';
}

bool SaveSettings(const TSettingsRecord& settings, const std::string& settingsPath) {
  const SettingsBytes bytes = EncodeSettings(settings);
  return !ReplaceFile(settingsPath,
                      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                      InPlaceFallback::kWhenNoTempFile);
}

}  // namespace brimtal
