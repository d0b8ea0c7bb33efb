#include "platform/file_reading.h"

#include "platform/reserved_files.h"

#include <windows.h>

#include <algorithm>

#include "wide_path.h"

namespace brimtal {

std::error_code ReadFileStart(const std::string& path, std::size_t maxBytes, std::string& bytes) {
  bytes.clear();
  // The history's files are SQLite's alone: opening one would unlock it (reserved_files.h).
  if (IsReservedFile(path)) return std::make_error_code(std::errc::operation_not_permitted);
  HANDLE file = CreateFileW(WidePath(path).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // A folder refuses to open as a file, as if access were denied.
    const DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
      return std::make_error_code(std::errc::is_a_directory);
    return {static_cast<int>(error), std::system_category()};
  }
  std::error_code ec;
  // A pipe or a device (CON, NUL, COM1) is not a settings file.
  if (GetFileType(file) != FILE_TYPE_DISK) {
    ec = std::make_error_code(std::errc::invalid_argument);
  } else {
    // Sized by the file rather than by the limit: a 40-byte table read under a 1 MiB
    // limit must not zero a megabyte first. The byte past the size sees the end in the
    // first read; a file that grows meanwhile grows the buffer, up to the limit.
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size) || size.QuadPart < 0) size.QuadPart = 0;
    bytes.resize(static_cast<std::size_t>(
        std::min<ULONGLONG>(maxBytes, static_cast<ULONGLONG>(size.QuadPart) + 1)));
    std::size_t done = 0;
    while (done < maxBytes) {
      if (done == bytes.size()) bytes.resize(std::min(maxBytes, 2 * done + 4096));
      DWORD n = 0;
      if (!ReadFile(file, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &n,
                    nullptr)) {
        ec = {static_cast<int>(GetLastError()), std::system_category()};
        break;
      }
      if (n == 0) break;
      done += n;
    }
    bytes.resize(done);
  }
  CloseHandle(file);
  return ec;
}

}  // namespace brimtal
