#include "platform/file_reading.h"

#include "platform/reserved_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace brimtal {

std::error_code ReadFileStart(const std::string& path, std::size_t maxBytes, std::string& bytes) {
  bytes.clear();
  // The history's files are SQLite's alone: opening one would unlock it (reserved_files.h).
  if (IsReservedFile(path)) return std::make_error_code(std::errc::operation_not_permitted);
  // Non-blocking: opening a FIFO for reading would otherwise wait for a writer.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    // A socket, or a device with nothing behind it, refuses to open: no plain file either.
    if (errno == ENXIO) return std::make_error_code(std::errc::invalid_argument);
    return {errno, std::generic_category()};
  }
  std::error_code ec;
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    ec = {errno, std::generic_category()};
  } else if (!S_ISREG(st.st_mode)) {
    ec = std::make_error_code(S_ISDIR(st.st_mode) ? std::errc::is_a_directory
                                                  : std::errc::invalid_argument);
  } else {
    // Sized by the file rather than by the limit: a 40-byte table read under a 1 MiB
    // limit must not zero a megabyte first. The byte past the size sees the end in the
    // first read; a file that grows meanwhile grows the buffer, up to the limit.
    const auto size = static_cast<std::size_t>(std::max<off_t>(st.st_size, 0));
    bytes.resize(std::min(maxBytes, size + 1));
    std::size_t done = 0;
    while (done < maxBytes) {
      if (done == bytes.size()) bytes.resize(std::min(maxBytes, 2 * done + 4096));
      const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        ec = {errno, std::generic_category()};
        break;
      }
      if (n == 0) break;
      done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
  }
  close(fd);
  return ec;
}

}  // namespace brimtal
