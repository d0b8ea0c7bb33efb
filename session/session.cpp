#include "session.h"

#include <tuple>

#include "diameter_entry.h"
#include "geometry/crown_formulas.h"
#include "geometry/field_number.h"
#include "geometry/point_table_csv.h"
#include "geometry/shape_text.h"
#include "history/grind_identity.h"
#include "history/roll_id.h"
#include "history/utc_time.h"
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
#include "table_file_texts.h"
#include "texts/cp1250.h"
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
  shop_.Load(PreferencesPathFor(location.load), PreferencesPathFor(SettingsPath));
  measurements_.tolerance = shop_.kept().tolerance;
  server_.Connect(shop_.HistoryServer());
  // A shape the preferences do not hold whole is the circle.
  if (const Preferences& kept = shop_.kept(); kept.shape) {
    if (auto shape = ParseShape(*kept.shape, kept.shapeParameters.value_or(""))) {
      shape_ = std::move(*shape);
    }
  }
  FollowTheShape();
}

RowExit Session::LeaveRow(int tag, std::string_view editText) {
  RowExit exit;
  exit.validation = ValidateRow(Crown, tag, editText);
  if (exit.validation.validated) {
    const RowValidation& v = exit.validation;
    exit.message =
        Zobr4(v.outcome, tag, v.maximum, v.minimum, {Settings.Language, Settings.UnitSystem});
    std::tie(exit.results, exit.texts) = ResultsNow(shape_.kind, Settings.Language);
    FollowTheShape();
    exit.pointsChanged = FollowThePoints();
    exit.shapeMessage = ShapeFieldTexts().message;
  }
  return exit;
}

void Session::FollowTheShape() {
  profile_ = ShapeProfile(shape_, Crown.ValL, Crown.ValV);
  // The whole profile needs its length and rise; until then its parameters alone.
  profileCheck_ =
      Crown.OkL == 1 && Crown.OkV == 1 ? CheckProfile(profile_) : CheckParameters(shape_);
}

ShapeChange Session::ShapeChanged(bool keep) {
  ShapeChange change;
  change.accepted = true;
  shapeFieldRefused_ = false;
  FollowTheShape();
  change.message = ShapeFieldTexts().message;
  std::tie(change.results, change.texts) = ResultsNow(shape_.kind, Settings.Language);
  change.pointsChanged = FollowThePoints();
  if (keep) shop_.KeepShape(shape_);
  return change;
}

ShapeChange Session::RefusedShape(std::string_view text, std::string message) {
  shapeFieldRefused_ = true;
  ShapeChange change = Unchanged(std::move(message));
  change.shown = std::string(text);
  return change;
}

ShapeChange Session::Unchanged(std::string message) {
  // The rows, the button and the table stay as they are: only the reason is new.
  ShapeChange change;
  change.message = std::move(message);
  std::tie(change.results, change.texts) = ResultsNow(shape_.kind, Settings.Language);
  return change;
}

ShapeChange Session::ChooseShape(ShapeKind kind) {
  if (kind == shape_.kind) return ShapeChanged(false);
  shape_.kind = kind;
  return ShapeChanged(true);
}

ShapeChange Session::SetShapeAngle(std::string_view text) {
  const std::optional<double> angle = ParseReading(text);
  if (!angle) return RefusedShape(text, std::string(TextTable(txNotANumber, Settings.Language)));
  CrownShape candidate = shape_;
  candidate.angle = *angle;
  candidate.kind = ShapeKind::kCosine;
  const ShapeCheck check = CheckParameters(candidate);
  if (!check.ok()) {
    return RefusedShape(text, ShapeProblemText(check, {Settings.Language, Settings.UnitSystem}));
  }
  shape_.angle = *angle;
  ShapeChange change = ShapeChanged(true);
  change.shown = ShortestNumber(*angle);
  return change;
}

