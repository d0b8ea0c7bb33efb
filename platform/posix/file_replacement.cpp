#include "platform/file_replacement.h"

#include "platform/path_text.h"
#include "platform/reserved_files.h"
#include "platform/temporary_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace brimtal {
namespace {

ReplaceFileFaults g_faults;

std::error_code LastError() {
  return {errno, std::generic_category()};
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

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes now, so that the error of a delayed write shows.
  std::error_code Close() {
    const int fd = fd_;
    fd_ = -1;
    return close(fd) == 0 ? std::error_code() : LastError();
  }

 private:
  int fd_;
};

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

std::error_code RefuseUnlessRegular(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return std::make_error_code(std::errc::is_a_directory);
  if (!S_ISREG(st.st_mode)) return std::make_error_code(std::errc::invalid_argument);
  // The operator protected this file; root would otherwise overwrite it regardless.
  if ((st.st_mode & 0222) == 0) return std::make_error_code(std::errc::permission_denied);
  return {};
}

std::error_code WriteInPlace(const std::string& path, std::string_view bytes) {
  // Non-blocking, so that a FIFO put there since the check cannot hold the window.
  Descriptor fd(open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) return LastError();
  struct stat st {};
  if (fstat(fd.get(), &st) != 0) return LastError();
  if (const std::error_code refused = RefuseUnlessRegular(st)) return refused;
  if (ftruncate(fd.get(), 0) != 0) return LastError();
  std::error_code ec = WriteAll(fd.get(), bytes);
  if (!ec && fsync(fd.get()) != 0) ec = LastError();
  const std::error_code closed = fd.Close();
  return ec ? ec : closed;
}

void SyncDirectory(const std::string& dir) {
  Descriptor fd(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() >= 0) (void)fsync(fd.get());
}

bool ProcessIsGone(unsigned long pid) {
  return pid > static_cast<unsigned long>(INT_MAX) ||
         (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
}

// The temporaries a killed write left: this computer's of a process that is gone, and
// anyone's abandoned long ago (temporary_names.h). Another PC's that may still be writing
// stays.
void RemoveStaleTemporaries(const std::string& dir) {
  DIR* listing = opendir(dir.c_str());
  if (listing == nullptr) return;
  std::vector<std::string> stale;
  const auto now = std::chrono::system_clock::now();
  while (const dirent* entry = readdir(listing)) {
    const std::optional<TemporaryName> name = ParseTemporaryName(entry->d_name);
    struct stat st {};
    if (!name || fstatat(dirfd(listing), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    const auto age = std::chrono::duration_cast<std::chrono::seconds>(
        now - std::chrono::system_clock::from_time_t(st.st_mtime));
    if (MayRemoveTemporary(*name, age, ProcessIsGone)) stale.emplace_back(entry->d_name);
  }
  closedir(listing);
  for (const std::string& name : stale) (void)unlink((dir + "/" + name).c_str());
}

// A new temporary in dir, open for writing; its name in temp.
int MakeTemporary(const std::string& dir, std::string& temp) {
  temp = (dir == "/" ? std::string() : dir) + "/" + TemporaryNameStart() + "XXXXXX";
  return mkostemp(temp.data(), O_CLOEXEC);
}

// Writes the bytes to the open temporary, flushes it and puts it in place; the temporary
// goes whatever fails.
std::error_code FinishTemporary(Descriptor& fd, const std::string& temp, std::string_view bytes,
                                const std::function<std::error_code()>& place) {
  std::error_code ec = WriteAll(fd.get(), bytes);
  if (!ec && fsync(fd.get()) != 0) ec = LastError();
  const std::error_code closed = fd.Close();
  if (!ec) ec = closed;
  if (!ec && g_faults.killBeforeRename) raise(SIGKILL);
  if (!ec) ec = place();
  if (ec) unlink(temp.c_str());
  return ec;
}

// Renames temp to path only while nothing of that name is there, link or file: atomically
// where the file system can (renameat2, else a hard link), else after a look.
std::error_code PlaceNew(const std::string& temp, const std::string& path) {
  if (renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) return {};
  if (errno != EINVAL && errno != ENOSYS) return LastError();
  if (link(temp.c_str(), path.c_str()) == 0) {
    unlink(temp.c_str());
    return {};
  }
  if (errno != EPERM && errno != EOPNOTSUPP) return LastError();
  struct stat st {};
  if (lstat(path.c_str(), &st) == 0) return std::make_error_code(std::errc::file_exists);
  return rename(temp.c_str(), path.c_str()) == 0 ? std::error_code() : LastError();
}

mode_t NewFileMode() {
  // The mode open(..., 0666) would give; the umask can only be read by setting it.
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::error_code ReplaceFile(const std::string& path, std::string_view bytes,
                            InPlaceFallback fallback) {
  const std::string target = FinalTarget(path);
  if (IsReservedFile(target)) return std::make_error_code(std::errc::operation_not_permitted);
  // O_PATH opens neither a FIFO nor a device, so looking cannot block or have effects.
  struct stat st {};
  bool exists = false;
  {
    Descriptor probe(open(target.c_str(), O_PATH | O_CLOEXEC));
    if (probe.get() >= 0) {
      if (fstat(probe.get(), &st) != 0) return LastError();
      exists = true;
    } else if (errno != ENOENT) {
      return LastError();
    }
  }
  if (exists) {
    if (const std::error_code refused = RefuseUnlessRegular(st)) return refused;
  }

  const std::string dir = FolderOf(target);
  RemoveStaleTemporaries(dir);
  std::string temp;
  Descriptor fd(MakeTemporary(dir, temp));
  if (fd.get() < 0) {
    if (fallback == InPlaceFallback::kWhenNoTempFile && exists &&
        (errno == EACCES || errno == EROFS || errno == EPERM)) {
      return WriteInPlace(target, bytes);
    }
    return LastError();
  }
  if (exists) {
    // Root keeps another user's protocol theirs; anyone else cannot and need not.
    (void)fchown(fd.get(), st.st_uid, st.st_gid);
    (void)fchmod(fd.get(), st.st_mode & 07777);
  } else {
    (void)fchmod(fd.get(), NewFileMode());
  }
  if (const std::error_code ec = FinishTemporary(fd, temp, bytes, [&] {
        return rename(temp.c_str(), target.c_str()) == 0 ? std::error_code() : LastError();
      })) {
    return ec;
  }
  SyncDirectory(dir);
  return {};
}

std::error_code WriteNewFile(const std::string& path, std::string_view bytes) {
  if (IsReservedFile(path)) return std::make_error_code(std::errc::operation_not_permitted);
  const std::string dir = FolderOf(path);
  RemoveStaleTemporaries(dir);
  std::string temp;
  Descriptor fd(MakeTemporary(dir, temp));
  if (fd.get() < 0) return LastError();
  (void)fchmod(fd.get(), NewFileMode());
  if (const std::error_code ec =
          FinishTemporary(fd, temp, bytes, [&] { return PlaceNew(temp, path); })) {
    return ec;
  }
  SyncDirectory(dir);
  return {};
}

void SetReplaceFileFaultsForTesting(const ReplaceFileFaults& faults) {
  g_faults = faults;
}

}  // namespace brimtal
