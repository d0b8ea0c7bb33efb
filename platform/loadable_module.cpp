#include "loadable_module.h"

#include <map>
#include <mutex>
#include <string>

#include "module_loading.h"

namespace brimtal {

LoadedModule LoadModule(const char* file, const char* entry) {
  static std::mutex mutex;
  static std::map<std::string, LoadedModule> loaded;
  const std::lock_guard lock(mutex);
  const std::string key = std::string(file) + '\n' + entry;
  if (const auto found = loaded.find(key); found != loaded.end() && found->second.table)
    return found->second;
  LoadedModule result;
  if (const ModuleEntry function = FindModuleEntry(file, entry, result.error)) {
    result.table = function();
    if (result.table == nullptr) result.error = std::string(file) + ": " + entry + " gave nothing";
  }
  // A library that failed is tried again next time: IT may have put it back meanwhile.
  if (result.table != nullptr) loaded[key] = result;
  return result;
}

}  // namespace brimtal