ShapeChange Session::SetShapeCoefficient(std::size_t index, std::string_view text) {
  if (index >= shape_.coefficients.size()) return {};
  // An empty coefficient is a term the drawing leaves out.
  const bool empty = SetWorkText(text).find_first_not_of(' ') == std::string::npos;
  const std::optional<double> value = empty ? std::optional<double>(0.0) : ParseReading(text);
  if (!value) return RefusedShape(text, std::string(TextTable(txNotANumber, Settings.Language)));
  shape_.coefficients[index] = *value;
  ShapeChange change = ShapeChanged(true);
  change.shown = ShortestNumber(*value);
  return change;
}

ShapeChange Session::SetPointTable(std::vector<TablePoint> table) {
  CrownShape candidate = shape_;
  candidate.kind = ShapeKind::kPointTable;
  candidate.table = std::move(table);
  const ShapeCheck check = CheckParameters(candidate);
  if (!check.ok()) {
    return Unchanged(ShapeProblemText(check, {Settings.Language, Settings.UnitSystem}));
  }
  shape_ = std::move(candidate);
  return ShapeChanged(true);
}

ShapeChange Session::ImportPointTable(std::string_view pathText) {
  std::string bytes;
  const CheckedPath checked = CheckProtocolPath(pathText);
  if (checked.problem != PathProblem::kNone ||
      ReadFileStart(FileSystemPath(checked.path), kLargestTableFile, bytes)) {
    return Unchanged(std::string(TextTable(txTableFileUnreadable, Settings.Language)));
  }
  const TableFileImport read = ParsePointTableCsv(bytes);
  if (!read.ok()) {
    return Unchanged(TableFileProblemText(read, {Settings.Language, Settings.UnitSystem}));
  }
  return SetPointTable(read.table);
}

ShapeChange Session::ShapeNow() {
  ShapeChange now;
  now.accepted = !shapeFieldRefused_;
  now.message = ShapeFieldTexts().message;
  // Derives D, VK and RK again: the same values.
  std::tie(now.results, now.texts) = ResultsNow(shape_.kind, Settings.Language);
  return now;
}

void Session::RevertShapeField() {
  shapeFieldRefused_ = false;
}

ShapeFields Session::ShapeFieldTexts() const {
  ShapeFields fields;
  fields.kind = shape_.kind;
  fields.angle = ShortestNumber(shape_.angle);
  for (std::size_t i = 0; i < shape_.coefficients.size(); ++i) {
    fields.coefficients[i] = ShortestNumber(shape_.coefficients[i]);
  }
  fields.table = shape_.table;
  fields.message = ShapeProblemText(profileCheck_, {Settings.Language, Settings.UnitSystem});
  return fields;
}

ProtocolValues Session::Values() const {
  return ProtocolValues{Crown.ValL, Crown.ValV, Crown.ValR, Crown.ValRK, Crown.ValM, shape_};
}

GrindRoll Session::Roll() const {
  if (rollId_.empty()) return {};
  return {rollId_, diameterBefore_, diameterAfter_, Utf8ToCp1250(shop_.GrinderName()),
          Utf8ToCp1250(shop_.OperatorName())};
}

std::pair<ResultRows, ResultRowTexts> Session::ResultsNow(ShapeKind kind, std::uint32_t language) {
  std::pair<ResultRows, ResultRowTexts> now;
  now.first = UpdateResultRows(Crown);
  if (now.first.computed) now.second = FormatResultRows(Crown, kind, language);
  return now;
}

bool Session::FollowThePoints() {
  // The points follow L, h, M and the shape alone; D is what they give, whatever S is.
  if (Crown.OkL != 1 || Crown.OkV != 1 || Crown.OkM != 1) return false;
  // A profile refused at this length shows no targets at all rather than stale ones.
  std::vector<MeasuringPoint> points;
  if (profileCheck_.ok()) points = MeasuringPoints(profile_, Crown.ValL, Crown.ValM);
  if (points == points_) return false;
  // A protocol must never mix readings with another table.
  points_ = std::move(points);
  measurements_.readings.assign(points_.size(), PointReadings{});
  return true;
}

