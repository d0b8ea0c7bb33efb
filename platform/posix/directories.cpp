/*
 * Checks folders through stat, which follows symbolic links, so a link to a folder counts as one.
 */
#include "platform/directories.h"

#include <sys/stat.h>

#include <cerrno>

#include <filesystem>

namespace brimtal {

bool DirectoryExists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::error_code FolderProblem(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    // Under a file, the folder is as missing as anywhere else.
    if (errno == ENOENT || errno == ENOTDIR) {
      return std::make_error_code(std::errc::no_such_file_or_directory);
    }
    return {errno, std::generic_category()};
  }
  if (!S_ISDIR(st.st_mode)) return std::make_error_code(std::errc::not_a_directory);
  return {};
}

std::error_code ForceDirectories(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // What stands there now decides, not ec: a folder that another process made meanwhile is a
  // success.
  if (DirectoryExists(path)) return {};
  // Without an error from the call, not_a_directory keeps the failure from reading as success.
  return ec ? ec : std::make_error_code(std::errc::not_a_directory);
}

}  // namespace brimtal
