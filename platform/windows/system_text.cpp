/*
 * Turns a Windows error code into the system's message as UTF-8, or into "error 5" and the like
 * when Windows has no message.
 */
#include "system_text.h"

#include <windows.h>

#include <string_view>

#include "wide_path.h"

namespace brimtal {

std::string SystemText(unsigned long code) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string utf8 = "error " + std::to_string(code);
  if (length > 0 && text != nullptr) {
    std::wstring_view wide(text, length);
    while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r')) wide.remove_suffix(1);
    utf8 = Utf8Path(wide);
  }
  // FormatMessageW allocated this buffer itself, so it is released with LocalFree.
  if (text != nullptr) LocalFree(text);
  return utf8;
}

}  // namespace brimtal
