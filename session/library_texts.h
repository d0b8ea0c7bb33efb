#pragma once
// What the window says when a library loaded on first use could not be loaded: which
// feature is missing, which file, and the system's reason. Windows-1250.

#include <string>

#include "texts/text_table.h"

namespace brimtal {

// "its library could not be loaded (brimtal-print.dll: The specified module could not be
// found)"; why is the loader's UTF-8 text.
std::string LibraryNotLoadedText(const std::string& why, Language language);

// "Printing is not available: its library could not be loaded (...)".
std::string FeatureUnavailableText(TextId feature, const std::string& why, Language language);

}  // namespace brimtal
