/*
 * Holds what the operator enters for one measurement (readings, tolerance, roll ID and two
 * diameters) and builds the sheet, plot and verdict from it. Typed text is either stored, or
 * refused with the stored value left alone and the field marked; AllAccepted looks at those marks.
 * The output methods gather the state with the inputs' points and profile into a SheetSource.
 * Readings are indexed by the inputs' points, so both lists must have the same length, which
 * ClearReadings and Reopen establish. Gauge lines and reopened roll data pass through the same
 * entry methods as typed text.
 */
#include "measurement.h"

#include "diameter_entry.h"
#include "gauge_length.h"
#include "gauge_texts.h"
#include "geometry/field_number.h"
#include "history/roll_id.h"
#include "platform/classic_locale.h"
#include "program_language.h"
#include "texts/cp1250.h"
#include "texts/filled_text.h"
#include "texts/text_table.h"
#include "words/unit_words.h"

namespace brimtal {
namespace {

ValueEntry Accepted(std::string shown) {
  ValueEntry entry;
  entry.accepted = true;
  entry.shown = std::move(shown);
  return entry;
}

// A refused entry keeps the operator's text in place, with the reason below it.
ValueEntry Refused(std::string_view text, std::string message) {
  return {.accepted = false, .shown = std::string(text), .message = std::move(message)};
}

// True for no text and for spaces alone, as find_first_not_of returns npos for both.
bool Blank(std::string_view text) {
  return SetWorkText(text).find_first_not_of(' ') == std::string::npos;
}

}  // namespace

Measurement::Measurement(const ProgramSettings& settings, ShopPreferences& shop,
                         const CrownInputs& inputs)
    : settings_(settings), shop_(shop), inputs_(inputs) {}

void Measurement::Start() {
  // Takes up the tolerance kept in the shop preferences; SetTolerance and Reopen write changes
  // back there.
  measurements_.tolerance = shop_.kept().tolerance;
}

void Measurement::ClearReadings() {
  // Makes one empty entry per point of the inputs. EnterReading checks its index against the
  // points and then uses it on the readings, so this must follow a change in the number of points.
  measurements_.readings.assign(inputs_.points().size(), PointReadings{});
}

SheetSource Measurement::Source() const {
  // The source points at the profile inside the inputs instead of owning one, so it is to be used
  // up before the inputs change or go.
  SheetSource source{inputs_.crown(),    inputs_.points(),
                     measurements_,      ProgramLanguage(settings_),
                     &inputs_.profile(), Roll()};
  source.units = shop_.Units();
  return source;
}

GrindRoll Measurement::Roll() const {
  // Without a roll ID the whole roll is empty, including diameters already entered; they stay in
  // the members and appear once an ID is set.
  if (rollId_.empty()) return {};
  return {rollId_, diameterBefore_, diameterAfter_, Utf8ToCp1250(shop_.GrinderName()),
          Utf8ToCp1250(shop_.OperatorName())};
}

Evaluation Measurement::evaluation() const {
  return Evaluate(inputs_.points(), measurements_.readings, measurements_.tolerance,
                  inputs_.profile());
}

SheetSource Measurement::Source(const Evaluation& evaluated) const {
  SheetSource source = Source();
  // Only the address is kept: the caller's evaluation must outlive the source. The temporary
  // passed by Sheet() does, as it lives until the call that builds the sheet has returned.
  source.evaluation = &evaluated;
  return source;
}

MeasuringSheet Measurement::Sheet() const {
  return Sheet(evaluation());
}

MeasuringSheet Measurement::Sheet(const Evaluation& evaluated) const {
  MeasuringSheet sheet = MakeMeasuringSheet(Source(evaluated));
  // With a refused profile the sheet's other contents stay and only the plot is emptied.
  if (!inputs_.ProfileAccepted()) sheet.plot = {};
  return sheet;
}

SheetRow Measurement::Row(std::size_t point) const {
  return MakeSheetRow(Source(), point);
}

SheetVerdict Measurement::VerdictLines() const {
  return MakeSheetVerdict(Source());
}

PlotSeries Measurement::Plot() const {
  // A refused profile has no targets to draw: the plot waits for one that is accepted.
  if (!inputs_.ProfileAccepted()) return {};
  return MakePlotSeries(Source());
}

SheetSummary Measurement::Summary() const {
  // Evaluated once and shared by the verdict and the plot, so both speak of the same result.
  const Evaluation e = evaluation();
  const SheetSource source = Source(e);
  SheetSummary summary{MakeSheetVerdict(source), {}};
  if (inputs_.ProfileAccepted()) summary.plot = MakePlotSeries(source);
  return summary;
}

SheetChange Measurement::Change(std::size_t point) const {
  return {Row(point), Summary()};
}

std::string Measurement::CopyRows(const std::vector<std::size_t>& rows) const {
  return FormatTabSeparated(Sheet(), rows);
}

ValueEntry Measurement::EnterReading(std::size_t point, Side side, std::string_view text) {
  // A point outside the list changes nothing and returns a default entry.
  if (point >= inputs_.points().size()) return {};
  std::optional<double>& reading = measurements_.readings[point].at(side);
  if (Blank(text)) {
    reading.reset();
    refusedReadings_.erase({point, side});
    return Accepted("");
  }
  const std::optional<double> value = KeptWhereShown(reading, text);
  if (!value) {
    // The earlier reading stays stored; only the mark says that the cell shows something else. It
    // goes when the cell gets a valid or blank entry, or by RevertReading.
    refusedReadings_.insert({point, side});
    return Refused(text, std::string(TextTable(txNotANumber, ProgramLanguage(settings_))));
  }
  reading = value;
  refusedReadings_.erase({point, side});
  return Accepted(Millimetres(*value));
}

void Measurement::RevertReading(std::size_t point, Side side) {
  // Dropping the mark is enough, since a refused text never replaced the reading.
  refusedReadings_.erase({point, side});
}

GaugeReading Measurement::TakeGaugeReading(std::optional<ReadingCell> cell, const GaugeLine& line) {
  GaugeReading reading;
  // The line is judged before the cell, so a bad line is reported as such even when no cell is
  // chosen.
  if (!line.accepted()) {
    reading.message = GaugeRefusalText(line, ProgramLanguage(settings_));
    return reading;
  }
  if (!cell || cell->point >= inputs_.points().size()) {
    reading.message = NoCellText(line.valueText, ProgramLanguage(settings_));
    return reading;
  }
  // A gauge reads millimetres or inches, whatever the units the window shows: its figure
  // goes into the cell as that length.
  const ValueEntry entry = EnterReading(cell->point, cell->side, GaugeTyped(line, shop_.Units()));
  // The message is passed on for an accepted entry too; taken, cell and next are set only after
  // acceptance.
  reading.message = entry.message;
  if (!entry.accepted) return reading;
  reading.taken = true;
  reading.cell = *cell;
  reading.shown = entry.shown;
  reading.next = NextReadingCell(*cell, inputs_.points().size());
  return reading;
}

bool Measurement::AllAccepted() const {
  return !toleranceRefused_ && refusedReadings_.empty() && !rollIdRefused_ &&
         !diameterBeforeRefused_ && !diameterAfterRefused_;
}

ValueEntry Measurement::SetRollId(std::string_view text) {
  std::string id = SetWorkText(text);
  // For spaces alone the first search gives npos and everything is erased; the second then gives
  // npos + 1, which is 0, and erasing from 0 in an empty string is harmless.
  id.erase(0, id.find_first_not_of(' '));
  id.erase(id.find_last_not_of(' ') + 1);
  // An empty ID is accepted and clears the roll. A refused one leaves the earlier ID in use, with
  // the mark set.
  rollIdRefused_ = !id.empty() && !IsValidRollId(id);
  if (rollIdRefused_)
    return Refused(text, std::string(TextTable(txRollIdRefused, ProgramLanguage(settings_))));
  rollId_ = id;
  return WithScrapWarning(Accepted(id));
}

ValueEntry Measurement::SetDiameterBefore(std::string_view text) {
  return SetDiameter(text, diameterBefore_, diameterBeforeRefused_, false);
}

ValueEntry Measurement::SetDiameterAfter(std::string_view text) {
  return SetDiameter(text, diameterAfter_, diameterAfterRefused_, true);
}

ValueEntry Measurement::SetDiameter(std::string_view text, std::optional<double>& value,
                                    bool& refused, bool isAfter) {
  // Left as it shows its kept diameter, it keeps it (see KeptWhereShown).
  DiameterEntry entry =
      value && !refused && SetWorkText(text) == Millimetres(*value)
          ? DiameterEntry{true, value, {}}
          : EnterDiameter(text, {ProgramLanguage(settings_), UnitColumn(shop_.Units())});
  if (entry.accepted && entry.value) {
    // The entry is checked against the other diameter. Where that is not known, the entry stands
    // in for it, so the comparison is between equals and passes. With 800 before, 801 after is
    // refused and 800 is accepted.
    const std::optional<double>& other = isAfter ? diameterBefore_ : diameterAfter_;
    const double after = isAfter ? *entry.value : other.value_or(*entry.value);
    const double before = isAfter ? other.value_or(*entry.value) : *entry.value;
    if (after > before) {
      entry.accepted = false;
      entry.message = TextTable(txDiameterAfterAboveBefore, ProgramLanguage(settings_));
    }
  }
  // The reference is the caller's own flag, so a clash between the two diameters marks only the
  // field being entered.
  refused = !entry.accepted;
  if (refused) return Refused(text, entry.message);
  value = entry.value;
  return WithScrapWarning(Accepted(value ? Millimetres(*value) : std::string()));
}

void Measurement::UseScrapDiameters(
    std::function<std::optional<double>(const std::string& rollId)> lookUp) {
  // The function is kept and called on later entries, so whatever it captures must live as long as
  // this object. An empty one turns the warning off.
  scrapOf_ = std::move(lookUp);
}

ValueEntry Measurement::WithScrapWarning(ValueEntry entry) const {
  if (!entry.accepted || !scrapOf_ || rollId_.empty() || !diameterAfter_) return entry;
  const std::optional<double> scrap = scrapOf_(rollId_);
  // The entry stays accepted; only a message is added. The limit itself does not warn: with scrap
  // at 780, 779.999 does and 780 does not.
  if (scrap && *diameterAfter_ < *scrap) {
    entry.message =
        InUnits(FilledText(txBelowScrapWarning, ProgramLanguage(settings_), {Millimetres(*scrap)}),
                shop_.Units());
  }
  return entry;
}

ValueEntry Measurement::SetTolerance(std::string_view text) {
  std::optional<double> tolerance;
  if (!Blank(text)) {
    tolerance = KeptWhereShown(measurements_.tolerance, text);
    // Set before either return below, so both kinds of refusal are marked while the stored
    // tolerance stays. Zero is allowed. Blank text skips this block and clears the tolerance.
    toleranceRefused_ = !tolerance || *tolerance < 0;
    if (!tolerance)
      return Refused(text, std::string(TextTable(txNotANumber, ProgramLanguage(settings_))));
    if (*tolerance < 0) {
      return Refused(
          text, FormatClassic(
                    "%s  >  %s %s", TextTable(txMinValue, ProgramLanguage(settings_)).data(),
                    FormatLength(0.0, Kept::kMillimetre, shop_.Units(), {.decimals = 3, .width = 5})
                        .c_str(),
                    UnitTable(unSmall, UnitColumn(shop_.Units())).data()));
    }
  }
  toleranceRefused_ = false;
  // The preferences are written only on a real change, not each time the field is left.
  if (tolerance != measurements_.tolerance) {
    measurements_.tolerance = tolerance;
    shop_.KeepTolerance(tolerance);
  }
  return Accepted(ToleranceText());
}

std::string Measurement::ToleranceText() const {
  return measurements_.tolerance ? Millimetres(*measurements_.tolerance) : std::string();
}

std::string Measurement::DiameterBeforeText() const {
  return diameterBefore_ ? Millimetres(*diameterBefore_) : std::string();
}

std::string Measurement::DiameterAfterText() const {
  return diameterAfter_ ? Millimetres(*diameterAfter_) : std::string();
}

std::optional<double> Measurement::KeptWhereShown(std::optional<double> kept,
                                                  std::string_view text) const {
  // A field left as it shows its kept figure keeps the figure to the last bit: one shown in
  // the other units and left again never drifts by their rounding.
  if (kept && SetWorkText(text) == Millimetres(*kept)) return kept;
  return ParseReadingLength(text, Kept::kMillimetre, shop_.Units());
}

std::string Measurement::Millimetres(double value) const {
  return FormatLength(value, Kept::kMillimetre, shop_.Units(), {.decimals = 3});
}

// Replaces the readings with those of a protocol and returns the roll's entries for the fields to
// show, or nothing when it names no roll. The inputs must already hold the protocol's points,
// because the readings are fitted to their number.
std::optional<RollEntries> Measurement::Reopen(const Measurements& read, const GrindRoll& roll) {
  toleranceRefused_ = false;
  refusedReadings_.clear();
  // A blank protocol carries no tolerance; the one the operator set stays.
  const std::optional<double> tolerance =
      read.AnyReading() ? read.tolerance : measurements_.tolerance;
  const bool toleranceChanged = tolerance != measurements_.tolerance;
  measurements_ = read;
  // The assignment above also brought the protocol's own tolerance; this puts the chosen one in
  // its place.
  measurements_.tolerance = tolerance;
  // Surplus readings are dropped and missing ones added empty, which keeps the index in
  // EnterReading valid.
  measurements_.readings.resize(inputs_.points().size());
  if (toleranceChanged) shop_.KeepTolerance(tolerance);
  // A recorded grind's protocol names its roll: the grind is that roll's again, checked as
  // if typed. One without leaves the roll's fields as the operator set them.
  if (roll.rollId.empty()) return std::nullopt;
  const auto millimetres = [this](std::optional<double> value) {
    return value ? Millimetres(*value) : std::string();
  };
  // With an old "after" of 790, a reopened "before" of 780 would otherwise be refused.
  SetDiameterAfter({});  // so that "before" is not checked against the old "after"
  RollEntries entries;
  // The ID goes first because the scrap check looks the limit up by it, and "after" goes last, so
  // that its entry carries the warning for the reopened roll.
  entries.rollId = SetRollId(roll.rollId);
  entries.diameterBefore = SetDiameterBefore(millimetres(roll.diameterBefore));
  entries.diameterAfter = SetDiameterAfter(millimetres(roll.diameterAfter));
  return entries;
}

}  // namespace brimtal
