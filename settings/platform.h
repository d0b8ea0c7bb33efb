#pragma once
// Everything that differs between the shop's Linux and Windows desktops.
// This header is the whole of it; a Windows build adds its own platform_*.cpp.

#include <cstddef>
#include <string>
#include <string_view>

namespace brimtal {

// The running executable's full path, in file-system bytes.
std::string ExecutablePath();

// Whether c separates directories in a path ('/' here; '\' and '/' on Windows).
bool IsPathSeparator(char c);

// The longest prefix of path of at most maxBytes that does not end inside a multi-byte
// character of the file-system encoding.
std::string_view CutPath(std::string_view path, std::size_t maxBytes);

// Whether path names an existing directory.
bool DirectoryExists(const std::string& path);

// Creates the directory and every missing one above it; true when it exists afterwards.
bool ForceDirectories(const std::string& path);

enum class InPlaceFallback {
  kNever,           // where no temporary file can be created, fail
  kWhenNoTempFile,  // where no temporary file can be created, write the file in place
};

// Replaces the file at path with bytes, so that a failure or a kill at any moment leaves
// either the old file or the complete new one: a temporary file beside it is written,
// flushed and renamed over it. A symbolic link keeps pointing where it did. A directory or
// a file without any write permission at the path is a failure; a device is written to.
// Returns whether every byte reached the file.
bool ReplaceFile(const std::string& path, std::string_view bytes, InPlaceFallback fallback);

// Test seam: faults ReplaceFile brings about on its next calls until reset.
struct ReplaceFileFaults {
  bool failWrite = false;         // writing fails half-way, as on a full disk
  bool killMidWrite = false;      // the process is killed with half the bytes written
  bool killBeforeRename = false;  // the process is killed between the flush and the rename
};
void SetReplaceFileFaultsForTesting(const ReplaceFileFaults& faults);

}  // namespace brimtal
