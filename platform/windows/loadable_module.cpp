#include "platform/module_loading.h"

#include <windows.h>

#include "platform/executable_path.h"
#include "platform/path_text.h"
#include "system_text.h"
#include "wide_path.h"

namespace brimtal {

ModuleEntry FindModuleEntry(const char* file, const char* entry, std::string& error) {
  // Only beside the program, never along PATH or the current folder: a user's folder must
  // not be able to supply a library, nor one that it needs (Qt, libpq, OpenSSL), which are
  // looked for in its own folder and System32 alone.
  const std::string program = ExecutablePath();
  if (program.empty()) {
    error = std::string(file) + ": the program's own folder is unknown";
    return nullptr;
  }
  const std::string path = FolderOf(program) + "\\" + file;
  HMODULE handle = LoadLibraryExW(WidePath(path).c_str(), nullptr,
                                  LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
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
