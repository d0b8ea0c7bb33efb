/*
 * Compares two paths by volume serial number and file index when both can be identified, and by
 * their resolved, lower-cased text when neither can. IdentityOf holds a file open only long enough
 * to read those numbers, and gives nothing when the open or the query fails.
 */
#include "platform/file_identity.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <optional>

#include "wide_path.h"

namespace brimtal {
namespace {

struct Identity {
  DWORD volume, high, low;
};

std::optional<Identity> IdentityOf(const std::string& path) {
  // Asks for no read or write access and shares everything, so that a file in use elsewhere can
  // still be identified. FILE_FLAG_BACKUP_SEMANTICS is what lets a directory be opened.
  HANDLE file =
      CreateFileW(WidePath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool ok = GetFileInformationByHandle(file, &info);
  CloseHandle(file);
  if (!ok) return std::nullopt;
  return Identity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

}  // namespace

bool SameFile(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  const auto ia = IdentityOf(a), ib = IdentityOf(b);
  if (ia && ib) return ia->volume == ib->volume && ia->high == ib->high && ia->low == ib->low;
  // Only one of the two could be identified, so they count as different without comparing text.
  if (ia.has_value() != ib.has_value()) return false;
  std::error_code ea, eb;
  std::wstring ca =
      std::filesystem::weakly_canonical(std::filesystem::absolute(WidePath(a), ea), ea).wstring();
  std::wstring cb =
      std::filesystem::weakly_canonical(std::filesystem::absolute(WidePath(b), eb), eb).wstring();
  // Windows names ignore case.
  for (std::wstring* s : {&ca, &cb}) {
    std::transform(s->begin(), s->end(), s->begin(), [](wchar_t c) { return std::towlower(c); });
  }
  return !ea && !eb && ca == cb;
}

}  // namespace brimtal
