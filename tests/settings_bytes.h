#pragma once
// The bytes of a settings file, put together by hand so that a test never relies on the
// writer it checks.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "settings/settings_record.h"

namespace brimtal::testing {

inline std::string SettingsBytes(std::uint32_t language, const std::string& path,
                                 std::int32_t unitSystem = 0) {
  std::string bytes(kSettingsFileSize, '\0');
  std::memcpy(&bytes[0], &language, 4);
  std::memcpy(&bytes[4], &unitSystem, 4);
  std::memcpy(&bytes[8], path.data(), std::min(path.size(), kDataFileSize));
  return bytes;
}

}  // namespace brimtal::testing
