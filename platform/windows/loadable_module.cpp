#include "platform/loadable_module.h"

#include <windows.h>

#include <map>
#include <mutex>

#include "platform/executable_path.h"
#include "platform/path_text.h"
#include "wide_path.h"

namespace brimtal {
namespace {

// The system's own words for an error, in the language Windows speaks, without its line end.
std::string SystemMessage(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message = n > 0 && text != nullptr ? Utf8Path(std::wstring_view(text, n))
                                                 : "error " + std::to_string(error);
  LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == ' ' || message.back() == '.')) {
    message.pop_back();
  }
  return message;
}

}  // namespace

LoadedModule LoadModule(const char* file, const char* entry) {
  static std::mutex mutex;
  static std::map<std::string, LoadedModule> loaded;
  const std::lock_guard lock(mutex);
  const std::string key = std::string(file) + '\n' + entry;
  if (const auto found = loaded.find(key); found != loaded.end() && found->second.table)
    return found->second;
  LoadedModule result;
  // Only beside the program, never along PATH or the current folder: a user's folder must
  // not be able to supply a library. Its own dependencies (Qt, libpq) are looked for
  // beside it first.
  const std::string program = ExecutablePath();
  if (program.empty()) {
    result.error = std::string(file) + ": the program's own folder is unknown";
    return result;
  }
  const std::string path = FolderOf(program) + "\\" + file;
  HMODULE handle = LoadLibraryExW(WidePath(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (handle == nullptr) {
    result.error = std::string(file) + ": " + SystemMessage(GetLastError());
    return result;
  }
  using Entry = const void* (*)();
  auto* function = reinterpret_cast<Entry>(GetProcAddress(handle, entry));
  if (function == nullptr) {
    result.error = std::string(file) + ": no " + entry;
    return result;
  }
  result.table = function();
  if (result.table == nullptr) result.error = std::string(file) + ": " + entry + " gave nothing";
  loaded[key] = result;
  return result;
}

}  // namespace brimtal
