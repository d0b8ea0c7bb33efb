#include "platform/library_search.h"

#include <windows.h>

namespace brimtal {

void KeepLibrarySearchToTheProgram() {
  // The program's folder, System32 and folders added with AddDllDirectory: never the
  // current folder nor PATH, for every later load and the libraries each one needs.
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
}

}  // namespace brimtal
