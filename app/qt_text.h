#pragma once
// Between the window's Unicode and the program's bytes.

#include <QString>
#include <string>
#include <string_view>

namespace brimtal {

// Windows-1250 texts of the tables and messages.
QString FromCp1250(std::string_view bytes);
std::string ToCp1250(const QString& text);

// Paths in the bytes the file system takes.
QString FromPathBytes(std::string_view bytes);
std::string ToPathBytes(const QString& text);

}  // namespace brimtal
