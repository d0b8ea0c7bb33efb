#pragma once
// One operator's session: the settings, the accepted inputs with the values derived from
// them, and the workflows the window's handlers run. Nothing here knows the window; each
// operation returns what the window is to show, and the window applies it.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "gauge/gauge_state.h"
#include "gauge/line_decoder.h"
#include "gauge/profile_catalog.h"
#include "geometry/crown_shape.h"
#include "geometry/crown_state.h"
#include "geometry/measurements.h"
#include "geometry/result_rows.h"
#include "geometry/validation.h"
#include "history/history_store.h"
#include "measuring_sheet.h"
#include "qdas_export.h"
#include "reading_cells.h"
#include "report/protocol.h"
#include "report/protocol_path.h"
#include "row_texts.h"
#include "server_sync.h"
#include "settings/preferences.h"
#include "settings/settings_record.h"
#include "shop_preferences.h"

namespace brimtal {

// Leaving a row edit: what the validation shows, then the result rows.
struct RowExit {
  RowValidation validation;
  std::string message;         // Windows-1250 text of the row's message label
  ResultRows results;          // meaningful only when validation.validated
  ResultRowTexts texts;        // D, VK and RK as shown, when results.computed
  bool pointsChanged = false;  // a new table of points: the readings were cleared
  std::string shapeMessage;    // Windows-1250: the shape's problem at this L and h; "" clears
};

// The shape was chosen, a parameter field left, or a point table entered or imported.
struct ShapeChange {
  bool accepted = false;
  std::string shown;     // Windows-1250: what the parameter field shows now
  std::string message;   // Windows-1250: why the value, the file or the profile is refused
  ResultRows results;    // the rows D, VK and RK, and the Calculate button
  ResultRowTexts texts;  // as the rows show them, when results.computed
  bool pointsChanged = false;
};

// The shape's fields as the panel shows them (Windows-1250).
struct ShapeFields {
  ShapeKind kind = ShapeKind::kCircle;
  std::string angle;
  std::array<std::string, 5> coefficients;
  std::vector<TablePoint> table;
  std::string message;  // the profile's problem at the accepted L and h; ""
};

// A reading cell or the tolerance field was left.
struct ValueEntry {
  bool accepted = false;
  std::string shown;    // Windows-1250: what the cell or field shows now
  std::string message;  // Windows-1250: why it was refused; "" clears
};

// The roll's fields after a protocol that names its roll was opened, each as if typed.
struct RollEntries {
  ValueEntry rollId, diameterBefore, diameterAfter;
};

// A protocol was opened.
struct Reopening {
  bool opened = false;
  std::string message;                             // Windows-1250: why nothing changed
  std::string textL, textV, textM, textTolerance;  // what the fields show now
  ResultRows results;
  ResultRowTexts texts;
  std::optional<RollEntries> roll;  // nothing: the protocol names no roll
  bool languageChanged = false;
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
  QDasWrite qdas;                     // the recorded grind's Q-DAS file, where one is kept
};

// A profile ready to use, or why there is none (Windows-1250).
struct GaugeProfileChoice {
  std::optional<GaugeProfile> profile;
  std::string problem;
};

// A line from the gauge: the cell it went into, or why it went nowhere.
struct GaugeReading {
  bool taken = false;
  ReadingCell cell;                 // where it went, when taken
  std::string shown;                // Windows-1250: what that cell shows now
  std::optional<ReadingCell> next;  // where the next one goes; nothing: past the last
  std::string message;              // Windows-1250: why it was refused; "" clears
};

// Opens the history at a path; made in main() (a SQLite file), tests hand in their own.
using HistoryOpener = std::function<std::unique_ptr<LocalHistory>(const std::string& path)>;

class Session {
 public:
  // executablePath: empty to ask the platform. Without an opener nothing is recorded.
  explicit Session(std::string executablePath = {}, HistoryOpener openHistory = {});
  ~Session();

  // Derives SettingsPath from the executable's path (or, where that folder cannot be
  // written, the user's configuration folder) and loads the settings, repairing what is
  // missing or damaged.
  void Start();

  const TSettingsRecord& settings() const { return Settings; }
  const std::string& settingsPath() const { return SettingsPath; }
  std::uint32_t language() const { return Settings.Language; }

