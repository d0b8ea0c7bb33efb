#pragma once
// Preferences beyond the 1008-byte settings record, which files and peers rely on and so
// never changes: a small text file beside it (brimtal.ini beside brimtal.CFG), one
// "key=value" line each. A missing or damaged file, or a damaged line, means defaults.

#include <optional>
#include <string>
#include <string_view>

namespace brimtal {

struct Preferences {
  std::optional<double> tolerance;  // mm; nothing: no verdict
  bool operator==(const Preferences&) const = default;
};

// The settings path with its "CFG" extension replaced by "ini".
std::string PreferencesPathFor(std::string_view settingsPath);

std::string EncodePreferences(const Preferences& preferences);
Preferences DecodePreferences(std::string_view text);

Preferences LoadPreferences(const std::string& path);

// Written as safely as the settings; returns whether it was. Callers stay silent.
bool SavePreferences(const Preferences& preferences, const std::string& path);

}  // namespace brimtal
