/*
 * Formats a protocol and puts its bytes at a Windows-1250 path, making the folder first; both ways
 * of writing end in WriteProtocolBytes.
 */
#include "protocol_writer.h"

#include "protocol_path.h"

#include "platform/directories.h"
#include "platform/file_replacement.h"
#include "platform/path_text.h"

namespace brimtal {

std::optional<std::string> ProtocolDirectoryPart(const std::string& path) {
  // Scans back to the last separator, so "out/p.txt" gives "out"; index 0 is not examined, so
  // "/p.txt" has no directory part.
  for (std::size_t i = path.size(); i > 1; --i) {
    if (IsPathSeparator(path[i - 1])) return path.substr(0, i - 1);
  }
  return std::nullopt;
}

void MakeProtocolFolder(const std::string& path) {
  if (const auto directory = ProtocolDirectoryPart(path)) {
    const std::string native = FileSystemPath(*directory);
    // A failure is dropped here; the caller learns of trouble only through the error code of the
    // replacement that follows.
    if (!DirectoryExists(native)) (void)ForceDirectories(native);
  }
}

std::error_code WriteProtocol(const std::string& path, const ProtocolValues& values,
                              Language language, const Measurements& measurements,
                              const GrindRoll& roll) {
  return WriteProtocolBytes(path, FormatProtocol(values, language, measurements, roll));
}

std::error_code WriteProtocolBytes(const std::string& path, std::string_view bytes) {
  MakeProtocolFolder(path);
  // A protocol the operator may write stays writable in a folder that refuses new files.
  return ReplaceFile(FileSystemPath(path), bytes, InPlaceFallback::kWhenNoTempFile);
}

}  // namespace brimtal
