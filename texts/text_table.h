#pragma once
// Every text the program speaks to its user, in each language of texts/language_list.h.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "geometry/unit_system_list.h"
#include "texts/language_list.h"

namespace brimtal {

// A language is its place in kLanguageList; the first three are named, since the settings
// record and older programs know them.
enum Language : std::uint32_t { kCzech = 0, kEnglish = 1, kGerman = 2 };
inline constexpr std::uint32_t kLanguageCount = kLanguageList.size();
// Every language, in the list's order.
inline constexpr std::array<Language, kLanguageCount> kLanguages = [] {
  std::array<Language, kLanguageCount> languages{};
  for (std::uint32_t i = 0; i < kLanguageCount; ++i) languages[i] = static_cast<Language>(i);
  return languages;
}();

// The language a stored number names (the history's). A number the program does not know
// is Czech, as the settings' load has always taken it.
constexpr Language LanguageOfIndex(std::uint32_t index) {
  return index < kLanguageCount ? kLanguages[index] : kCzech;
}

constexpr const LanguageEntry& EntryOf(Language language) {
  return kLanguageList[language < kLanguageCount ? language : kCzech];
}

// The language brimtal.ini names by its code; none for a code no line of the list has.
constexpr std::optional<Language> LanguageOfCode(std::string_view code) {
  for (const Language language : kLanguages) {
    if (kLanguageList[language].code == code) return language;
  }
  return std::nullopt;
}

// Rows of TextTable, in table order.
enum TextId : int {
#define TEXT_ID(id) id,
#include "texts/text_ids.def"
#undef TEXT_ID
  kTextCount
};

// Rows of UnitTable; columns are unit systems (0 metric, 1 imperial).
enum UnitId : int { unBase, unSmall, unLarge, kUnitCount };
inline constexpr std::int32_t kUnitSystemCount = static_cast<std::int32_t>(kUnitSystemList.size());

// The Windows-1250 bytes of a text in a language. The view is NUL-terminated.
// A row outside the table, or a number cast to a language it is not, throws std::out_of_range.
// A word a language's file lacks is the English one (a test keeps there being none).
std::string_view TextTable(TextId row, Language language);

// The name a row has in the languages' files.
std::string_view TextIdName(TextId row);

// The Windows-1250 bytes of a unit name in a unit system (0..1). NUL-terminated.
std::string_view UnitTable(UnitId row, std::int32_t unitSystem);

}  // namespace brimtal
