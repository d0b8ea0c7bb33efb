#pragma once
// The protocol path as the operator sets it, typed or chosen.

#include <string>
#include <string_view>

#include "settings/settings_record.h"

namespace brimtal {

// The path a text stands for: up to its first NUL, at most 999 bytes, never cut inside a
// character.
std::string ProtocolPathOf(std::string_view text);

// Stores the path in Settings.DataFile, every byte after it NUL, and returns what was
// stored: the text the path edit is to show.
std::string SetDataFile(TSettingsRecord& settings, std::string_view text);

}  // namespace brimtal
