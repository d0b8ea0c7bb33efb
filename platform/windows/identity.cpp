/*
 * Asks Windows for the user's name, the computer's name and the process number. The names come
 * back as UTF-8, and as an empty string where the system call fails.
 */
#include "platform/identity.h"

#include <windows.h>

#include "wide_path.h"

namespace brimtal {
namespace {

std::string Utf8(const wchar_t* text, DWORD length) {
  const int bytes =
      WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(bytes > 0 ? bytes : 0), '\0');
  if (bytes > 0) {
    WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), out.data(), bytes, nullptr,
                        nullptr);
  }
  return out;
}

}  // namespace

std::string UserName() {
  wchar_t name[257] = {};
  DWORD length = 257;
  if (!GetUserNameW(name, &length) || length == 0) return {};
  return Utf8(name, length - 1);  // the count includes the terminating NUL
}

std::string HostName() {
  wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD length = MAX_COMPUTERNAME_LENGTH + 1;
  if (!GetComputerNameW(name, &length)) return {};
  // This count leaves the terminating NUL out, so nothing is taken off it: a name of four letters
  // gives 4 here and 5 from GetUserNameW.
  return Utf8(name, length);
}

unsigned long ProcessId() {
  return GetCurrentProcessId();
}

}  // namespace brimtal
