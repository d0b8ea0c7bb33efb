#pragma once
// The settings record as the session holds it, with the program's language in full: the
// record keeps only the three languages older programs know (session/program_language.h).

#include "settings/settings_record.h"
#include "texts/text_table.h"

namespace brimtal {

struct ProgramSettings : TSettingsRecord {
  // Qualified: the record has a field of the same name.
  brimtal::Language language = kCzech;
};

}  // namespace brimtal
