#include "data_file.h"

#include <cstring>

#include "geometry/field_number.h"
#include "settings/platform.h"

namespace brimtal {

std::string ProtocolPathOf(std::string_view text) {
  return std::string(CutPath(SetWorkText(text), kDataFileMaxLength));
}

std::string SetDataFile(TSettingsRecord& settings, std::string_view text) {
  std::string path = ProtocolPathOf(text);
  std::memset(settings.DataFile, 0, kDataFileSize);
  std::memcpy(settings.DataFile, path.data(), path.size());
  return path;
}

}  // namespace brimtal
