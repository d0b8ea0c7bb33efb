// The session's part in the gauge on a serial port: which gauge, its profiles, and where
// each line it sends goes.

#include "gauge_texts.h"
#include "platform/classic_locale.h"
#include "platform/path_text.h"
#include "session.h"
#include "texts/cp1250.h"
#include "texts/text_table.h"

namespace brimtal {

std::vector<std::string> Session::GaugeProfileFolders() const {
  // Shipped: installed in the data folder, or beside the program (the build tree, the
  // Windows zip); the shop's own beside the settings, over the shipped ones.
  const std::string program = FolderOf(executablePath_);
  return {program + "/../share/brimtal/gauges", program + "/gauges",
          FolderOf(SettingsPath) + "/gauges"};
}

std::vector<CatalogProfile> Session::GaugeProfiles() const {
  return LoadGaugeProfiles(GaugeProfileFolders());
}

GaugeProfileChoice Session::GaugeProfileById(const std::string& id) const {
  GaugeProfileChoice choice;
  for (const CatalogProfile& entry : GaugeProfiles()) {
    if (entry.id != id) continue;
    if (entry.parse.ok()) {
      choice.profile = entry.parse.profile;
    } else {
      choice.problem = ProfileProblemText(id, entry.parse.problems.front(), Settings.Language);
    }
    return choice;
  }
  choice.problem = MissingProfileText(id, GaugeProfileFolders(), Settings.Language);
  return choice;
}

GaugeReading Session::TakeGaugeReading(std::optional<ReadingCell> cell, const GaugeLine& line) {
  GaugeReading reading;
  if (!line.accepted()) {
    reading.message = GaugeRefusalText(line, Settings.Language);
    return reading;
  }
  if (!cell || cell->point >= points_.size()) {
    reading.message = std::string(TextTable(txGaugeRefused, Settings.Language)) + ": " +
                      std::string(TextTable(txGaugeNoCell, Settings.Language)) + ": " +
                      line.valueText;
    return reading;
  }
  const ValueEntry entry = EnterReading(cell->point, cell->side, line.valueText);
  reading.message = entry.message;
  if (!entry.accepted) return reading;
  reading.taken = true;
  reading.cell = *cell;
  reading.shown = entry.shown;
  reading.next = NextReadingCell(*cell, points_.size());
  return reading;
}

std::string Session::GaugeStatus(GaugeState state, std::string_view port,
                                 std::string_view profile) const {
  return GaugeStateText(state, port, profile, Settings.Language);
}

std::string Session::GaugeLineText(const GaugeLine& line) const {
  if (!line.accepted()) return GaugeRefusalText(line, Settings.Language);
  const std::optional<double> value = ParseReading(line.valueText);
  return value ? FormatClassic("%.3lf ", *value) + std::string(UnitTable(unSmall, 0))
               : line.valueText;
}

}  // namespace brimtal
