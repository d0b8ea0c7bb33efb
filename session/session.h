#pragma once
// One operator's session: the settings, the accepted inputs with the values derived from
// them, and the workflows the window's handlers run. Nothing here knows the window; each
// operation returns what the window is to show, and the window applies it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "geometry/crown_state.h"
#include "geometry/result_rows.h"
#include "geometry/validation.h"
#include "report/data_file.h"
#include "report/protocol.h"
#include "settings/settings_record.h"

namespace brimtal {

// Leaving a row edit: what the validation shows, then the result rows.
struct RowExit {
  RowValidation validation;
  ResultRows results;          // meaningful only when validation.validated
  bool pointsChanged = false;  // a new table of points: the readings were cleared
};

// A reading cell or the tolerance field was left.
struct ValueEntry {
  bool accepted = false;
  std::string shown;    // Windows-1250: what the cell or field shows now
  std::string message;  // Windows-1250: why it was refused; "" clears
};

// One row of the reading table as it is shown; Windows-1250 (numbers are ASCII).
struct ReadingRowText {
  std::string distance, target;
  std::string reading[2], deviation[2];  // [0] left, [1] right
  int mark[2] = {0, 0};                  // 0 none, 1 within, -1 out
};

// A protocol was opened.
struct Reopening {
  bool opened = false;
  std::string message;                             // Windows-1250: why nothing changed
  std::string textL, textV, textM, textTolerance;  // what the fields show now
  ResultRows results;
  bool languageChanged = false;
};

// Leaving the path edit or confirming the save dialog.
struct PathChange {
  std::optional<std::string> shown;  // Windows-1250: what the edit shows now; nothing: keep
  std::string message;               // Windows-1250, beside the path edit; "" clears
};

// Pressing Calculate.
struct Calculation {
  std::vector<std::string> statuses;  // Windows-1250, shown in this order; "" clears
  std::optional<std::string> path;    // Windows-1250: what the path edit shows from now on
  std::string pathMessage;            // Windows-1250, beside the path edit; "" clears
  std::error_code error;              // why the protocol could not be written
};

class Session {
 public:
  // executablePath: empty to ask the platform.
  explicit Session(std::string executablePath = {});

  // Derives SettingsPath from the executable's path (or, where that folder cannot be
  // written, the user's configuration folder) and loads the settings, repairing what is
  // missing or damaged.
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

  // The path edit was left or the save dialog confirmed with this text (UTF-8). A path
  // that Windows-1250 cannot hold unchanged, or that holds a control character, is
  // neither stored nor used: the message says why.
  PathChange SetDataFile(std::string_view pathText);

  // Writes the protocol to the path the edit shows (UTF-8), then saves the settings, but
  // only after a good write. With readings, a CSV file goes beside it. The program's own
  // executable and settings file are never overwritten.
  Calculation Calculate(std::string_view pathText);

  // Writes the protocol as a PDF beside the text protocol (the path with ".pdf"), as
  // safely as the text protocol, under the same precondition and with the same status
  // texts. render makes the PDF's bytes.
  Calculation WritePdf(std::string_view pathText, const std::function<std::string()>& render);

  // The measuring points of the accepted L, h and M (empty until all three are), and
  // what was read at them.
  const std::vector<MeasuringPoint>& points() const { return points_; }
  const Measurements& measurements() const { return measurements_; }
  Evaluation evaluation() const;
  ReadingRowText RowText(std::size_t point) const;
  // The verdict and the achieved crown in one line, for beside the table.
  std::string SummaryText() const;
  // The rows (all when none are given) as tab-separated UTF-8 for the clipboard.
  std::string CopyRows(const std::vector<std::size_t>& rows) const;

  // A reading cell was left holding text (Windows-1250); empty means not measured.
  ValueEntry EnterReading(std::size_t point, Side side, std::string_view text);

  // The tolerance field was left (Windows-1250); empty means no verdict. Kept across
  // restarts in the preferences file.
  ValueEntry SetTolerance(std::string_view text);
  std::string ToleranceText() const;

  // Opens a protocol Brimtal wrote (UTF-8 path): L, h, M, the readings and the tolerance
  // come back, in the protocol's language; S stays. Anything else changes nothing.
  Reopening Reopen(std::string_view pathText);

 private:
  std::string PathMessage(const CheckedPath& checked) const;

  void FollowThePoints(RowExit& exit);
  void MakeSettingsFolder() const;
  std::error_code RefuseOwnFiles(const std::string& cp1250Path) const;
  // The precondition, the path checks and the status texts around one write.
  Calculation Write(std::string_view pathText,
                    const std::function<std::error_code(const std::string& path)>& write);

  std::string executablePath_;
  TSettingsRecord Settings{};
  std::string SettingsPath;
  CrownState Crown;
  std::string loadedSettingsPath_;
  std::string preferencesPath_;
  std::vector<MeasuringPoint> points_;
  Measurements measurements_;
};

}  // namespace brimtal
