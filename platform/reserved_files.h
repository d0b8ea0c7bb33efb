#pragma once
// Files that only their own library may open: the history's SQLite file and the files
// SQLite keeps beside it. On POSIX, closing any descriptor of a file drops every lock the
// process holds on it, so a protocol reader or writer that opened the history for a moment
// would silently unlock it. ReadFileStart and ReplaceFile refuse these paths, whatever
// spelling or link leads to them, before they open anything.

#include <string>

namespace brimtal {

// Reserves path and its -wal, -shm and -journal companions for the rest of the process.
void ReserveForItsLibrary(const std::string& path);

// Whether path names a reserved file (or would, once it is made).
bool IsReservedFile(const std::string& path);

}  // namespace brimtal
