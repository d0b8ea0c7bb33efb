#include "platform/path_text.h"

namespace brimtal {

std::string FolderOf(std::string_view path) {
  std::size_t slash = path.size();
  while (slash > 0 && !IsPathSeparator(path[slash - 1])) --slash;
  if (slash == 0) return ".";
  return std::string(path.substr(0, slash == 1 ? 1 : slash - 1));
}

// File-system paths are UTF-8 on every platform inside the program.
std::string_view CutPath(std::string_view path, std::size_t maxBytes) {
  if (path.size() <= maxBytes) return path;
  std::size_t end = maxBytes;
  // Step back over UTF-8 continuation bytes to the start of the character cut through.
  while (end > 0 && (static_cast<unsigned char>(path[end]) & 0xC0) == 0x80) --end;
  return path.substr(0, end);
}

}  // namespace brimtal
