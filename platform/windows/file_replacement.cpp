#include "platform/file_replacement.h"

#include "platform/path_text.h"
#include "platform/reserved_files.h"
#include "platform/temporary_names.h"

#include <windows.h>
// windows.h names its own ReplaceFile as a macro; ours is the one defined here.
#undef ReplaceFile

#include <atomic>
#include <chrono>
#include <cwchar>
#include <optional>
#include <vector>

#include "wide_path.h"

namespace brimtal {
namespace {

ReplaceFileFaults g_faults;

std::error_code LastError() {
  return {static_cast<int>(GetLastError()), std::system_category()};
}

class Handle {
 public:
  explicit Handle(HANDLE h) : h_(h) {}
  ~Handle() {
    if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return h_; }
  bool Close() {
    const HANDLE h = h_;
    h_ = INVALID_HANDLE_VALUE;
    return CloseHandle(h) != 0;
  }

 private:
  HANDLE h_;
};

std::error_code WriteAll(HANDLE file, std::string_view bytes) {
  const bool simulateFailure = g_faults.failWrite || g_faults.killMidWrite;
  if (simulateFailure) bytes = bytes.substr(0, bytes.size() / 2);
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD n = 0;
    if (!WriteFile(file, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &n,
                   nullptr)) {
      return LastError();
    }
    done += n;
  }
  if (g_faults.killMidWrite) TerminateProcess(GetCurrentProcess(), 9);
  if (simulateFailure) return std::make_error_code(std::errc::no_space_on_device);
  return {};
}

// What stands at the path: nothing, a plain file (with its attributes), or something a
// protocol must never go into.
std::error_code Inspect(const std::wstring& path, bool& exists) {
  exists = false;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) return {};
    return {static_cast<int>(error), std::system_category()};
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return std::make_error_code(std::errc::is_a_directory);
  // The operator protected this file.
  if (attributes & FILE_ATTRIBUTE_READONLY)
    return std::make_error_code(std::errc::permission_denied);
  // A device name (NUL, CON, COM1) answers like a file: look at what opens.
  Handle probe(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (probe.get() != INVALID_HANDLE_VALUE && GetFileType(probe.get()) != FILE_TYPE_DISK) {
    return std::make_error_code(std::errc::invalid_argument);
  }
  exists = true;
  return {};
}

std::error_code WriteInPlace(const std::wstring& path, std::string_view bytes) {
  Handle file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, TRUNCATE_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) return LastError();
  std::error_code ec = WriteAll(file.get(), bytes);
  if (!ec && !FlushFileBuffers(file.get())) ec = LastError();
  if (!file.Close() && !ec) ec = LastError();
  return ec;
}

// A process object outlives its process while anyone holds a handle to it, so opening
// it proves nothing: it must also not be signalled. A PID in use again counts as
// running, which only keeps a temporary longer.
bool ProcessHasEnded(unsigned long pid) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, pid);
  if (process == nullptr) return GetLastError() == ERROR_INVALID_PARAMETER;
  const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
  CloseHandle(process);
  return ended;
}

// Seconds since a file was last written, by the file's own time stamp.
std::chrono::seconds AgeOf(const FILETIME& written) {
  FILETIME nowTime{};
  GetSystemTimeAsFileTime(&nowTime);
  const auto ticks = [](const FILETIME& t) {
    return (static_cast<long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  return std::chrono::seconds((ticks(nowTime) - ticks(written)) / 10000000);  // 100 ns ticks
}

// The temporaries a killed write left: this computer's of a process that has ended, and
// anyone's abandoned long ago (temporary_names.h). Another PC's that may still be writing
// stays.
void RemoveStaleTemporaries(const std::wstring& folder) {
  WIN32_FIND_DATAW found{};
  const std::wstring pattern = folder + L"\\" + WidePath(std::string(kTemporaryPrefix)) + L"*";
  HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  std::vector<std::wstring> stale;
  do {
    const std::optional<TemporaryName> name = ParseTemporaryName(Utf8Path(found.cFileName));
    if (name && MayRemoveTemporary(*name, AgeOf(found.ftLastWriteTime), ProcessHasEnded)) {
      stale.push_back(found.cFileName);
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
  for (const std::wstring& name : stale) DeleteFileW((folder + L"\\" + name).c_str());
}

std::wstring TemporaryIn(const std::wstring& folder) {
  static std::atomic<unsigned> counter{0};
  return folder + L"\\" + WidePath(TemporaryNameStart()) + std::to_wstring(counter++);
}

HANDLE CreateTemporary(const std::wstring& temp) {
  return CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN,
                     nullptr);
}

// Writes the bytes to the open temporary, flushes it and moves it to target with these
// flags; the temporary goes whatever fails.
std::error_code FinishTemporary(Handle& file, const std::wstring& temp, std::string_view bytes,
                                DWORD moveFlags, const std::wstring& target) {
  std::error_code ec = WriteAll(file.get(), bytes);
  if (!ec && !FlushFileBuffers(file.get())) ec = LastError();
  if (!file.Close() && !ec) ec = LastError();
  if (!ec && g_faults.killBeforeRename) TerminateProcess(GetCurrentProcess(), 9);
  if (!ec) {
    // The new file must not stay hidden once it carries the protocol's name.
    SetFileAttributesW(temp.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!MoveFileExW(temp.c_str(), target.c_str(), moveFlags | MOVEFILE_WRITE_THROUGH)) {
      ec = LastError();
    }
  }
  if (ec) DeleteFileW(temp.c_str());
  return ec;
}

}  // namespace

std::error_code ReplaceFile(const std::string& path, std::string_view bytes,
                            InPlaceFallback fallback) {
  if (IsReservedFile(path)) return std::make_error_code(std::errc::operation_not_permitted);
  const std::wstring target = WidePath(path);
  bool exists = false;
  if (const std::error_code refused = Inspect(target, exists)) return refused;

  const std::wstring folder = WidePath(FolderOf(path));
  RemoveStaleTemporaries(folder);
  const std::wstring temp = TemporaryIn(folder);
  Handle file(CreateTemporary(temp));
  if (file.get() == INVALID_HANDLE_VALUE) {
    if (fallback == InPlaceFallback::kWhenNoTempFile && exists &&
        GetLastError() == ERROR_ACCESS_DENIED) {
      return WriteInPlace(target, bytes);
    }
    return LastError();
  }
  return FinishTemporary(file, temp, bytes, MOVEFILE_REPLACE_EXISTING, target);
}

std::error_code WriteNewFile(const std::string& path, std::string_view bytes) {
  if (IsReservedFile(path)) return std::make_error_code(std::errc::operation_not_permitted);
  const std::wstring folder = WidePath(FolderOf(path));
  RemoveStaleTemporaries(folder);
  const std::wstring temp = TemporaryIn(folder);
  Handle file(CreateTemporary(temp));
  if (file.get() == INVALID_HANDLE_VALUE) return LastError();
  // Without MOVEFILE_REPLACE_EXISTING the move fails where anything has the name.
  const std::error_code ec = FinishTemporary(file, temp, bytes, 0, WidePath(path));
  if (ec.category() == std::system_category() &&
      (ec.value() == static_cast<int>(ERROR_ALREADY_EXISTS) ||
       ec.value() == static_cast<int>(ERROR_FILE_EXISTS))) {
    return std::make_error_code(std::errc::file_exists);
  }
  return ec;
}

void SetReplaceFileFaultsForTesting(const ReplaceFileFaults& faults) {
  g_faults = faults;
}

}  // namespace brimtal
