#include "documents.h"

#include <tuple>

#include "correction/residual_profile.h"
#include "file_texts.h"
#include "geometry/shape_text.h"
#include "grinder_correction.h"
#include "history/grind_identity.h"
#include "history/utc_time.h"
#include "history_texts.h"
#include "measured_grind.h"
#include "platform/classic_locale.h"
#include "platform/directories.h"
#include "platform/file_identity.h"
#include "platform/file_reading.h"
#include "platform/path_text.h"
#include "platform/reserved_files.h"
#include "program_language.h"
#include "report/protocol_reader.h"
#include "report/protocol_writer.h"
#include "settings/settings_file.h"
#include "texts/text_table.h"
#include "words/grind_words.h"

namespace brimtal {
namespace {

// 1000 rows of about 150 bytes and the summary; anything larger is no protocol.
constexpr std::size_t kLargestProtocol = 1 << 20;

}  // namespace

Documents::Documents(GrindKeeping& keeping, const SessionPaths& paths, ProgramSettings& settings,
                     ShopPreferences& shop, CrownInputs& inputs, Measurement& measurement)
    : keeping_(keeping),
      paths_(paths),
      settings_(settings),
      shop_(shop),
      inputs_(inputs),
      measurement_(measurement) {}

bool Documents::EverythingShownAccepted() const {
  return inputs_.AllAccepted() && measurement_.AllAccepted();
}

bool Documents::DocumentsReady() const {
  const CrownState& crown = inputs_.crown();
  return EverythingShownAccepted() && ProtocolPreconditionHolds(crown.ValR, crown.ValM);
}

std::string Documents::DocumentRefusal() const {
  if (!DocumentsReady())
    return std::string(TextTable(txInputsNotAccepted, ProgramLanguage(settings_)));
  return {};
}

std::string Documents::DataFileText() const {
  return std::string(settings_.DataFileView());
}

std::string Documents::PathMessage(const CheckedPath& checked) const {
  switch (checked.problem) {
    case PathProblem::kUnsupportedCharacter:
      return std::string(TextTable(txPathUnsupported, ProgramLanguage(settings_)));
    case PathProblem::kControlCharacter:
      return std::string(TextTable(txPathControl, ProgramLanguage(settings_)));
    case PathProblem::kNone:
      break;
  }
  return {};
}

PathChange Documents::SetDataFile(std::string_view pathText) {
  const CheckedPath checked = CheckProtocolPath(pathText);
  PathChange change;
  change.message = PathMessage(checked);
  if (checked.problem != PathProblem::kNone) return change;
  StoreDataFile(settings_, checked.path);
  change.shown = checked.path;
  return change;
}

void Documents::MakeSettingsFolder() const {
  // The user's own folder may not be there yet; beside the program it always is.
  if (const auto folder = ProtocolDirectoryPart(paths_.settings)) {
    if (!DirectoryExists(*folder)) (void)ForceDirectories(*folder);
  }
}

std::error_code Documents::RefuseOwnFiles(const std::string& cp1250Path) const {
  const std::string target = FileSystemPath(cp1250Path);
  if (SameFile(target, paths_.executable) || SameFile(target, paths_.settings) ||
      SameFile(target, paths_.loadedSettings) || SameFile(target, shop_.path()) ||
      IsReservedFile(target)) {
    return std::make_error_code(std::errc::operation_not_permitted);
  }
  return {};
}

std::string Documents::WriteDocumentProblem(std::string_view pathText,
                                            const std::string& bytes) const {
  const CheckedPath checked = CheckProtocolPath(pathText);
  if (checked.problem != PathProblem::kNone)
    return std::string(TextTable(txWriteError, ProgramLanguage(settings_))) + " " +
           PathMessage(checked);
  std::error_code error = RefuseOwnFiles(checked.path);
  if (!error) error = WriteProtocolBytes(checked.path, bytes);
  if (error == std::errc::no_such_file_or_directory) {
    // Windows says "path not found" for a path through a file; the folder that is a file
    // is what the operator must be told of.
    for (auto folder = ProtocolDirectoryPart(checked.path); folder;
         folder = ProtocolDirectoryPart(*folder)) {
      if (FolderProblem(FileSystemPath(*folder)) == std::errc::not_a_directory) {
        error = std::make_error_code(std::errc::not_a_directory);
        break;
      }
    }
  }
  return error ? WriteProblemText(checked.path, error, ProgramLanguage(settings_)) : std::string();
}

WriteOutcome Documents::Write(std::string_view pathText,
                              const std::function<std::error_code(const std::string&)>& write) {
  WriteOutcome result;
  const auto text = [this](TextId id) {
    return std::string(TextTable(id, ProgramLanguage(settings_)));
  };
  if (!ProtocolPreconditionHolds(inputs_.crown().ValR, inputs_.crown().ValM)) {
    result.statuses.emplace_back();
    return result;
  }
  if (!EverythingShownAccepted()) {
    // A refused field keeps the value accepted before it; writing that would be stale.
    result.statuses.push_back(text(txInputsNotAccepted));
    result.error = std::make_error_code(std::errc::invalid_argument);
    return result;
  }
  result.statuses.push_back(text(txCalculating));
  const CheckedPath checked = CheckProtocolPath(pathText);
  result.pathMessage = PathMessage(checked);
  if (checked.problem != PathProblem::kNone) {
    result.error = std::make_error_code(std::errc::invalid_argument);
  } else {
    result.path = checked.path;
    result.error = write(checked.path);
  }
  if (result.error) {
    // The old files are still there; the settings stay as they were.
    result.statuses.push_back(text(txWriteError));
    return result;
  }
  result.statuses.push_back(text(txDone));
  MakeSettingsFolder();
  SaveSettings(settings_, paths_.settings);  // silent either way
  // The language with the record it completes, so that both change together.
  KeepProgramLanguage(settings_, shop_);
  return result;
}

WriteOutcome Documents::Calculate(std::string_view pathText) {
  std::string written;
  // Formatted once: the same bytes go to the file and into the history.
  std::string protocol;
  const Measurements& measurements = measurement_.measurements();
  // Evaluated once: the protocol's summary, the CSV and the history's figures read it.
  const Evaluation evaluated = measurement_.evaluation();
  WriteOutcome result = Write(pathText, [&](const std::string& path) {
    written = path;
    const std::string csv = WithExtension(path, ".csv");
    const bool withCsv = measurements.AnyReading();
    if (std::error_code refused = RefuseOwnFiles(path)) return refused;
    if (withCsv) {
      if (std::error_code refused = RefuseOwnFiles(csv)) return refused;
    }
    protocol = FormatProtocol(inputs_.Values(), ProgramLanguage(settings_), measurements,
                              measurement_.Roll(), &evaluated);
    std::error_code error = WriteProtocolBytes(path, protocol);
    if (!error && withCsv) {
      error = WriteProtocolBytes(csv, FormatCsv(measurement_.Sheet(evaluated)));
    }
    return error;
  });
  // A grind with readings and a roll ID goes into the history in the same action; the
  // status says "Done!" only when it is there too, and why not otherwise.
  if (!result.error && !written.empty() && measurements.AnyReading() &&
      !measurement_.rollId().empty()) {
    RecordGrind(written, std::move(protocol), evaluated, result);
    if (!result.recorded) {
      result.statuses.back() =
          std::string(TextTable(txHistoryNotWritten, ProgramLanguage(settings_))) + ": " +
          HistoryProblemText(result.history, ProgramLanguage(settings_));
    } else {
      result.statuses.back() = keeping_.DoneStatus();
    }
  }
  return result;
}

WriteOutcome Documents::WritePdf(std::string_view pathText,
                                 const std::function<std::string()>& render) {
  return Write(pathText, [&](const std::string& path) {
    const std::string pdf = WithExtension(path, ".pdf");
    if (std::error_code refused = RefuseOwnFiles(pdf)) return refused;
    return WriteProtocolBytes(pdf, render());
  });
}

void Documents::RecordGrind(const std::string& path, std::string protocol, const Evaluation& e,
                            WriteOutcome& result) {
  GrindRecord record = MeasuredGrind(inputs_, measurement_, shop_, ProgramLanguage(settings_), e);
  record.protocolPath = FileSystemPath(path);
  record.protocolBytes = std::move(protocol);
  record.time = NowUtcSeconds();
  LocalHistory* store = keeping_.Local();
  if (store == nullptr) {
    result.history = {HistoryProblem::kCannotOpen, "no history"};
    return;
  }
  GrindRecord kept;
  result.history = store->LoadGrind(record.uuid, kept);
  // Kept already, as it was first written (its language, time and protocol): it stays so,
  // and so does whatever it owed the Q-DAS folder: its file is written once.
  if (result.history.problem == HistoryProblem::kNotFound) {
    const std::optional<OwedFile> file =
        QDasFileOwed(shop_.kept(), record, ProgramLanguage(settings_));
    result.history = file ? store->RecordOwingFile(record, *file) : store->Record(record);
    // Where the grind before it was corrected for this target, it says how much that helped.
    // A failure here costs the grind nothing: it is kept already.
    if (result.history.ok()) {
      if (const std::optional<double> rms =
              ResidualRms(inputs_.points(), measurement_.measurements().readings)) {
        (void)store->FollowCorrection(record, CorrectionTarget(inputs_), *rms);
      }
    }
  }
  result.recorded = result.history.ok();
  // Kept on this PC: now to the shop's server, without waiting for it, and to the folder.
  if (result.recorded) keeping_.GrindKept();
}

Reopening Documents::Reopen(std::string_view pathText) {
  Reopening result;
  result.message = TextTable(txNotAProtocol, ProgramLanguage(settings_));
  std::string bytes;
  const CheckedPath checked = CheckProtocolPath(pathText);
  if (checked.problem != PathProblem::kNone) {
    result.message = PathMessage(checked);
    return result;
  }
  // "Not a Brimtal protocol" is for a file that was read: anything else says what it is.
  if (const std::error_code unread =
          ReadFileStart(FileSystemPath(checked.path), kLargestProtocol, bytes)) {
    result.message = UnreadableFileText(checked.path, unread, ProgramLanguage(settings_));
    return result;
  }
  const std::optional<ParsedProtocol> read = ParseProtocol(bytes);
  if (!read) return result;
  const LengthUnits units = read->units;
  result.textL = FormatLength(read->ValL, Kept::kMetre, units, {.decimals = 3});
  result.textV = FormatLength(read->ValV, Kept::kMillimetre, units, {.decimals = 3});
  result.textM = FormatLength(read->ValM, Kept::kMillimetre, units, {.decimals = 3});
  const auto rows =
      inputs_.Reopen({{{kRowL, result.textL}, {kRowV, result.textV}, {kRowM, result.textM}}},
                     read->shape, read->language, units);
  if (!rows) return result;
  std::tie(result.results, result.texts) = *rows;
  result.unitsChanged = shop_.Units() != units;
  shop_.ChooseUnits(units);
  // In the protocol's language from here: the roll's fields are checked in its words.
  result.languageChanged = ProgramLanguage(settings_) != read->language;
  ChooseProgramLanguage(settings_, read->language);
  result.roll = measurement_.Reopen(read->measurements, read->roll);
  result.textTolerance = measurement_.ToleranceText();
  result.opened = true;
  result.message.clear();
  return result;
}

}  // namespace brimtal
