/*
 * Builds the message for a library that could not be loaded, with the reason in parentheses only
 * when there is one, optionally led by the feature's own text.
 */
#include "library_texts.h"

#include "texts/cp1250.h"

namespace brimtal {

std::string LibraryNotLoadedText(const std::string& why, Language language) {
  std::string text(TextTable(txLibraryNotLoaded, language));
  if (!why.empty()) text += " (" + Utf8ToCp1250(why) + ")";
  return text;
}

std::string FeatureUnavailableText(TextId feature, const std::string& why, Language language) {
  return std::string(TextTable(feature, language)) + ": " + LibraryNotLoadedText(why, language);
}

}  // namespace brimtal
