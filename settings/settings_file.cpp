#include "settings_file.h"

#include <cstdio>
#include <cstring>

#include "platform/file_replacement.h"
#include "platform/path_text.h"

namespace brimtal {
namespace {

// The bytes after the terminating NUL stay as they were: they are saved as loaded.
void CopyIntoDataFile(TSettingsRecord& settings, std::string_view text) {
  text = CutPath(text, kDataFileMaxLength);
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
  if (std::FILE* file = std::fopen(settingsPath.c_str(), "rb")) {
    SettingsBytes bytes{};
    loaded = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    std::fclose(file);
    if (loaded) settings = DecodeSettings(bytes);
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
    if (separator > 0) {
      CopyIntoDataFile(settings, std::string(settingsPath.substr(0, separator + 1)) +
                                     std::string(DefaultDataFileName));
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
