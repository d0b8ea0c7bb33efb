/*
 * Asks Windows for the running program's path, doubling the buffer until the path fits.
 */
#include "platform/executable_path.h"

#include <windows.h>

#include "wide_path.h"

namespace brimtal {

std::string ExecutablePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    // A path cut short returns the whole buffer size: 260 of 260 leads to another try with 520.
    if (n < path.size()) {
      path.resize(n);
      return Utf8Path(path);
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace brimtal