  // The shop's choices kept in brimtal.ini: names, the window's place, the gauge, the
  // numbers and folder for quality software. The shape, the tolerance and the server are
  // kept through the session, which checks them first.
  ShopPreferences& Shop() { return shop_; }
  const ShopPreferences& Shop() const { return shop_; }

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
  WriteOutcome Calculate(std::string_view pathText);

  // Writes the protocol as a PDF beside the text protocol (the path with ".pdf"), as
  // safely as the text protocol, under the same precondition and with the same status
  // texts. render makes the PDF's bytes.
  WriteOutcome WritePdf(std::string_view pathText, const std::function<std::string()>& render);

  // Every field and cell shows what the session holds: no input, tolerance or reading is
  // refused or emptied. Calculate, the PDF, printing and the CSV hold to it, so the screen
  // and the documents never disagree.
  bool EverythingShownAccepted() const;
  // Why a document cannot be made now (Windows-1250), or "" when it can: the same
  // precondition and texts as Calculate.
  std::string DocumentRefusal() const;

  // The measuring points of the accepted L, h and M (empty until all three are), and
  // what was read at them.
  const std::vector<MeasuringPoint>& points() const { return points_; }
  const Measurements& measurements() const { return measurements_; }
  Evaluation evaluation() const;

  // The measuring sheet every output reads, in the session's language; its parts alone
  // where a reading changes one row.
  MeasuringSheet Sheet() const;
  SheetRow Row(std::size_t point) const;
  SheetVerdict VerdictLines() const;
  PlotSeries Plot() const;
  // The rows (all when none are given) as tab-separated UTF-8 for the clipboard.
  std::string CopyRows(const std::vector<std::size_t>& rows) const;

  // A reading cell was left holding text (Windows-1250); empty means not measured. A
  // refused text stays in its cell until it is corrected or put back (RevertReading).
  ValueEntry EnterReading(std::size_t point, Side side, std::string_view text);
  void RevertReading(std::size_t point, Side side);

  // The tolerance field was left (Windows-1250); empty means no verdict. Kept across
  // restarts in the preferences file.
  ValueEntry SetTolerance(std::string_view text);
  std::string ToleranceText() const;

  // The text the path edit starts with (Windows-1250).
  std::string DataFileText() const;

  // The grind's identity, each field left holding text (Windows-1250): the roll ID (a
  // scanner types it like a keyboard) and the diameters before and after grinding, mm.
  // Empty means not given. Only a protocol with readings and a roll ID is recorded.
  ValueEntry SetRollId(std::string_view text);
  const std::string& rollId() const { return rollId_; }
  ValueEntry SetDiameterBefore(std::string_view text);
  ValueEntry SetDiameterAfter(std::string_view text);

  // Writes a document the window made (a recorded grind's PDF, the history's CSV) to a
  // path (UTF-8), as safely as a protocol and never over the program's own files.
  std::error_code WriteDocument(std::string_view pathText, const std::string& bytes) const;

  // The history, opened when first asked for: nothing without an opener. Its file lies
  // beside the settings: brimtal-history.sqlite.
  HistoryStore* History();
  std::string HistoryPath() const;