void Session::MakeSettingsFolder() const {
  // The user's own folder may not be there yet; beside the program it always is.
  if (const auto folder = ProtocolDirectoryPart(SettingsPath)) {
    if (!DirectoryExists(*folder)) (void)ForceDirectories(*folder);
  }
}

Evaluation Session::evaluation() const {
  return Evaluate(points_, measurements_.readings, measurements_.tolerance, profile_);
}

MeasuringSheet Session::Sheet() const {
  MeasuringSheet sheet = MakeMeasuringSheet(Source());
  if (!profileCheck_.ok()) sheet.plot = {};
  return sheet;
}

SheetRow Session::Row(std::size_t point) const {
  return MakeSheetRow(Source(), point);
}

SheetVerdict Session::VerdictLines() const {
  return MakeSheetVerdict(Source());
}

PlotSeries Session::Plot() const {
  // A refused profile has no targets to draw: the plot waits for one that is accepted.
  if (!profileCheck_.ok()) return {};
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
         !diameterBeforeRefused_ && !diameterAfterRefused_ && !shapeFieldRefused_ &&
         profileCheck_.ok();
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
  DiameterEntry entry = EnterDiameter(text, {Settings.Language, Settings.UnitSystem});
  if (entry.accepted && entry.value) {
    const std::optional<double>& other = isAfter ? diameterBefore_ : diameterAfter_;
    const double after = isAfter ? *entry.value : other.value_or(*entry.value);
    const double before = isAfter ? other.value_or(*entry.value) : *entry.value;
    if (after > before) {
      entry.accepted = false;
      entry.message = TextTable(txDiameterAfterAboveBefore, Settings.Language);
    }
  }
  refused = !entry.accepted;
  if (refused) return Refused(text, entry.message);
  value = entry.value;
  return Accepted(value ? FormatClassic("%.3lf", *value) : std::string());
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
                               std::function<void()> changed, std::function<void()> checked) {
  server_.Use(std::move(open), std::move(post), std::move(changed), std::move(checked));
  if (!SettingsPath.empty()) server_.Connect(shop_.HistoryServer());
}

HistoryResult Session::SetHistoryServer(const std::string& conninfo) {
  if (conninfo == shop_.HistoryServer()) return {};
  HistoryResult connected = server_.Connect(conninfo);
  if (!connected.ok()) {
    server_.Connect(shop_.HistoryServer());
    return connected;
  }
  shop_.KeepHistoryServer(conninfo);
  server_.SendWaiting();
  return {};
}

std::string Session::ServerSetupNote() const {
  switch (server_.setup().problem) {
    case HistoryProblem::kSchemaMissing:
    case HistoryProblem::kNewerSchema:
    case HistoryProblem::kLoginRefused:
    case HistoryProblem::kNotAllowed:
    case HistoryProblem::kBadServerSetting:
      return std::string(TextTable(txHistoryServer, Settings.Language)) + ": " +
             HistoryProblemText(server_.setup(), Settings.Language);
    default:
      return {};  // a server that is away now is tried again with each send
  }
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
  record.grinder = shop_.GrinderName();
  record.operatorName = shop_.OperatorName();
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
  record.shape = std::string(ShapeName(shape_.kind));
  record.shapeParameters = ShapeParametersText(shape_);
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
    // A polynomial's or a table's achieved crown is the share of its profile.
    record.achievedCrown = AchievedFigure(*e.fit, shape_.kind);
    record.taper = e.fit->taper;
    record.largestResidual = e.fit->largestResidual;
  }
  record.verdict = e.verdict;
  record.protocolPath = FileSystemPath(path);
  record.protocolBytes = FormatProtocol(Values(), Settings.Language, measurements_, Roll());
  // The same measurement written again, in any language or from a reopened protocol, is
  // the same grind: its key is made of what was measured, and the store keeps the first.
  record.uuid = GrindUuid(record);
  record.time = NowUtcSeconds();
  HistoryStore* store = History();
  if (store == nullptr) {
    result.history = {HistoryProblem::kCannotOpen, "no history"};
    return;
  }
  GrindRecord kept;
  result.history = store->LoadGrind(record.uuid, kept);
  // Kept already, as it was first written (its language, time and protocol): it stays so.
  if (result.history.problem == HistoryProblem::kNotFound) {
    result.history = store->Record(record);
    kept = record;
  }
  result.recorded = result.history.ok();
  if (!result.recorded || !shop_.kept().qdasFolder) return;
  // Quality software reads the grind as it is kept, so a grind written again is the same file.
  std::optional<double> scrap;
  store->ScrapDiameter(kept.rollId, scrap);
  result.qdas = WriteQDasFile(shop_.kept(), kept, scrap, Settings.Language);
}

