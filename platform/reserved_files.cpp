/*
 * Keeps one process-wide list of paths, guarded by a mutex, that grows and never shrinks; a query
 * asks SameFile about its entries in turn.
 */
#include "platform/reserved_files.h"

#include <mutex>
#include <vector>

#include "platform/file_identity.h"

namespace brimtal {
namespace {

std::mutex g_mutex;

std::vector<std::string>& Reserved() {
  static std::vector<std::string> reserved;
  return reserved;
}

}  // namespace

void ReserveForItsLibrary(const std::string& path) {
  // IsReservedFile takes the same non-recursive mutex, so it must return before the lock below.
  if (path.empty() || IsReservedFile(path)) return;
  const std::lock_guard<std::mutex> lock(g_mutex);
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) Reserved().push_back(path + suffix);
}

bool IsReservedFile(const std::string& path) {
  const std::lock_guard<std::mutex> lock(g_mutex);
  for (const std::string& reserved : Reserved()) {
    if (SameFile(path, reserved)) return true;
  }
  return false;
}

}  // namespace brimtal
