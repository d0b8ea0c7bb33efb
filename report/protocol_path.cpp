/*
 * Carries the operator's path between its two encodings: UTF-8 text is checked and stored as
 * Windows-1250, and FileSystemPath turns the stored path back into UTF-8 for file access. Text
 * with a problem returns before ProtocolPathOf, so its path stays empty.
 */
#include "protocol_path.h"

#include <algorithm>

#include "geometry/field_number.h"
#include "platform/path_text.h"
#include "texts/cp1250.h"

namespace brimtal {

std::string ProtocolPathOf(std::string_view cp1250Text) {
  std::string path = SetWorkText(cp1250Text);
  path.resize(std::min(path.size(), kProtocolPathMaxLength));
  return path;
}

CheckedPath CheckProtocolPath(std::string_view utf8Text) {
  CheckedPath checked;
  // Without the cast, a signed char of 0x80 or above would be negative and pass for a control
  // character.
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

std::string WithExtension(std::string_view path, std::string_view extension) {
  std::size_t nameStart = 0;
  for (std::size_t i = path.size(); i > 0; --i) {
    if (IsPathSeparator(path[i - 1])) {
      nameStart = i;
      break;
    }
  }
  const std::size_t dot = path.rfind('.');
  // The dot must come after the name's first character: "a.b/file" becomes "a.b/file.csv", and
  // ".txt" becomes ".txt.csv".
  const std::size_t stem = dot != std::string_view::npos && dot > nameStart ? dot : path.size();
  return std::string(path.substr(0, stem)) + std::string(extension);
}

std::string FileSystemPath(std::string_view cp1250Path) {
  return Cp1250ToUtf8(cp1250Path);
}

}  // namespace brimtal
