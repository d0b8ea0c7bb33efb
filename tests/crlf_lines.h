#pragma once
// A file's CR LF lines, for comparing protocols and CSV files line by line.

#include <string>
#include <vector>

namespace brimtal::testing {

inline std::vector<std::string> CrLfLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", at);
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

}  // namespace brimtal::testing
