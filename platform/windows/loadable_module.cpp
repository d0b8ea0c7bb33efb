#include "platform/module_loading.h"

#include <windows.h>

#include "platform/executable_path.h"
#include "platform/path_text.h"
#include "system_text.h"
#include "wide_path.h"

namespace brimtal {

ModuleEntry FindModuleEntry(const char* file, const char* entry, std::string& error) {
  // Only beside the program, never along PATH or the current folder: a user's folder must
  // not be able to supply a library. Its own dependencies (Qt, libpq) are looked for
  // beside it first.
  const std::string program = ExecutablePath();
  if (program.empty()) {
    error = std::string(file) + ": the program's own folder is unknown";
    return nullptr;
  }
  const std::string path = FolderOf(program) + "\\" + file;
  HMODULE handle = LoadLibraryExW(WidePath(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (handle == nullptr) {
    const DWORD code = GetLastError();
    error = std::string(file) + ": " + SystemText(code);
    return nullptr;
  }
  // Through void (*)(), the type GCC takes as "any function": FARPROC is not the entry's.
  auto* function =
      reinterpret_cast<ModuleEntry>(reinterpret_cast<void (*)()>(GetProcAddress(handle, entry)));
  if (function == nullptr) error = std::string(file) + ": no " + entry;
  return function;
}

}  // namespace brimtal
