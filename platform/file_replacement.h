#pragma once
// Replacing a file so that a failure or a kill at any moment leaves either the old file
// or the complete new one. Paths are file-system paths (UTF-8).

#include <string>
#include <string_view>
#include <system_error>

namespace brimtal {

enum class InPlaceFallback {
  kNever,           // where no temporary file can be created, fail
  kWhenNoTempFile,  // where no temporary file can be created, write the file in place
};

// A temporary file with a short name is written beside the target, flushed and renamed
// over it. Temporaries that a killed process left in that folder are removed first. On
// POSIX only, the replaced file's mode, and its owner where the process may set it, carry
// over, and a symbolic link keeps pointing where it did; Windows keeps none of these.
//
// Refused, with the file untouched: a directory; anything that is not a regular file
// (a FIFO, socket or device, /dev/null included, is never opened for writing, so
// nothing blocks and no bytes vanish); a file without any write permission.
//
// The in-place fallback truncates and writes the file itself: it works in a folder that
// refuses new files, but a crash during the write leaves the file partly written.
//
// No error means every byte reached the file.
std::error_code ReplaceFile(const std::string& path, std::string_view bytes,
                            InPlaceFallback fallback);

// Writes a file that must not be there yet: a temporary beside it, flushed and renamed
// into place only while the name is free, so that a watcher never reads half a file and
// nothing of that name is replaced or followed, a link least of all. std::errc::file_exists
// when anything has the name already. A missing folder is not made.
std::error_code WriteNewFile(const std::string& path, std::string_view bytes);

// The prefix of the temporary files' names: a dot, so that they stay hidden.
inline constexpr std::string_view kTemporaryPrefix = ".brimtal-";

// Test seam: faults ReplaceFile brings about on its next calls until reset.
struct ReplaceFileFaults {
  bool failWrite = false;         // writing fails half-way, as on a full disk
  bool killMidWrite = false;      // the process is killed with half the bytes written
  bool killBeforeRename = false;  // the process is killed between the flush and the rename
};
void SetReplaceFileFaultsForTesting(const ReplaceFileFaults& faults);

}  // namespace brimtal
