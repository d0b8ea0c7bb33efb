/*
 * Checks for folders and creates them with their parents, judging by the attributes Windows
 * reports for the path.
 */
#include "platform/directories.h"

#include <windows.h>

#include <filesystem>

#include "wide_path.h"

namespace brimtal {

bool DirectoryExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::error_code FolderProblem(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    // Windows has several errors for a path that leads nowhere; they become one portable code,
    // while others, such as access denied, keep their Windows number.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
        error == ERROR_INVALID_NAME || error == ERROR_BAD_NETPATH || error == ERROR_DIRECTORY) {
      return std::make_error_code(std::errc::no_such_file_or_directory);
    }
    return {static_cast<int>(error), std::system_category()};
  }
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return std::make_error_code(std::errc::not_a_directory);
  }
  return {};
}

std::error_code ForceDirectories(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(WidePath(path)), ec);
  // The folder's presence decides, not ec: one that another process made meanwhile counts as
  // success.
  if (DirectoryExists(path)) return {};
  return ec ? ec : std::make_error_code(std::errc::not_a_directory);
}

}  // namespace brimtal
