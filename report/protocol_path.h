#pragma once
// The protocol path as the operator sets it, typed or chosen. It is Windows-1250 text like
// every other text of the program: 999 characters are 999 bytes whatever the letters.

#include <string>
#include <string_view>

namespace brimtal {

inline constexpr std::size_t kProtocolPathMaxLength = 999;

// The path a Windows-1250 text stands for: up to its first NUL, at most 999 bytes.
std::string ProtocolPathOf(std::string_view cp1250Text);

enum class PathProblem {
  kNone,
  kUnsupportedCharacter,  // a character Windows-1250 cannot hold
  kControlCharacter,      // a line feed, tab or other control character
};

struct CheckedPath {
  PathProblem problem = PathProblem::kNone;
  std::string path;  // Windows-1250, cut as ProtocolPathOf cuts; empty with a problem
};

// The path a text of the window (UTF-8) stands for, or why it cannot be stored unchanged.
CheckedPath CheckProtocolPath(std::string_view utf8Text);

// The path with its file name's extension replaced (or, without one, extended): the
// CSV and PDF beside a protocol. extension includes its dot.
std::string WithExtension(std::string_view path, std::string_view extension);

// The name the file system knows the file by (UTF-8); the platform turns it into wide
// names where the system wants them.
std::string FileSystemPath(std::string_view cp1250Path);

}  // namespace brimtal
