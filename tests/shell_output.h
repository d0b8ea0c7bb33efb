#pragma once
// What a shell command prints, for the tests that read a PDF through poppler's tools.

#ifndef _WIN32
#include <cstdio>
#include <string>

namespace brimtal::testing {

inline std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

}  // namespace brimtal::testing
#endif