  // The shop's history server: how to reach one (made in main(), tests hand in theirs),
  // and whom to tell when its state or what waits for it changed. The server kept in the
  // preferences is used from Start() on.
  void UseHistoryServer(HistoryServerOpener open, PostToSession post, std::function<void()> changed,
                        std::function<void()> checked = {});
  ServerSync& Server() { return server_; }
  // Keeps a new connection string and talks to that server from now on; one libpq cannot
  // read, or one holding a password, is refused and nothing changes.
  HistoryResult SetHistoryServer(const std::string& conninfo);
  // What the check made on connecting found that the shop's IT must mend (Windows-1250):
  // "History server: the server's database is not set up"; "" when none, or not yet known.
  std::string ServerSetupNote() const;
  // What the status line says after a good write (Windows-1250): "Done!", and how many
  // grinds wait when the server has not taken them.
  std::string DoneStatus() const;
  // The crown's shape, kept in the preferences. Each parameter is checked as its field is
  // left; the whole profile once L and h are accepted, and again when they change. While a
  // parameter is refused or the profile is, no document is written.
  ShapeChange ChooseShape(ShapeKind kind);
  ShapeChange SetShapeAngle(std::string_view text);
  ShapeChange SetShapeCoefficient(std::size_t index, std::string_view text);
  ShapeChange SetPointTable(std::vector<TablePoint> table);
  // A CSV file of pairs (UTF-8 path); a file that is no such table changes nothing and the
  // message names its line and why.
  ShapeChange ImportPointTable(std::string_view pathText);
  void RevertShapeField();  // a refused parameter's text was put back
  // What the shape makes the rows show now, in the current language; changes nothing.
  ShapeChange ShapeNow();
  ShapeFields ShapeFieldTexts() const;
  const CrownShape& shape() const { return shape_; }
  // The gauge on a serial port. Profiles are "*.gauge" files shipped beside the program
  // (or in its installed data folder) and added by the shop in a "gauges" folder beside
  // the settings.
  std::vector<std::string> GaugeProfileFolders() const;
  std::vector<CatalogProfile> GaugeProfiles() const;
  GaugeProfileChoice GaugeProfileById(const std::string& id) const;
  // A line the gauge sent, for the reading table's current cell (nothing when it has
  // none): it goes there exactly as a typed reading with Enter, and says where the next
  // goes. A refused line changes nothing and says why.
  GaugeReading TakeGaugeReading(std::optional<ReadingCell> cell, const GaugeLine& line);
  // Windows-1250: the gauge's state for the panel, and a line as the settings' Test shows it.
  std::string GaugeStatus(GaugeState state, std::string_view port, std::string_view profile) const;
  std::string GaugeLineText(const GaugeLine& line) const;

  // Opens a protocol Brimtal wrote (UTF-8 path): L, h, M, the readings and the tolerance
  // come back, in the protocol's language, and the roll and its diameters where the
  // protocol names them; S stays. Anything else changes nothing.
  Reopening Reopen(std::string_view pathText);

 private:
  std::string PathMessage(const CheckedPath& checked) const;

  // Whether the points changed, which clears the readings.
  bool FollowThePoints();
  // The rows D, VK and RK as the crown gives them, in this shape's and language's words.
  std::pair<ResultRows, ResultRowTexts> ResultsNow(ShapeKind kind, std::uint32_t language);
  void MakeSettingsFolder() const;
  std::error_code RefuseOwnFiles(const std::string& cp1250Path) const;
  SheetSource Source() const {
    return {Crown, points_, measurements_, Settings.Language, &profile_, Roll()};
  }
  // The roll as the protocol names it; empty while no roll ID is given.
  GrindRoll Roll() const;
  void FollowTheShape();
  ShapeChange ShapeChanged(bool keep);
  ShapeChange RefusedShape(std::string_view text, std::string message);
  ShapeChange Unchanged(std::string message);
  ProtocolValues Values() const;
  // The precondition, the path checks and the status texts around one write.
  WriteOutcome Write(std::string_view pathText,
                     const std::function<std::error_code(const std::string& path)>& write);

  ValueEntry SetDiameter(std::string_view text, std::optional<double>& value, bool& refused,
                         bool isAfter);
  void RecordGrind(const std::string& path, WriteOutcome& result);

  std::string executablePath_;
  HistoryOpener openHistory_;
  std::unique_ptr<LocalHistory> history_;
  LocalHistory* LocalStore();
  ServerSync server_{[this] { return LocalStore(); }};
  std::string rollId_;
  std::optional<double> diameterBefore_, diameterAfter_;
  bool rollIdRefused_ = false, diameterBeforeRefused_ = false, diameterAfterRefused_ = false;
  TSettingsRecord Settings{};
  std::string SettingsPath;
  CrownState Crown;
  std::string loadedSettingsPath_;
  std::vector<MeasuringPoint> points_;
  Measurements measurements_;
  ShopPreferences shop_;
  bool toleranceRefused_ = false;
  CrownShape shape_;
  ShapeProfile profile_;
  ShapeCheck profileCheck_;
  bool shapeFieldRefused_ = false;
  std::set<std::pair<std::size_t, Side>> refusedReadings_;
};

}  // namespace brimtal
