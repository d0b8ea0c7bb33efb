#pragma once
// The program's file-system paths are UTF-8; Windows takes wide names. The conversion is
// explicit, so that no ANSI code page (1252 under Wine, 1250 on a Czech Windows) is
// ever involved.

#include <string>
#include <string_view>

namespace brimtal {

std::wstring WidePath(std::string_view utf8);
std::string Utf8Path(std::wstring_view wide);

}  // namespace brimtal
