#include "platform/module_loading.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstdlib>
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

ModuleEntry FindModuleEntry(const char* file, const char* entry, std::string& error) {
  // The first folder of the program's search path that has the file. Never closed: the
  // module's objects and Qt's metadata for them live as long as the program.
  void* handle = nullptr;
  for (const std::string& folder : ProgramSearchPath()) {
    const std::string path = folder + '/' + file;
    if (access(path.c_str(), F_OK) != 0) continue;
    handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      const char* why = dlerror();
      error = why != nullptr ? why : path + ": cannot be loaded";
      return nullptr;
    }
    break;
  }
  if (handle == nullptr) {
    error = std::string(file) + ": not found where the program looks for its libraries";
    return nullptr;
  }
  auto* function = reinterpret_cast<ModuleEntry>(dlsym(handle, entry));
  if (function == nullptr) error = std::string(file) + ": no " + entry;
  return function;
}

}  // namespace brimtal
