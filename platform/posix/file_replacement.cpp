#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <system_error>

#include "platform/file_replacement.h"

namespace brimtal {
namespace {

ReplaceFileFaults g_faults;

std::string ParentOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Follows symbolic links in the last component, so that the link itself survives.
std::string FinalTarget(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    char buf[PATH_MAX];
    const ssize_t n = readlink(path.c_str(), buf, sizeof buf - 1);
    if (n < 0) return path;
    std::string link(buf, static_cast<std::size_t>(n));
    if (link.empty() || link[0] != '/') {
      const auto slash = path.rfind('/');
      if (slash != std::string::npos) link = path.substr(0, slash + 1) + link;
    }
    path = std::move(link);
  }
  return path;
}

std::error_code LastError() {
  return {errno, std::generic_category()};
}

std::error_code WriteAll(int fd, std::string_view bytes) {
  // A simulated full disk: half of the bytes arrive, then the write fails.
  const bool simulateFailure = g_faults.failWrite || g_faults.killMidWrite;
  if (simulateFailure) bytes = bytes.substr(0, bytes.size() / 2);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    done += static_cast<std::size_t>(n);
  }
  if (g_faults.killMidWrite) raise(SIGKILL);
  if (simulateFailure) return std::make_error_code(std::errc::no_space_on_device);
  return {};
}

std::error_code WriteInPlace(const std::string& path, std::string_view bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return LastError();
  std::error_code ec = WriteAll(fd, bytes);
  if (close(fd) != 0 && !ec) ec = LastError();
  return ec;
}

void SyncDirectory(const std::string& dir) {
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)fsync(fd);
  close(fd);
}

}  // namespace

std::error_code ReplaceFile(const std::string& path, std::string_view bytes,
                            InPlaceFallback fallback) {
  const std::string target = FinalTarget(path);
  struct stat st {};
  const bool exists = stat(target.c_str(), &st) == 0;
  if (exists) {
    if (S_ISDIR(st.st_mode)) return std::make_error_code(std::errc::is_a_directory);
    // A device or pipe cannot be replaced by a file: write to it as it is.
    if (!S_ISREG(st.st_mode)) return WriteInPlace(target, bytes);
    // The operator protected this file; root would otherwise overwrite it regardless.
    if ((st.st_mode & 0222) == 0) return std::make_error_code(std::errc::permission_denied);
  }

  static std::atomic<unsigned> counter{0};
  const std::string dir = ParentOf(target);
  const auto slash = target.rfind('/');
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  const std::string temp = (dir == "/" ? std::string() : dir) + "/." + base + ".tmp-" +
                           std::to_string(getpid()) + "-" + std::to_string(counter++);

  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (fallback == InPlaceFallback::kWhenNoTempFile &&
        (errno == EACCES || errno == EROFS || errno == EPERM)) {
      return WriteInPlace(target, bytes);
    }
    return LastError();
  }
  if (exists) (void)fchmod(fd, st.st_mode & 07777);
  std::error_code ec = WriteAll(fd, bytes);
  if (!ec && fsync(fd) != 0) ec = LastError();
  if (close(fd) != 0 && !ec) ec = LastError();
  if (!ec && g_faults.killBeforeRename) raise(SIGKILL);
  if (!ec && rename(temp.c_str(), target.c_str()) != 0) ec = LastError();
  if (ec) {
    unlink(temp.c_str());
    return ec;
  }
  SyncDirectory(dir);
  return {};
}

void SetReplaceFileFaultsForTesting(const ReplaceFileFaults& faults) {
  g_faults = faults;
}

}  // namespace brimtal
