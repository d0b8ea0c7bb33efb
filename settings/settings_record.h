#pragma once
// The settings record: the same 1008 bytes in memory and in the settings file.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace brimtal {

inline constexpr std::size_t kDataFileSize = 1000;
inline constexpr std::size_t kDataFileMaxLength = kDataFileSize - 1;
inline constexpr std::size_t kSettingsFileSize = 1008;

struct TSettingsRecord {
  std::uint32_t Language;        // 0 Czech, 1 English, 2 German
  std::int32_t UnitSystem;       // 0 metric, 1 imperial
  char DataFile[kDataFileSize];  // protocol path, NUL-terminated, Windows-1250

  std::string_view DataFileView() const;
};

static_assert(sizeof(TSettingsRecord) == kSettingsFileSize);
static_assert(offsetof(TSettingsRecord, Language) == 0);
static_assert(offsetof(TSettingsRecord, UnitSystem) == 4);
static_assert(offsetof(TSettingsRecord, DataFile) == 8);

// Stores a path of at most 999 bytes, every byte after it NUL.
void StoreDataFile(TSettingsRecord& record, std::string_view path);

using SettingsBytes = std::array<unsigned char, kSettingsFileSize>;

// File bytes are little-endian whatever the machine.
SettingsBytes EncodeSettings(const TSettingsRecord& record);
TSettingsRecord DecodeSettings(const SettingsBytes& bytes);

}  // namespace brimtal
