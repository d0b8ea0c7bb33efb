#pragma once
// One operator's session: the settings, the accepted inputs with the values derived from
// them, and the workflows the window's handlers run. Nothing here knows the window; each
// operation returns what the window is to show, and the window applies it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "geometry/crown_state.h"
#include "geometry/result_rows.h"
#include "geometry/validation.h"
#include "settings/settings_record.h"

namespace brimtal {

// Leaving a row edit: what the validation shows, then the result rows.
struct RowExit {
  RowValidation validation;
  ResultRows results;  // meaningful only when validation.validated
};

// Pressing Calculate.
struct Calculation {
  std::vector<std::string> statuses;  // Windows-1250, shown in this order; "" clears
  std::optional<std::string> path;    // what the path edit shows from now on
  std::error_code error;              // why the protocol could not be written
};

class Session {
 public:
  // executablePath: empty to ask the platform.
  explicit Session(std::string executablePath = {});

  // Derives SettingsPath from the executable's path and loads the settings, repairing
  // what is missing or damaged.
  void Start();

  const TSettingsRecord& settings() const { return Settings; }
  const std::string& settingsPath() const { return SettingsPath; }
  const CrownState& crown() const { return Crown; }
  std::uint32_t language() const { return Settings.Language; }

  // The row with this tag was left holding editText (Windows-1250).
  RowExit LeaveRow(int tag, std::string_view editText);

  // A language button with this tag; true when the language changed and every caption
  // is to be applied anew.
  bool ChooseLanguage(int tag);

  // The path edit was left or the save dialog confirmed: stores the path (file-system
  // bytes) and returns what the edit is to show.
  std::string SetDataFile(std::string_view pathText);

  // Writes the protocol to the path the edit shows, then saves the settings, but only
  // after a good write.
  Calculation Calculate(std::string_view pathText);

 private:
  std::string executablePath_;
  TSettingsRecord Settings{};
  std::string SettingsPath;
  CrownState Crown;
};

}  // namespace brimtal
