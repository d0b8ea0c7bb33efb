#pragma once
// The system's half of LoadModule: finds the file where the program looks for its
// libraries, loads it for good and finds its entry function.

#include <string>

namespace brimtal {

using ModuleEntry = const void* (*)();

// Nothing, and why in error, where the file or its entry cannot be had.
ModuleEntry FindModuleEntry(const char* file, const char* entry, std::string& error);

}  // namespace brimtal