std::string Session::DocumentRefusal() const {
  if (!EverythingShownAccepted() || !ProtocolPreconditionHolds(Crown.ValR, Crown.ValM)) {
    return std::string(TextTable(txInputsNotAccepted, Settings.Language));
  }
  return {};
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
    shop_.KeepTolerance(tolerance);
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
  std::tie(result.results, result.texts) = ResultsNow(read->shape.kind, read->language);
  toleranceRefused_ = false;
  refusedReadings_.clear();
  shapeFieldRefused_ = false;
  // A circle's protocol keeps the other shapes' parameters the operator set.
  CrownShape reopened = shape_;
  if (read->shape.kind == ShapeKind::kCircle) {
    reopened.kind = ShapeKind::kCircle;
  } else {
    reopened = read->shape;
  }
  if (reopened != shape_) {
    shape_ = std::move(reopened);
    shop_.KeepShape(shape_);
  }
  FollowTheShape();
  FollowThePoints();
  // A blank protocol carries no tolerance; the one the operator set stays.
  const std::optional<double> tolerance =
      read->measurements.AnyReading() ? read->measurements.tolerance : measurements_.tolerance;
  const bool toleranceChanged = tolerance != measurements_.tolerance;
  measurements_ = read->measurements;
  measurements_.tolerance = tolerance;
  measurements_.readings.resize(points_.size());
  if (toleranceChanged) shop_.KeepTolerance(tolerance);
  result.textTolerance = ToleranceText();
  result.languageChanged = Settings.Language != read->language;
  Settings.Language = read->language;
  // A recorded grind's protocol names its roll: the grind is that roll's again, checked as
  // if typed. One without leaves the roll's fields as the operator set them.
  if (!read->roll.rollId.empty()) {
    const auto millimetres = [](std::optional<double> value) {
      return value ? FormatClassic("%.3lf", *value) : std::string();
    };
    SetDiameterAfter({});  // so that "before" is not checked against the old "after"
    RollEntries roll;
    roll.rollId = SetRollId(read->roll.rollId);
    roll.diameterBefore = SetDiameterBefore(millimetres(read->roll.diameterBefore));
    roll.diameterAfter = SetDiameterAfter(millimetres(read->roll.diameterAfter));
    result.roll = std::move(roll);
  }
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
      SameFile(target, loadedSettingsPath_) || SameFile(target, shop_.path()) ||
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
    std::error_code error = WriteProtocol(path, Values(), Settings.Language, measurements_, Roll());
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
                               ": " + HistoryProblemText(result.history, Settings.Language);
    } else {
      // Kept on this PC: now to the shop's server, without waiting for it.
      server_.SendWaiting();
      result.statuses.back() = DoneStatus();
      if (result.qdas.error) {
        result.statuses.back() += " " + QDasProblemText(result.qdas.error, Settings.Language);
      }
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
