#pragma once
// Between the window's Unicode and the program's bytes.

#include <QString>
#include <string>
#include <string_view>

namespace brimtal {

// Windows-1250 texts of the tables, messages and paths.
QString FromCp1250(std::string_view bytes);
std::string ToCp1250(const QString& text);

// Text as the session takes it where nothing may be lost on the way: paths.
std::string ToUtf8(const QString& text);

}  // namespace brimtal
