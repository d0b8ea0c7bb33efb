#include "platform/path_text.h"

namespace brimtal {

// File-system paths are UTF-8 on every platform inside the program.
std::string_view CutPath(std::string_view path, std::size_t maxBytes) {
  if (path.size() <= maxBytes) return path;
  std::size_t end = maxBytes;
  // Step back over UTF-8 continuation bytes to the start of the character cut through.
  while (end > 0 && (static_cast<unsigned char>(path[end]) & 0xC0) == 0x80) --end;
  return path.substr(0, end);
}

}  // namespace brimtal
