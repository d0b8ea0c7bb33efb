#include "protocol_writer.h"

#include "settings/platform.h"

namespace brimtal {

std::optional<std::string> ProtocolDirectoryPart(const std::string& path) {
  for (std::size_t i = path.size(); i > 1; --i) {
    if (IsPathSeparator(path[i - 1])) return path.substr(0, i - 1);
  }
  return std::nullopt;
}

bool WriteProtocol(const std::string& path, const ProtocolValues& values, std::uint32_t language) {
  if (const auto directory = ProtocolDirectoryPart(path);
      directory && !DirectoryExists(*directory)) {
    ForceDirectories(*directory);
  }
  return ReplaceFile(path, FormatProtocol(values, language), InPlaceFallback::kNever);
}

}  // namespace brimtal
