/*
 * Turns typed text into the protocol path, kept in Windows-1250, and that path back into UTF-8 for
 * the file system. CheckProtocolPath reports control characters first, then characters
 * Windows-1250 lacks, and only then shortens.
 */
#include "data_file.h"

#include <algorithm>

#include "geometry/field_number.h"
#include "texts/cp1250.h"

namespace brimtal {

std::string ProtocolPathOf(std::string_view cp1250Text) {
  std::string path = SetWorkText(cp1250Text);
  // Windows-1250 has one byte a character, so a cut by bytes cannot split one.
  path.resize(std::min(path.size(), kProtocolPathMaxLength));
  return path;
}

CheckedPath CheckProtocolPath(std::string_view utf8Text) {
  CheckedPath checked;
  const auto control = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == '\x7F'; };
  if (std::any_of(utf8Text.begin(), utf8Text.end(), control)) {
    checked.problem = PathProblem::kControlCharacter;
    return checked;
  }
  const std::optional<std::string> cp1250 = Utf8ToCp1250Exact(utf8Text);
  if (!cp1250) {
    checked.problem = PathProblem::kUnsupportedCharacter;
    return checked;
  }
  checked.path = ProtocolPathOf(*cp1250);
  return checked;
}

std::string FileSystemPath(std::string_view cp1250Path) {
  return Cp1250ToUtf8(cp1250Path);
}

}  // namespace brimtal
