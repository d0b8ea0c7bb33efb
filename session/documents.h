#pragma once
// The documents of a measurement: the protocol with its CSV (Calculate), its PDF, the
// documents other windows make, and a protocol opened again. Each is written as safely as
// the protocol and never over the program's own files; a grind with readings and a roll
// ID goes into the history as its protocol is written.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "crown_inputs.h"
#include "history/history_store.h"
#include "measurement.h"
#include "program_settings.h"
#include "qdas_export.h"
#include "report/protocol_path.h"
#include "session_paths.h"
#include "shop_preferences.h"

namespace brimtal {

// A protocol was opened.
struct Reopening {
  bool opened = false;
  std::string message;                             // Windows-1250: why nothing changed
  std::string textL, textV, textM, textTolerance;  // what the fields show now
  ResultRows results;
  ResultRowTexts texts;
  std::optional<RollEntries> roll;  // nothing: the protocol names no roll
  bool languageChanged = false;
  // The protocol's units are the session's from now on, so that writing it again gives its
  // bytes: every figure shown (S among them) is to be shown anew.
  bool unitsChanged = false;
};

// Leaving the path edit or confirming the save dialog.
struct PathChange {
  std::optional<std::string> shown;  // Windows-1250: what the edit shows now; nothing: keep
  std::string message;               // Windows-1250, beside the path edit; "" clears
};

// Pressing Calculate, or writing the PDF.
struct WriteOutcome {
  std::vector<std::string> statuses;  // Windows-1250, shown in this order; "" clears
  bool recorded = false;              // the grind went into the history
  HistoryResult history;              // why it did not, when it was to
  std::optional<std::string> path;    // Windows-1250: what the path edit shows from now on
  std::string pathMessage;            // Windows-1250, beside the path edit; "" clears
  std::error_code error;              // why the protocol could not be written
};

// Where Calculate keeps a grind it recorded, and what follows: all Documents asks of the
// session that owns it.
class GrindKeeping {
 public:
  virtual ~GrindKeeping() = default;
  // This PC's history; nothing where it cannot be opened.
  virtual LocalHistory* Local() = 0;
  // A grind was kept: it goes on to the shop's server (never waited for) and its Q-DAS
  // file to the folder.
  virtual void GrindKept() = 0;
  // The status line after a good write (Windows-1250), with what waits.
  virtual std::string DoneStatus() const = 0;
};

class Documents {
 public:
  // keeping: where a recorded grind is kept (its history and the shop's server). The
  // settings are saved after each good write, with the path and language they hold.
  Documents(GrindKeeping& keeping, const SessionPaths& paths, ProgramSettings& settings,
            ShopPreferences& shop, CrownInputs& inputs, Measurement& measurement);

  // The path edit was left or the save dialog confirmed with this text (UTF-8). A path
  // that Windows-1250 cannot hold unchanged, or that holds a control character, is
  // neither stored nor used: the message says why.
  PathChange SetDataFile(std::string_view pathText);
  // The text the path edit starts with (Windows-1250).
  std::string DataFileText() const;

  // Every field and cell shows what the session holds: no input, tolerance or reading is
  // refused or emptied. Calculate, the PDF, printing and the CSV hold to it, so the screen
  // and the documents never disagree.
  bool EverythingShownAccepted() const;
  // Whether a document (PDF, print) can be made now: the same precondition as Calculate.
  bool DocumentsReady() const;
  // Why it cannot (Windows-1250), or "" when it can.
  std::string DocumentRefusal() const;

  // Writes the protocol to the path the edit shows (UTF-8), then saves the settings, but
  // only after a good write. With readings, a CSV file goes beside it.
  WriteOutcome Calculate(std::string_view pathText);
  // Writes the protocol as a PDF beside the text protocol (the path with ".pdf"), as
  // safely as the text protocol, under the same precondition and with the same status
  // texts. render makes the PDF's bytes.
  WriteOutcome WritePdf(std::string_view pathText, const std::function<std::string()>& render);
  // Writes a document the window made (a recorded grind's PDF, the history's CSV, a
  // Q-DAS export) to a path (UTF-8), and says what the window says of it: nothing when
  // written, else "Write error!" and why (Windows-1250).
  std::string WriteDocumentProblem(std::string_view pathText, const std::string& bytes) const;

  // Opens a protocol Brimtal wrote (UTF-8 path): L, h, M, the readings and the tolerance
  // come back, in the protocol's language, and the roll and its diameters where the
  // protocol names them; S stays. Anything else changes nothing.
  Reopening Reopen(std::string_view pathText);

 private:
  std::string PathMessage(const CheckedPath& checked) const;
  void MakeSettingsFolder() const;
  std::error_code RefuseOwnFiles(const std::string& cp1250Path) const;
  // The precondition, the path checks and the status texts around one write.
  WriteOutcome Write(std::string_view pathText,
                     const std::function<std::error_code(const std::string& path)>& write);
  void RecordGrind(const std::string& path, std::string protocol, const Evaluation& evaluated,
                   WriteOutcome& result);

  GrindKeeping& keeping_;
  const SessionPaths& paths_;
  ProgramSettings& settings_;
  ShopPreferences& shop_;
  CrownInputs& inputs_;
  Measurement& measurement_;
};

}  // namespace brimtal
