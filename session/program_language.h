#pragma once
// The program's language, kept today in the settings record's Language field. The rooms
// read and keep it through here alone, so that where it is kept can change in one place.

#include "settings/settings_record.h"
#include "texts/text_table.h"

namespace brimtal {

inline Language ProgramLanguage(const TSettingsRecord& settings) {
  return LanguageOfIndex(settings.Language);
}

inline void KeepProgramLanguage(TSettingsRecord& settings, Language language) {
  settings.Language = language;
}

}  // namespace brimtal
