/*
 * Turns the accepted inputs and readings into a correction table and delivers it to the grinder's
 * control. Current computes the correction anew at each call, RefusalOf words why it cannot be
 * used, and Make renders it in the chosen format as a CorrectionFile, or as a refusal.
 * WriteIntoFolder writes that file itself, while Written is told of a file written elsewhere; both
 * record it in the history only after success and return the status line. The object refers to the
 * session's inputs, measurement and settings, which must outlive it.
 */
#include "grinder_correction.h"

#include <ctime>

#include "correction/residual_profile.h"
#include "correction/table_writing.h"
#include "file_texts.h"
#include "geometry/shape_text.h"
#include "history/local_time.h"
#include "history/utc_time.h"
#include "measured_grind.h"
#include "platform/classic_locale.h"
#include "platform/file_replacement.h"
#include "platform/path_text.h"
#include "program_language.h"
#include "texts/cp1250.h"
#include "texts/filled_text.h"
#include "words/unit_words.h"

namespace brimtal {
namespace {

// A roll's ID as part of a file name: its letters, digits, '-', '_' and '.'; anything
// else (a '/' among them) a '-', so that the name stays in its folder.
std::string NamePart(const std::string& rollId) {
  // Works byte by byte, so a letter of two bytes becomes two '-'. "12/A.3" gives "12-A.3".
  std::string part;
  for (char c : rollId) {
    // A '.' is kept only after another character, so the name can be neither hidden nor "..":
    // "../x" gives "-.-x".
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || (c == '.' && !part.empty());
    part += plain ? c : '-';
  }
  return part.empty() ? std::string("correction") : part;
}

// "20270101-021500", on the PC's calendar: the shop reads its folder by its own clock.
std::string TimePart(std::int64_t now) {
  const std::optional<std::tm> t = LocalCalendar(now);
  if (!t) return FormatClassic("%lld", static_cast<long long>(now));
  // tm_year counts from 1900 and tm_mon from 0, so 127 and 0 are written as 202701.
  return FormatClassic("%04d%02d%02d-%02d%02d%02d", t->tm_year + 1900, t->tm_mon + 1, t->tm_mday,
                       t->tm_hour, t->tm_min, t->tm_sec);
}

// Bounds the search for a free name: the plain one, then "-2" to "-100".
constexpr int kMostNameTries = 100;

}  // namespace

std::string CorrectionTarget(const CrownInputs& inputs) {
  const CrownState& crown = inputs.crown();
  return std::string(ShapeName(inputs.shape().kind)) + " " + ShapeParametersText(inputs.shape()) +
         FormatClassic(" h %.3lf L %.3lf", crown.ValV, crown.ValL);
}

GrinderCorrection::GrinderCorrection(const SessionPaths& paths, const ProgramSettings& settings,
                                     const ShopPreferences& shop, const CrownInputs& inputs,
                                     const Measurement& measurement,
                                     std::function<LocalHistory*()> local)
    : paths_(paths),
      settings_(settings),
      shop_(shop),
      inputs_(inputs),
      measurement_(measurement),
      local_(std::move(local)) {}

std::vector<std::string> GrinderCorrection::FormatFolders() const {
  const std::string program = FolderOf(paths_.executable);
  return {program + "/../share/brimtal/corrections", program + "/corrections",
          FolderOf(paths_.settings) + "/corrections"};
}

std::vector<CatalogFormat> GrinderCorrection::Formats() const {
  return LoadTableFormats(FormatFolders());
}

Correction GrinderCorrection::Current() const {
  const CorrectionChoice choice = shop_.Correction();
  const CrownState& crown = inputs_.crown();
  // The empty Correction returned here carries no reason of its own; RefusalOf tests the same
  // conditions again and words them.
  if (!inputs_.CalculateOffered() || !inputs_.ProfileAccepted()) return {};
  // L is in metres and the half length wanted is in millimetres, hence 500: an L of 2 m gives 1000
  // mm.
  return MakeCorrection(inputs_.points(), measurement_.measurements().readings, crown.ValL * 500,
                        crown.ValS, {choice.gain, choice.clamp});
}

std::vector<PlotPoint> GrinderCorrection::Curve() const {
  const Correction correction = Current();
  std::vector<PlotPoint> curve;
  // RefusalOf also asks that all inputs and readings are accepted, which Current does not, so a
  // correction that is ok() may still draw no curve.
  if (!correction.ok() || !RefusalOf(correction).empty()) return curve;
  const GridProfile& grid = correction.profile;
  // Subtracted from each value so that the curve meets the target at x = 0. With 0.010 in the
  // middle, a value of 0.015 where the target is 0.200 deep is drawn at 0.205.
  const double middle = grid.At(0.0);
  curve.reserve(grid.values.size());
  for (std::size_t i = 0; i < grid.values.size(); ++i) {
    // Taken from the index instead of adding up steps, so rounding does not build up along the
    // roll.
    const double x = grid.start + grid.step * static_cast<double>(i);
    curve.push_back({x, inputs_.profile().Depth(x) + grid.values[i] - middle});
  }
  return curve;
}

std::string GrinderCorrection::RefusalOf(const Correction& correction) const {
  const Language language = ProgramLanguage(settings_);
  const auto text = [language](TextId id) { return std::string(TextTable(id, language)); };
  // Comes before the switches because Current may have returned an empty Correction, whose refusal
  // fields say nothing about the inputs.
  if (!inputs_.CalculateOffered() || !inputs_.ProfileAccepted() || !inputs_.AllAccepted() ||
      !measurement_.AllAccepted()) {
    return text(txInputsNotAccepted);
  }
  switch (correction.refusal) {
    case CorrectionRefusal::kNone:
      return {};
    case CorrectionRefusal::kBadGain:
    case CorrectionRefusal::kBadClamp:
      return text(txCorrectionSettingRefused);
    case CorrectionRefusal::kBadWheelWidth:
      return text(txInputsNotAccepted);
    // The reason lies one level down, in residualRefusal, which the second switch words.
    case CorrectionRefusal::kResidual:
      break;
  }
  switch (correction.residualRefusal) {
    case ResidualRefusal::kTooFewStations:
      return text(txCorrectionTooFew);
    case ResidualRefusal::kEndsNotCovered:
      return text(txCorrectionEndsMissing);
    case ResidualRefusal::kBadHalfLength:
      return text(txInputsNotAccepted);
    default:
      return text(txCorrectionReadingsOff);
  }
}

// Each early return leaves a refusal in the file, which is what ok() tests; the name, extension
// and extra stock are set only on the way to success.
CorrectionFile GrinderCorrection::Make(std::int64_t now) const {
  const Language language = ProgramLanguage(settings_);
  CorrectionFile file;
  const Correction correction = Current();
  file.refusal = RefusalOf(correction);
  if (!file.ok()) return file;
  const CorrectionChoice choice = shop_.Correction();
  std::optional<CatalogFormat> chosen;
  // The list is a temporary that ends with the loop, so the match is moved out of it. The loop
  // does not stop at a match: of several formats with the same id the last one listed is taken.
  for (CatalogFormat& format : Formats()) {
    if (format.id == choice.format) chosen = std::move(format);
  }
  if (!chosen) {
    file.refusal = std::string(TextTable(txCorrectionFormatMissing, language)) + ": " +
                   Utf8ToCp1250(choice.format);
    return file;
  }
  if (!chosen->parse.ok()) {
    // Only the first problem is told, as "path:12: " and its words. front() needs a failed parse
    // to have listed at least one.
    const FormatProblem& problem = chosen->parse.problems.front();
    file.refusal = std::string(TextTable(txCorrectionFormatRefused, language)) + ": " +
                   Utf8ToCp1250(chosen->path) + FormatClassic(":%d: ", problem.line) +
                   Utf8ToCp1250(ProblemWords(problem));
    return file;
  }
  const TableFormat& format = chosen->parse.format;
  const CorrectionTable table =
      TabulateCorrection(correction, format.layout, format.layout.pointLimit);
  Provenance provenance;
  provenance.roll = measurement_.rollId();
  // Without a roll the uuid stays empty, and Keep later takes that as nothing to record.
  if (!provenance.roll.empty()) {
    const Evaluation evaluated = measurement_.evaluation();
    provenance.grind = MeasuredGrind(inputs_, measurement_, shop_, language, evaluated).uuid;
  }
  const CrownState& crown = inputs_.crown();
  // Worded with units and S for whoever reads the table; the history gets CorrectionTarget's text
  // instead, so the two can change apart.
  provenance.target =
      std::string(ShapeName(inputs_.shape().kind)) + " " + ShapeParametersText(inputs_.shape()) +
      FormatClassic(" h = %.3lf mm, L = %.3lf m, S = %.3lf mm", crown.ValV, crown.ValL, crown.ValS);
  provenance.date = IsoUtcText(now);
  // Filled by position, so the order must follow CorrectionKept's own fields. Gain and clamp come
  // from the correction itself, the values it was computed with. A residual that cannot be
  // computed is kept as 0.
  file.kept = {provenance.grind,
               now,
               choice.format,
               correction.settings.gain,
               correction.settings.clampMm,
               correction.filter.sigma,
               CorrectionTarget(inputs_),
               ResidualRms(inputs_.points(), measurement_.measurements().readings).value_or(0.0)};
  provenance.settings = correction.settings;
  provenance.filter = correction.filter;
  file.bytes = WriteCorrectionTable(format, table, provenance);
  // Empty bytes mean the format could not be written; there is no line to point at, so only its
  // path is told.
  if (file.bytes.empty()) {
    file.refusal = std::string(TextTable(txCorrectionFormatRefused, language)) + ": " +
                   Utf8ToCp1250(chosen->path);
    return file;
  }
  file.extension = format.extension;
  file.extraStock = table.extraStock;
  file.formatName = format.name;
  // The name must end in the extension, since WriteIntoFolder cuts that many characters off to get
  // the stem.
  file.fileName = NamePart(measurement_.rollId()) + "_" + TimePart(now) + format.extension;
  return file;
}

std::string GrinderCorrection::Folder() const {
  return shop_.Correction().folder;
}

// Folder() must be set before this is called, as the path is built from it as it stands.
CorrectionWritten GrinderCorrection::WriteIntoFolder(const CorrectionFile& file) const {
  CorrectionWritten result;
  const Language language = ProgramLanguage(settings_);
  if (!file.ok()) {
    result.status = std::string(TextTable(txCorrectionNotWritten, language)) + ": " + file.refusal;
    return result;
  }
  const std::string folder = Folder();
  // Never over a table the control may be reading: a name of its own, "-2" and on where
  // a table of the same second is there.
  const std::string stem = file.fileName.substr(0, file.fileName.size() - file.extension.size());
  std::error_code error;
  // The write itself finds out whether a name is taken, which leaves no gap between a check and
  // the write. Only file_exists leads to the next name, "R12_20270101-021500-2.csv" after
  // "R12_20270101-021500.csv"; success or another error ends the loop. When all tries are used up,
  // file_exists remains and is reported.
  for (int attempt = 1; attempt <= kMostNameTries; ++attempt) {
    const std::string name =
        attempt == 1 ? file.fileName : stem + FormatClassic("-%d", attempt) + file.extension;
    result.path = folder + "/" + name;
    error = WriteNewFile(result.path, file.bytes);
    if (error != std::errc::file_exists) break;
  }
  if (!error) Keep(file);
  // WrittenStatus takes an empty problem as success, so the error is worded only when there is
  // one.
  return {!error, result.path,
          WrittenStatus(file, result.path,
                        error ? WriteProblemText(Utf8ToCp1250(result.path), error, language) : "")};
}

std::string GrinderCorrection::Written(const CorrectionFile& file, const std::string& path,
                                       const std::string& problem) const {
  if (problem.empty()) Keep(file);
  return WrittenStatus(file, path, problem);
}

void GrinderCorrection::Keep(const CorrectionFile& file) const {
  // Asked for at each write, so a history opened later is still found; an empty function or a null
  // store means nothing is recorded.
  LocalHistory* store = local_ ? local_() : nullptr;
  if (store == nullptr || file.kept.uuid.empty()) return;
  // Refused where the grind is not in the history (not yet calculated): the table stands
  // on its own then, and the status line says it was written.
  (void)store->RecordCorrection(file.kept);
}

std::string GrinderCorrection::WrittenStatus(const CorrectionFile& file, const std::string& path,
                                             const std::string& problem) const {
  const Language language = ProgramLanguage(settings_);
  if (!problem.empty()) {
    return std::string(TextTable(txCorrectionNotWritten, language)) + ": " + problem;
  }
  std::string status =
      std::string(TextTable(txCorrectionWritten, language)) + ": " + Utf8ToCp1250(path);
  // What the lift costs the roll, as the diameters are measured: twice the radius's.
  if (file.extraStock >= 0.0005) {
    // 0.0005 mm on the radius is 0.001 mm on the diameter, the least that three decimals show; a
    // lift of 0.012 is told as 0.024.
    status += ", " + InUnits(FilledText(txCorrectionExtraStock, language,
                                        {FormatLength(2 * file.extraStock, Kept::kMillimetre,
                                                      shop_.Units(), {.decimals = 3})}),
                             shop_.Units());
  }
  return status;
}

}  // namespace brimtal
