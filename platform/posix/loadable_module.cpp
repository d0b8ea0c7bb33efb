#include "platform/loadable_module.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <vector>

namespace brimtal {
namespace {

// Where the program itself looks for libraries, its run path first, with $ORIGIN expanded
// by the loader. Asked of the program's own handle, because dlopen looks along the run
// path of its caller, and a sanitizer's interceptor would be that caller.
std::vector<std::string> ProgramSearchPath() {
  std::vector<std::string> folders;
  void* program = dlopen(nullptr, RTLD_NOW);
  Dl_serinfo size{};
  if (program == nullptr || dlinfo(program, RTLD_DI_SERINFOSIZE, &size) != 0) return folders;
  auto* info = static_cast<Dl_serinfo*>(std::malloc(size.dls_size));
  if (info == nullptr) return folders;
  *info = size;
  if (dlinfo(program, RTLD_DI_SERINFO, info) == 0) {
    for (unsigned i = 0; i < info->dls_cnt; ++i)
      folders.emplace_back(info->dls_serpath[i].dls_name);
  }
  std::free(info);
  return folders;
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
  // The first folder of the program's search path that has the file. Never closed: the
  // module's objects and Qt's metadata for them live as long as the program.
  void* handle = nullptr;
  for (const std::string& folder : ProgramSearchPath()) {
    const std::string path = folder + '/' + file;
    if (access(path.c_str(), F_OK) != 0) continue;
    handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      const char* why = dlerror();
      result.error = why != nullptr ? why : path + ": cannot be loaded";
      return result;
    }
    break;
  }
  if (handle == nullptr) {
    result.error = std::string(file) + ": not found where the program looks for its libraries";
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
