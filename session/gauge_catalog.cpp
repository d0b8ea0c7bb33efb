#include "gauge_catalog.h"

#include "gauge_length.h"
#include "gauge_texts.h"
#include "geometry/length_units.h"
#include "platform/classic_locale.h"
#include "platform/path_text.h"
#include "program_language.h"
#include "texts/text_table.h"

namespace brimtal {

std::vector<std::string> GaugeCatalog::ProfileFolders() const {
  // Shipped: installed in the data folder, or beside the program (the build tree, the
  // Windows zip); the shop's own beside the settings, over the shipped ones.
  const std::string program = FolderOf(paths_.executable);
  // For a program in /usr/bin the first entry is /usr/bin/../share/brimtal/gauges, which is
  // /usr/share/brimtal/gauges.
  return {program + "/../share/brimtal/gauges", program + "/gauges",
          FolderOf(paths_.settings) + "/gauges"};
}

std::vector<CatalogProfile> GaugeCatalog::Profiles() const {
  return LoadGaugeProfiles(ProfileFolders());
}

GaugeProfileChoice GaugeCatalog::ProfileById(const std::string& id) const {
  GaugeProfileChoice choice;
  for (const CatalogProfile& entry : Profiles()) {
    if (entry.id != id) continue;
    if (entry.parse.ok()) {
      choice.profile = entry.parse.profile;
    } else if (entry.readError) {
      choice.problem = UnusableProfileText(entry.path, entry.readError, ProgramLanguage(settings_));
    } else {
      choice.problem =
          ProfileProblemText(id, entry.parse.problems.front(), ProgramLanguage(settings_));
    }
    return choice;
  }
  // A folder or a FIFO of that name is no missing file: it is named for what it is.
  if (const auto unlisted = FindUnlistedProfile(ProfileFolders(), id)) {
    choice.problem =
        UnusableProfileText(unlisted->path, unlisted->error, ProgramLanguage(settings_));
  } else {
    choice.problem = MissingProfileText(id, ProfileFolders(), ProgramLanguage(settings_));
  }
  return choice;
}

std::string GaugeCatalog::StatusText(GaugeState state, std::string_view port,
                                     std::string_view profile) const {
  return GaugeStateText(state, port, profile, ProgramLanguage(settings_));
}

std::string GaugeCatalog::LineText(const GaugeLine& line) const {
  if (!line.accepted()) return GaugeRefusalText(line, ProgramLanguage(settings_));
  const std::optional<double> value = GaugeMillimetres(line);
  // Millimetres or inches, as the gauge said; shown as the reading table shows that length.
  const LengthUnits units = shop_.Units();
  return value ? FormatLength(*value, Kept::kMillimetre, units, {.decimals = 3}) + " " +
                     std::string(UnitTable(unSmall, UnitColumn(units)))
               : line.valueText;
}

}  // namespace brimtal
