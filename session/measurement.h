#pragma once
// The measurement of one grind: the readings at the crown's points, the tolerance, the
// roll with its diameters, and the sheet every output reads, worked out anew from them on
// each change. Nothing here knows the window.

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "crown_inputs.h"
#include "gauge/line_decoder.h"
#include "geometry/measurements.h"
#include "measuring_sheet.h"
#include "program_settings.h"
#include "reading_cells.h"
#include "report/protocol.h"
#include "shop_preferences.h"

namespace brimtal {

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

// What a change to the readings changes: the verdict and the plot, and a row's cells,
// worked out from one evaluation.
struct SheetSummary {
  SheetVerdict verdict;
  PlotSeries plot;
};
struct SheetChange {
  SheetRow row;
  SheetSummary summary;
};

// A line from the gauge: the cell it went into, or why it went nowhere.
struct GaugeReading {
  bool taken = false;
  ReadingCell cell;                 // where it went, when taken
  std::string shown;                // Windows-1250: what that cell shows now
  std::optional<ReadingCell> next;  // where the next one goes; nothing: past the last
  std::string message;              // Windows-1250: why it was refused; "" clears
};

class Measurement {
 public:
  // settings: read for the language and units of every text; the tolerance is kept in
  // shop's preferences, whose names the protocol's roll lines carry.
  Measurement(const ProgramSettings& settings, ShopPreferences& shop, const CrownInputs& inputs);

  // Takes the tolerance the preferences kept.
  void Start();
  // The points changed: a protocol must never mix readings with another table.
  void ClearReadings();

  // A reading cell was left holding text (Windows-1250); empty means not measured. A
  // refused text stays in its cell until it is corrected or put back (RevertReading).
  ValueEntry EnterReading(std::size_t point, Side side, std::string_view text);
  void RevertReading(std::size_t point, Side side);
  // A line the gauge sent, for the reading table's current cell (nothing when it has
  // none): it goes there exactly as a typed reading with Enter, and says where the next
  // goes. A refused line changes nothing and says why.
  GaugeReading TakeGaugeReading(std::optional<ReadingCell> cell, const GaugeLine& line);

  // The tolerance field was left (Windows-1250); empty means no verdict. Kept across
  // restarts in the preferences file.
  ValueEntry SetTolerance(std::string_view text);
  std::string ToleranceText() const;
  // The diameters as their fields show them in the units chosen; "" for none.
  std::string DiameterBeforeText() const;
  std::string DiameterAfterText() const;

  // The grind's identity, each field left holding text (Windows-1250): the roll ID (a
  // scanner types it like a keyboard) and the diameters before and after grinding, mm.
  // Empty means not given. Only a protocol with readings and a roll ID is recorded.
  ValueEntry SetRollId(std::string_view text);
  const std::string& rollId() const { return rollId_; }
  ValueEntry SetDiameterBefore(std::string_view text);
  ValueEntry SetDiameterAfter(std::string_view text);
  // Where a roll's scrap diameter is looked up: a diameter after below it is accepted (the
  // grind happened) with a warning, in the message, before anything is written.
  void UseScrapDiameters(std::function<std::optional<double>(const std::string& rollId)> lookUp);

  const Measurements& measurements() const { return measurements_; }
  Evaluation evaluation() const;
  // The measuring sheet every output reads, in the session's language; its parts alone
  // where a reading changes one row.
  MeasuringSheet Sheet() const;
  MeasuringSheet Sheet(const Evaluation& evaluated) const;
  SheetRow Row(std::size_t point) const;
  SheetVerdict VerdictLines() const;
  PlotSeries Plot() const;
  // The verdict and the plot, and with a point its row, from one evaluation.
  SheetSummary Summary() const;
  SheetChange Change(std::size_t point) const;
  // The rows (all when none are given) as tab-separated UTF-8 for the clipboard.
  std::string CopyRows(const std::vector<std::size_t>& rows) const;
  // The roll as the protocol names it; empty while no roll ID is given.
  GrindRoll Roll() const;

  // No reading, tolerance or roll field is refused.
  bool AllAccepted() const;

  // A reopened protocol's readings and tolerance, for the crown's points as they are
  // now; a blank protocol carries no tolerance, and the one set stays. The roll's fields
  // as if typed, where the protocol names its roll.
  std::optional<RollEntries> Reopen(const Measurements& read, const GrindRoll& roll);

 private:
  SheetSource Source() const;
  // The same, read from readings evaluated already.
  SheetSource Source(const Evaluation& evaluated) const;
  // A figure kept in mm as a field shows it in the units chosen: "%.3lf" mm or "%.4lf" inch.
  std::string Millimetres(double value) const;
  // What a length's field means: its kept figure where it shows that as it stands, else
  // the text read in the units chosen.
  std::optional<double> KeptWhereShown(std::optional<double> kept, std::string_view text) const;
  ValueEntry SetDiameter(std::string_view text, std::optional<double>& value, bool& refused,
                         bool isAfter);
  ValueEntry WithScrapWarning(ValueEntry entry) const;

  const ProgramSettings& settings_;
  ShopPreferences& shop_;
  const CrownInputs& inputs_;
  Measurements measurements_;
  std::set<std::pair<std::size_t, Side>> refusedReadings_;
  bool toleranceRefused_ = false;
  std::string rollId_;
  std::optional<double> diameterBefore_, diameterAfter_;
  bool rollIdRefused_ = false, diameterBeforeRefused_ = false, diameterAfterRefused_ = false;
  std::function<std::optional<double>(const std::string&)> scrapOf_;
};

}  // namespace brimtal
