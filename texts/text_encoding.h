#pragma once
// Texts for files that other programs read, in the encoding their reader expects.

#include <string>
#include <string_view>

namespace brimtal {

enum class TextEncoding { kWindows1252, kWindows1250, kUtf8 };

// UTF-8 text in the encoding. A character the encoding lacks, and a byte that is not
// UTF-8, become '?': such a file is read by software that cannot ask back.
std::string EncodeText(std::string_view utf8, TextEncoding encoding);

}  // namespace brimtal
