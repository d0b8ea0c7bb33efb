#pragma once
// Where the system looks for the libraries that a library needs. Windows looks in the
// current folder and along PATH too, where a user's folder could supply one, even for a
// module loaded by its full path.

namespace brimtal {

// First thing in main(): from then on Windows looks only in the program's own folder and
// its own system folders. Nothing to do elsewhere: a library's run path says where.
void KeepLibrarySearchToTheProgram();

}  // namespace brimtal
