#pragma once
// A fresh directory for one test, removed with everything in it afterwards.

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace brimtal::testing {

// A UTF-8 path for the standard library, which would read a narrow string in the ANSI
// code page on Windows.
inline std::filesystem::path Utf8(const std::string& path) {
  return std::u8string(path.begin(), path.end());
}

class TempDir {
 public:
  TempDir() {
#ifdef _WIN32
    // No mkdtemp here: a random name, retried until create_directory makes a new one.
    std::random_device random;
    do {
      path_ = std::filesystem::temp_directory_path() / ("brimtal-" + std::to_string(random()));
    } while (!std::filesystem::create_directory(path_));
#else
    std::string pattern = (std::filesystem::temp_directory_path() / "brimtal-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
#endif
  }
  ~TempDir() {
    std::error_code ec;
    // Tests may leave read-only directories behind; open them up before removing.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ec);
    }
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const {
    return path_;
  }
  // UTF-8, as the program's own paths are.
  std::string operator/(const std::string& name) const {
    const std::u8string joined = (path_ / Utf8(name)).u8string();
    return {joined.begin(), joined.end()};
  }

 private:
  std::filesystem::path path_;
};

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(Utf8(path), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(Utf8(path), std::ios::binary) << bytes;
}

#ifdef _WIN32
// Whether a read-only mode stops this process. Never on Windows, whose read-only
// attribute does not stop new files in a folder.
inline bool PermissionBitsBite() {
  return false;
}
#else
inline bool RunningAsRoot() {
  return geteuid() == 0;
}

// Whether a read-only mode stops this process: not when it runs as root.
inline bool PermissionBitsBite() {
  return !RunningAsRoot();
}

// Runs work in a child process and tells whether SIGKILL ended it.
template <typename Work>
bool KilledWhileRunning(Work&& work) {
  const pid_t pid = fork();
  if (pid == 0) {
    work();
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}
#endif

// chmod where there is none as well: on Windows a missing write bit is the read-only
// attribute.
inline void SetMode(const std::filesystem::path& path, unsigned mode) {
  std::filesystem::permissions(path, static_cast<std::filesystem::perms>(mode));
}

inline std::size_t FilesIn(const std::filesystem::path& dir) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

}  // namespace brimtal::testing
