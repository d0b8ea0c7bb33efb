/*
 * Turns the settings record into its 1008 file bytes and back: two 32-bit numbers at offsets 0 and
 * 4, then the 1000 path bytes at 8. Neither direction checks a value, so a decoded record may hold
 * a language above 2 or a path without its NUL until NormalizeSettings repairs it.
 */
#include "settings_record.h"

#include <cstring>

namespace brimtal {
namespace {

void PutLe32(unsigned char* at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(v >> (8 * i));
}

std::uint32_t GetLe32(const unsigned char* at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(at[i]) << (8 * i);
  return v;
}

}  // namespace

std::string_view TSettingsRecord::DataFileView() const {
  // Bounded by the field's size, so a path filling all 1000 bytes without a NUL is not read past
  // its end.
  return {DataFile, strnlen(DataFile, kDataFileSize)};
}

void StoreDataFile(TSettingsRecord& record, std::string_view path) {
  path = path.substr(0, kDataFileMaxLength);
  // path must not point into this same record: its bytes would be cleared here before they are
  // copied.
  std::memset(record.DataFile, 0, kDataFileSize);
  std::memcpy(record.DataFile, path.data(), path.size());
}

SettingsBytes EncodeSettings(const TSettingsRecord& record) {
  SettingsBytes bytes{};
  PutLe32(&bytes[0], record.Language);
  PutLe32(&bytes[4], static_cast<std::uint32_t>(record.UnitSystem));
  std::memcpy(&bytes[8], record.DataFile, kDataFileSize);
  return bytes;
}

TSettingsRecord DecodeSettings(const SettingsBytes& bytes) {
  TSettingsRecord record{};
  record.Language = GetLe32(&bytes[0]);
  record.UnitSystem = static_cast<std::int32_t>(GetLe32(&bytes[4]));
  std::memcpy(record.DataFile, &bytes[8], kDataFileSize);
  return record;
}

}  // namespace brimtal
