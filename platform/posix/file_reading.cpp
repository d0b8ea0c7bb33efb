#include "platform/file_reading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace brimtal {

std::error_code ReadFileStart(const std::string& path, std::size_t maxBytes, std::string& bytes) {
  bytes.clear();
  // Non-blocking: opening a FIFO for reading would otherwise wait for a writer.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return {errno, std::generic_category()};
  std::error_code ec;
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    ec = {errno, std::generic_category()};
  } else if (!S_ISREG(st.st_mode)) {
    ec = std::make_error_code(std::errc::invalid_argument);
  } else {
    bytes.resize(maxBytes);
    std::size_t done = 0;
    while (done < maxBytes) {
      const ssize_t n = read(fd, bytes.data() + done, maxBytes - done);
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
