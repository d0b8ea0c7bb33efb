#pragma once
// The languages Brimtal speaks, in the order of their buttons. A language is one line here
// and its words in texts/languages/<code>.words, which the build embeds.

#include <array>
#include <cstdint>
#include <string_view>

namespace brimtal {

struct LanguageEntry {
  // Names its words' file, brimtal.ini's language= and Qt's own translation (qtbase_<code>).
  std::string_view code;
  std::string_view button;  // the window's button, two letters
  // What the settings record keeps for it. Older programs know 0 Czech, 1 English and
  // 2 German only, so every other language keeps its nearest of those.
  std::uint32_t recordIndex;
  // Its spreadsheets write a decimal comma, and so separate their fields with ';'.
  bool decimalComma;
};

// One line each, and kept so.
// clang-format off
inline constexpr std::array kLanguageList{
    LanguageEntry{"cs", "CZ", 0, true},
    LanguageEntry{"en", "EN", 1, false},
    LanguageEntry{"de", "DE", 2, true},
    LanguageEntry{"sk", "SK", 0, true},
    LanguageEntry{"pl", "PL", 1, true},
};
// clang-format on

}  // namespace brimtal
