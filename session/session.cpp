#include "session.h"

#include "geometry/crown_formulas.h"
#include "geometry/field_number.h"
#include "history/roll_id.h"
#include "history/utc_time.h"
#include "history/uuid.h"
#include "history_texts.h"
#include "platform/classic_locale.h"
#include "platform/directories.h"
#include "platform/executable_path.h"
#include "platform/file_identity.h"
#include "platform/file_reading.h"
#include "platform/file_replacement.h"
#include "platform/identity.h"
#include "platform/path_text.h"
#include "platform/settings_location.h"
#include "report/protocol_path.h"
#include "report/protocol_reader.h"
#include "report/protocol_writer.h"
#include "settings/preferences.h"
#include "settings/settings_file.h"
#include "texts/text_table.h"

namespace brimtal {
namespace {

// 1000 rows of about 150 bytes and the summary; anything larger is no protocol.
constexpr std::size_t kLargestProtocol = 1 << 20;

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

}  // namespace

Session::Session(std::string executablePath, HistoryOpener openHistory)
    : executablePath_(std::move(executablePath)), openHistory_(std::move(openHistory)) {}

Session::~Session() = default;

void Session::Start() {
  // Kept: the protocol must never overwrite the program itself.
  if (executablePath_.empty()) executablePath_ = ExecutablePath();
  const SettingsLocation location = LocateSettings(DeriveSettingsPath(executablePath_));
  SettingsPath = location.save;
  loadedSettingsPath_ = location.load;
  ResetSettings(Settings);
  LoadSettings(Settings, location.load);
  preferencesPath_ = PreferencesPathFor(SettingsPath);
  preferences_ = LoadPreferences(PreferencesPathFor(location.load));
  measurements_.tolerance = preferences_.tolerance;
  server_.Connect(HistoryServerSetting());
}

RowExit Session::LeaveRow(int tag, std::string_view editText) {
  RowExit exit;
  exit.validation = ValidateRow(Crown, tag, editText);
  if (exit.validation.validated) {
    const RowValidation& v = exit.validation;
    exit.message =
        Zobr4(v.outcome, tag, v.maximum, v.minimum, {Settings.Language, Settings.UnitSystem});
    exit.results = UpdateResultRows(Crown);
    if (exit.results.computed) exit.texts = FormatResultRows(Crown);
    FollowThePoints(exit);
  }
  return exit;
}

void Session::FollowThePoints(RowExit& exit) {
  // The points follow L, h and M alone; D is what they give, whatever S is.
  if (Crown.OkL != 1 || Crown.OkV != 1 || Crown.OkM != 1) return;
  std::vector<MeasuringPoint> points =
      MeasuringPoints(Crown.ValL, CrownDiameter(Crown.ValL, Crown.ValV), Crown.ValM);
  if (points == points_) return;
  // A protocol must never mix readings with another table.
  points_ = std::move(points);
  measurements_.readings.assign(points_.size(), PointReadings{});
  exit.pointsChanged = true;
}

void Session::MakeSettingsFolder() const {
  // The user's own folder may not be there yet; beside the program it always is.
  if (const auto folder = ProtocolDirectoryPart(SettingsPath)) {
    if (!DirectoryExists(*folder)) (void)ForceDirectories(*folder);
  }
}

Evaluation Session::evaluation() const {
  return Evaluate(points_, measurements_.readings, measurements_.tolerance, Crown.ValL * 500);
}

MeasuringSheet Session::Sheet() const {
  return MakeMeasuringSheet(Source());
}

SheetRow Session::Row(std::size_t point) const {
  return MakeSheetRow(Source(), point);
}

SheetVerdict Session::VerdictLines() const {
  return MakeSheetVerdict(Source());
}

PlotSeries Session::Plot() const {
  return MakePlotSeries(Source());
}

std::string Session::CopyRows(const std::vector<std::size_t>& rows) const {
  return FormatTabSeparated(Sheet(), rows);
}

ValueEntry Session::EnterReading(std::size_t point, Side side, std::string_view text) {
  if (point >= points_.size()) return {};
  std::optional<double>& reading = measurements_.readings[point].at(side);
  if (SetWorkText(text).find_first_not_of(' ') == std::string::npos) {
    reading.reset();
    refusedReadings_.erase({point, side});
    return Accepted("");
  }
  const std::optional<double> value = ParseReading(text);
  if (!value) {
    refusedReadings_.insert({point, side});
    return Refused(text, std::string(TextTable(txNotANumber, Settings.Language)));
  }
  reading = value;
  refusedReadings_.erase({point, side});
  return Accepted(FormatClassic("%.3lf", *value));
}

void Session::RevertReading(std::size_t point, Side side) {
  refusedReadings_.erase({point, side});
}

bool Session::EverythingShownAccepted() const {
  return Crown.OkL == 1 && Crown.OkS == 1 && Crown.OkV == 1 && Crown.OkM == 1 &&
         !toleranceRefused_ && refusedReadings_.empty() && !rollIdRefused_ &&
         !diameterBeforeRefused_ && !diameterAfterRefused_;
}

ValueEntry Session::SetRollId(std::string_view text) {
  std::string id = SetWorkText(text);
  id.erase(0, id.find_first_not_of(' '));
  id.erase(id.find_last_not_of(' ') + 1);
  rollIdRefused_ = !id.empty() && !IsValidRollId(id);
  if (rollIdRefused_)
    return Refused(text, std::string(TextTable(txRollIdRefused, Settings.Language)));
  rollId_ = id;
  return Accepted(id);
}

ValueEntry Session::SetDiameterBefore(std::string_view text) {
  return SetDiameter(text, diameterBefore_, diameterBeforeRefused_, false);
}

ValueEntry Session::SetDiameterAfter(std::string_view text) {
  return SetDiameter(text, diameterAfter_, diameterAfterRefused_, true);
}

ValueEntry Session::SetDiameter(std::string_view text, std::optional<double>& value, bool& refused,
                                bool isAfter) {
  constexpr double kSmallest = 50, kLargest = 2500;  // mm: the rolls a roll shop grinds
  refused = false;
  if (SetWorkText(text).find_first_not_of(' ') == std::string::npos) {
    value.reset();
    return Accepted("");
  }
  const std::optional<double> number = ParseReading(text);
  const TextChoice texts{Settings.Language, Settings.UnitSystem};
  std::string message;
  if (!number) {
    message = TextTable(txNotANumber, Settings.Language);
  } else if (*number < kSmallest) {
    message = Zobr4(kBelowMinimum, kRowM, kLargest, kSmallest, texts);
  } else if (*number > kLargest) {
    message = Zobr4(kAboveMaximum, kRowM, kLargest, kSmallest, texts);
  } else {
    const std::optional<double>& other = isAfter ? diameterBefore_ : diameterAfter_;
    const double after = isAfter ? *number : other.value_or(*number);
    const double before = isAfter ? other.value_or(*number) : *number;
    if (after > before) message = TextTable(txDiameterAfterAboveBefore, Settings.Language);
  }
  refused = !message.empty();
  if (refused) return Refused(text, message);
  value = number;
  return Accepted(FormatClassic("%.3lf", *number));
}

std::string Session::OperatorName() const {
  return preferences_.operatorName.value_or(UserName());
}

std::string Session::GrinderName() const {
  return preferences_.grinderName.value_or(HostName());
}

void Session::SetNames(const std::string& operatorName, const std::string& grinderName) {
  const auto kept = [](const std::string& name, const std::string& fallback) {
    return name.empty() || name == fallback ? std::optional<std::string>() : name;
  };
  preferences_.operatorName = kept(operatorName, UserName());
  preferences_.grinderName = kept(grinderName, HostName());
  SavePreferencesNow();
}

std::error_code Session::WriteDocument(std::string_view pathText, const std::string& bytes) const {
  const CheckedPath checked = CheckProtocolPath(pathText);
  if (checked.problem != PathProblem::kNone)
    return std::make_error_code(std::errc::invalid_argument);
  if (std::error_code refused = RefuseOwnFiles(checked.path)) return refused;
  MakeProtocolFolder(checked.path);
  return ReplaceFile(FileSystemPath(checked.path), bytes, InPlaceFallback::kWhenNoTempFile);
}

std::string Session::HistoryPath() const {
  const std::string folder = FolderOf(SettingsPath);
  return (folder == "." ? std::string() : folder + "/") + "brimtal-history.sqlite";
}

HistoryStore* Session::History() {
  return LocalStore();
}

LocalHistory* Session::LocalStore() {
  if (!history_ && openHistory_) history_ = openHistory_(HistoryPath());
  return history_.get();
}

void Session::UseHistoryServer(HistoryServerOpener open, PostToSession post,
                               std::function<void()> changed) {
  server_.Use(std::move(open), std::move(post), std::move(changed));
  if (!SettingsPath.empty()) server_.Connect(HistoryServerSetting());
}

std::string Session::HistoryServerSetting() const {
  return preferences_.historyServer.value_or("");
}

HistoryResult Session::SetHistoryServer(const std::string& conninfo) {
  if (conninfo == HistoryServerSetting()) return {};
  HistoryResult connected = server_.Connect(conninfo);
  if (!connected.ok()) {
    server_.Connect(HistoryServerSetting());
    return connected;
  }
  preferences_.historyServer =
      conninfo.empty() ? std::nullopt : std::optional<std::string>(conninfo);
  SavePreferencesNow();
  server_.SendWaiting();
  return {};
}

std::string Session::DoneStatus() const {
  std::string status(TextTable(txDone, Settings.Language));
  if (server_.configured() && server_.waiting() > 0 && !server_.lastProblem().ok()) {
    std::string waiting(TextTable(txHistoryWaiting, Settings.Language));
    waiting.replace(waiting.find('#'), 1, std::to_string(server_.waiting()));
    status += " " + waiting;
  }
  return status;
}

void Session::RecordGrind(const std::string& path, WriteOutcome& result) {
  const Evaluation e = evaluation();
  GrindRecord record;
  record.rollId = rollId_;
  record.grinder = GrinderName();
  record.operatorName = OperatorName();
  record.language = Settings.Language;
  record.L = Crown.ValL;
  record.S = Crown.ValS;
  record.h = Crown.ValV;
  record.M = Crown.ValM;
  record.D = Crown.ValR;
  record.VK = Crown.ValVK;
  record.RK = Crown.ValRK;
  record.tolerance = measurements_.tolerance;
  record.diameterBefore = diameterBefore_;
  record.diameterAfter = diameterAfter_;
  for (std::size_t i = 0; i < points_.size() && i < measurements_.readings.size(); ++i) {
    for (Side side : {Side::kLeft, Side::kRight}) {
      if (const auto& value = measurements_.readings[i].at(side)) {
        record.readings.push_back({points_[i].x, side, *value});
      }
    }
  }
  if (e.worst) {
    record.largestDeviation =
        GrindDeviation{e.worst->deviation, points_[e.worst->point].x, e.worst->side};
  }
  if (e.fit) {
    record.achievedCrown = e.fit->crown;
    record.taper = e.fit->taper;
    record.largestResidual = e.fit->largestResidual;
  }
  record.verdict = e.verdict;
  record.protocolPath = FileSystemPath(path);
  const ProtocolValues values{Crown.ValL, Crown.ValV, Crown.ValR, Crown.ValRK, Crown.ValM};
  record.protocolBytes = FormatProtocol(values, Settings.Language, measurements_);
  // The same measurement written again is the same grind, not a second one.
  std::string key = record.rollId + '\n' + record.protocolBytes;
  AppendClassic(key, "%.17g %.17g %.17g", record.S, record.diameterBefore.value_or(-1),
                record.diameterAfter.value_or(-1));
  if (key == lastRecorded_) {
    result.recorded = true;
    return;
  }
  record.uuid = NewUuid();
  record.time = NowUtcSeconds();
  HistoryStore* store = History();
  result.history = store != nullptr ? store->Record(record)
                                    : HistoryResult{HistoryProblem::kCannotOpen, "no history"};
  result.recorded = result.history.ok();
  if (result.recorded) lastRecorded_ = std::move(key);
}

std::string Session::DocumentRefusal() const {
  if (!EverythingShownAccepted() || !ProtocolPreconditionHolds(Crown.ValR, Crown.ValM)) {
    return std::string(TextTable(txInputsNotAccepted, Settings.Language));
  }
  return {};
}

void Session::SavePreferencesNow() {
  preferences_.tolerance = measurements_.tolerance;
  MakeSettingsFolder();
  SavePreferences(preferences_, preferencesPath_);  // silent, like the settings
}

void Session::KeepWindowPlace(const WindowPlace& place) {
  if (preferences_.window == place || preferencesPath_.empty()) return;
  preferences_.window = place;
  SavePreferencesNow();
}

std::string Session::DataFileText() const {
  return std::string(Settings.DataFileView());
}

ValueEntry Session::SetTolerance(std::string_view text) {
  std::optional<double> tolerance;
  if (SetWorkText(text).find_first_not_of(' ') != std::string::npos) {
    tolerance = ParseReading(text);
    toleranceRefused_ = !tolerance || *tolerance < 0;
    if (!tolerance) return Refused(text, std::string(TextTable(txNotANumber, Settings.Language)));
    if (*tolerance < 0) {
      return Refused(
          text, FormatClassic("%s  >  %5.3lf %s", TextTable(txMinValue, Settings.Language).data(),
                              0.0, UnitTable(unSmall, Settings.UnitSystem).data()));
    }
  }
  toleranceRefused_ = false;
  if (tolerance != measurements_.tolerance) {
    measurements_.tolerance = tolerance;
    SavePreferencesNow();
  }
  return Accepted(ToleranceText());
}

std::string Session::ToleranceText() const {
  return measurements_.tolerance ? FormatClassic("%.3lf", *measurements_.tolerance) : std::string();
}

Reopening Session::Reopen(std::string_view pathText) {
  Reopening result;
  result.message = TextTable(txNotAProtocol, Settings.Language);
  std::string bytes;
  const CheckedPath checked = CheckProtocolPath(pathText);
  if (checked.problem != PathProblem::kNone ||
      ReadFileStart(FileSystemPath(checked.path), kLargestProtocol, bytes)) {
    return result;
  }
  const std::optional<ParsedProtocol> read = ParseProtocol(bytes);
  if (!read) return result;
  // Validated on a copy: a protocol whose values the fields would refuse changes nothing.
  CrownState crown = Crown;
  result.textL = FormatClassic("%.3lf", read->ValL);
  result.textV = FormatClassic("%.3lf", read->ValV);
  result.textM = FormatClassic("%.3lf", read->ValM);
  for (auto [row, text] :
       {std::pair{kRowL, &result.textL}, {kRowV, &result.textV}, {kRowM, &result.textM}}) {
    if (ValidateRow(crown, row, *text).outcome != kAccepted) return result;
  }
  Crown = crown;
  result.results = UpdateResultRows(Crown);
  if (result.results.computed) result.texts = FormatResultRows(Crown);
  toleranceRefused_ = false;
  refusedReadings_.clear();
  RowExit exit;
  FollowThePoints(exit);
  // A blank protocol carries no tolerance; the one the operator set stays.
  const std::optional<double> tolerance =
      read->measurements.AnyReading() ? read->measurements.tolerance : measurements_.tolerance;
  const bool toleranceChanged = tolerance != measurements_.tolerance;
  measurements_ = read->measurements;
  measurements_.tolerance = tolerance;
  measurements_.readings.resize(points_.size());
  if (toleranceChanged) SavePreferencesNow();
  result.textTolerance = ToleranceText();
  result.languageChanged = Settings.Language != read->language;
  Settings.Language = read->language;
  result.opened = true;
  result.message.clear();
  return result;
}

bool Session::ChooseLanguage(int tag) {
  if (tag < 0 || tag >= static_cast<int>(kLanguageCount)) return false;
  const std::uint32_t previous = Settings.Language;
  Settings.Language = static_cast<std::uint32_t>(tag);
  return Settings.Language != previous;
}

std::string Session::PathMessage(const CheckedPath& checked) const {
  switch (checked.problem) {
    case PathProblem::kUnsupportedCharacter:
      return std::string(TextTable(txPathUnsupported, Settings.Language));
    case PathProblem::kControlCharacter:
      return std::string(TextTable(txPathControl, Settings.Language));
    case PathProblem::kNone:
      break;
  }
  return {};
}

PathChange Session::SetDataFile(std::string_view pathText) {
  const CheckedPath checked = CheckProtocolPath(pathText);
  PathChange change;
  change.message = PathMessage(checked);
  if (checked.problem != PathProblem::kNone) return change;
  StoreDataFile(Settings, checked.path);
  change.shown = checked.path;
  return change;
}

WriteOutcome Session::Write(std::string_view pathText,
                            const std::function<std::error_code(const std::string&)>& write) {
  WriteOutcome result;
  const auto text = [this](TextId id) { return std::string(TextTable(id, Settings.Language)); };
  if (!ProtocolPreconditionHolds(Crown.ValR, Crown.ValM)) {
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
  SaveSettings(Settings, SettingsPath);  // silent either way
  return result;
}

std::error_code Session::RefuseOwnFiles(const std::string& cp1250Path) const {
  const std::string target = FileSystemPath(cp1250Path);
  if (SameFile(target, executablePath_) || SameFile(target, SettingsPath) ||
      SameFile(target, loadedSettingsPath_) || SameFile(target, preferencesPath_) ||
      SameFile(target, FileSystemPath(HistoryPath()))) {
    return std::make_error_code(std::errc::operation_not_permitted);
  }
  return {};
}

WriteOutcome Session::Calculate(std::string_view pathText) {
  std::string written;
  WriteOutcome result = Write(pathText, [this, &written](const std::string& path) {
    written = path;
    const std::string csv = WithExtension(path, ".csv");
    const bool withCsv = measurements_.AnyReading();
    if (std::error_code refused = RefuseOwnFiles(path)) return refused;
    if (withCsv) {
      if (std::error_code refused = RefuseOwnFiles(csv)) return refused;
    }
    const ProtocolValues values{Crown.ValL, Crown.ValV, Crown.ValR, Crown.ValRK, Crown.ValM};
    std::error_code error = WriteProtocol(path, values, Settings.Language, measurements_);
    if (!error && withCsv) {
      error =
          ReplaceFile(FileSystemPath(csv), FormatCsv(Sheet()), InPlaceFallback::kWhenNoTempFile);
    }
    return error;
  });
  // A grind with readings and a roll ID goes into the history in the same action; the
  // status says "Done!" only when it is there too, and why not otherwise.
  if (!result.error && !written.empty() && measurements_.AnyReading() && !rollId_.empty()) {
    RecordGrind(written, result);
    if (!result.recorded) {
      result.statuses.back() = std::string(TextTable(txHistoryNotWritten, Settings.Language)) +
                               ": " + HistoryProblemText(result.history.problem, Settings.Language);
    } else {
      // Kept on this PC: now to the shop's server, without waiting for it.
      server_.SendWaiting();
      result.statuses.back() = DoneStatus();
    }
  }
  return result;
}

WriteOutcome Session::WritePdf(std::string_view pathText,
                               const std::function<std::string()>& render) {
  return Write(pathText, [&](const std::string& path) {
    const std::string pdf = WithExtension(path, ".pdf");
    if (std::error_code refused = RefuseOwnFiles(pdf)) return refused;
    MakeProtocolFolder(pdf);
    return ReplaceFile(FileSystemPath(pdf), render(), InPlaceFallback::kWhenNoTempFile);
  });
}

}  // namespace brimtal
