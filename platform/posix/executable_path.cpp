/*
 * Resolves the /proc/self/exe link to the running program's path; a failed read gives an empty
 * string.
 */
#include "platform/executable_path.h"

#include <filesystem>
#include <system_error>

namespace brimtal {

std::string ExecutablePath() {
  std::error_code ec;
  auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : path.string();
}

}  // namespace brimtal
