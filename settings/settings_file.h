#pragma once
// The settings file beside the executable: its path, loading, repairing and saving.
// Nothing here reports to the user; every fault ends in a usable record.

#include <string>
#include <string_view>

#include "settings_record.h"

namespace brimtal {

inline constexpr std::string_view DefaultDataFileName = "Brimtal.TXT";
inline constexpr std::size_t kExecutablePathTaken = 300;

// The executable's path with the extension of its file name replaced by "CFG",
// or ".CFG" appended when the file name has none.
std::string DeriveSettingsPath(std::string_view executablePath);

// Czech, metric, the bare default protocol name; every other byte zero.
void ResetSettings(TSettingsRecord& settings);

// Reads the first 1008 bytes of the file, or takes the defaults, then repairs the record.
void LoadSettings(TSettingsRecord& settings, const std::string& settingsPath);

void NormalizeSettings(TSettingsRecord& settings, std::string_view settingsPath);

// Writes all 1008 bytes, replacing the old file only once the new one is complete.
// Returns whether it was written; callers stay silent either way.
bool SaveSettings(const TSettingsRecord& settings, const std::string& settingsPath);

}  // namespace brimtal
