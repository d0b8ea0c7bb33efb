#include "platform/loadable_module.h"

#include <dlfcn.h>

#include <map>
#include <mutex>

namespace brimtal {

LoadedModule LoadModule(const char* file, const char* entry) {
  static std::mutex mutex;
  static std::map<std::string, LoadedModule> loaded;
  const std::lock_guard lock(mutex);
  const std::string key = std::string(file) + '\n' + entry;
  if (const auto found = loaded.find(key); found != loaded.end() && found->second.table)
    return found->second;
  LoadedModule result;
  // Called from the program itself, so that its run path is the one searched. Never
  // closed: the module's objects and Qt's metadata for them live as long as the program.
  void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    result.error = why != nullptr ? why : std::string(file) + ": cannot be loaded";
    return result;
  }
  using Entry = const void* (*)();
  auto* function = reinterpret_cast<Entry>(dlsym(handle, entry));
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
