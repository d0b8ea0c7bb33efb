#pragma once
// The program's language. The settings record keeps only the three languages older
// programs know (0 Czech, 1 English, 2 German); brimtal.ini keeps the one chosen, and wins
// where it names one, so that an older program reading the same record still starts. The
// rooms read and keep it through here alone.

#include "session/program_settings.h"
#include "session/shop_preferences.h"

namespace brimtal {

inline Language ProgramLanguage(const ProgramSettings& settings) {
  return settings.language;
}

// Chosen for this run: kept, like the record, only once a protocol is written.
inline void ChooseProgramLanguage(ProgramSettings& settings, Language language) {
  settings.language = language;
  settings.Language = EntryOf(language).recordIndex;
}

// Where both are read: brimtal.ini's language, which the record then says as it can, or
// else the record's.
inline void TakeProgramLanguage(ProgramSettings& settings, const ShopPreferences& shop) {
  if (const std::optional<Language> kept = shop.KeptLanguage()) {
    ChooseProgramLanguage(settings, *kept);
  } else {
    settings.language = LanguageOfIndex(settings.Language);
  }
}

// Kept in brimtal.ini where the record is saved.
inline void KeepProgramLanguage(const ProgramSettings& settings, ShopPreferences& shop) {
  shop.KeepLanguage(settings.language);
}

}  // namespace brimtal
