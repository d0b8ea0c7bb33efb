#pragma once
// Replacing a file so that a failure or a kill at any moment leaves either the old file
// or the complete new one.

#include <string>
#include <string_view>
#include <system_error>

namespace brimtal {

enum class InPlaceFallback {
  kNever,           // where no temporary file can be created, fail
  kWhenNoTempFile,  // where no temporary file can be created, write the file in place
};

// A temporary file beside the target is written, flushed and renamed over it. A symbolic
// link keeps pointing where it did. A directory or a file without any write permission at
// the path is a failure; a device is written to. No error means every byte reached the file.
std::error_code ReplaceFile(const std::string& path, std::string_view bytes,
                            InPlaceFallback fallback);

// Test seam: faults ReplaceFile brings about on its next calls until reset.
struct ReplaceFileFaults {
  bool failWrite = false;         // writing fails half-way, as on a full disk
  bool killMidWrite = false;      // the process is killed with half the bytes written
  bool killBeforeRename = false;  // the process is killed between the flush and the rename
};
void SetReplaceFileFaultsForTesting(const ReplaceFileFaults& faults);

}  // namespace brimtal
