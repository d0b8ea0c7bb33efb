/*
 * Does nothing: on POSIX the call leaves the library search unchanged.
 */
#include "platform/library_search.h"

namespace brimtal {

void KeepLibrarySearchToTheProgram() {}

}  // namespace brimtal
