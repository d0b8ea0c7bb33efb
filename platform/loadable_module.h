#pragma once
// Parts that most starts never use (printing, the history's databases, the serial port)
// are libraries of their own, loaded when first used: a start maps none of them nor the
// libraries they pull in. Each exports one C function that returns its table of entry
// points.

#include <string>

// A module's entry function, exported under its C name for the loader to find.
#ifdef _WIN32
#define BRIMTAL_MODULE_ENTRY extern "C" __declspec(dllexport)
#else
#define BRIMTAL_MODULE_ENTRY extern "C" __attribute__((visibility("default")))
#endif

namespace brimtal {

struct LoadedModule {
  const void* table = nullptr;  // what the entry function returned; null when it failed
  std::string error;            // why it failed, in the system's words
};

// Loads `file` (a bare file name, looked for where the program's run path says: beside
// the program in the build tree, ../lib/brimtal when installed; on Windows beside the
// program only) once and keeps it for the life of the process. Safe from any thread.
LoadedModule LoadModule(const char* file, const char* entry);

}  // namespace brimtal
