#include "session.h"

#include "geometry/crown_formulas.h"
#include "geometry/field_number.h"
#include "platform/classic_locale.h"
#include "platform/directories.h"
#include "platform/executable_path.h"
#include "platform/file_identity.h"
#include "platform/file_reading.h"
#include "platform/file_replacement.h"
#include "platform/path_text.h"
#include "platform/settings_location.h"
#include "report/data_file.h"
#include "report/protocol_reader.h"
#include "report/protocol_writer.h"
#include "report/spreadsheet.h"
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

Session::Session(std::string executablePath) : executablePath_(std::move(executablePath)) {}

void Session::Start() {
  // Kept: the protocol must never overwrite the program itself.
  if (executablePath_.empty()) executablePath_ = ExecutablePath();
  const SettingsLocation location = LocateSettings(DeriveSettingsPath(executablePath_));
  SettingsPath = location.save;
  loadedSettingsPath_ = location.load;
  ResetSettings(Settings);
  LoadSettings(Settings, location.load);
  preferencesPath_ = PreferencesPathFor(SettingsPath);
  measurements_.tolerance = LoadPreferences(PreferencesPathFor(location.load)).tolerance;
}

RowExit Session::LeaveRow(int tag, std::string_view editText) {
  RowExit exit;
  exit.validation = ValidateRow(Crown, tag, editText, {Settings.Language, Settings.UnitSystem});
  if (exit.validation.validated) {
    exit.results = UpdateResultRows(Crown);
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

ReadingRowText Session::RowText(std::size_t point) const {
  ReadingRowText text;
  if (point >= points_.size()) return text;
  const MeasuringPoint& p = points_[point];
  // As the protocol prints them.
  text.distance = FormatClassic("%.0lf", p.x);
  text.target = FormatClassic("%.3lf", p.depth);
  const PointReadings& taken = measurements_.readings[point];
  for (int i = 0; i < 2; ++i) {
    const std::optional<double>& reading = taken.at(i == 0 ? Side::kLeft : Side::kRight);
    if (!reading) continue;
    const double deviation = Deviation(*reading, p.depth);
    text.reading[i] = FormatClassic("%.3lf", *reading);
    text.deviation[i] = FormatClassic("%+.3lf", deviation);
    if (measurements_.tolerance) {
      text.mark[i] = WithinTolerance(deviation, *measurements_.tolerance) ? 1 : -1;
    }
  }
  return text;
}

std::string Session::SummaryText() const {
  const Evaluation e = evaluation();
  const auto text = [this](TextId id) { return std::string(TextTable(id, Settings.Language)); };
  const auto trimmed = [&](TextId id) {
    std::string label = text(id);
    label.erase(0, label.find_first_not_of(' '));
    label.erase(label.find_last_not_of(' ') + 1);
    return label;
  };
  std::string line = text(VerdictText(e.verdict));
  if (e.verdict == Verdict::kOut && e.worst) {
    line += FormatClassic(": %.0lf mm %s %+.3lf", points_[e.worst->point].x,
                          text(e.worst->side == Side::kLeft ? txLeft : txRight).c_str(),
                          e.worst->deviation);
  }
  if (e.fit) {
    line += FormatClassic("   %s %.3lf (h %.3lf)   %s %+.3lf", trimmed(txRepCrown).c_str(),
                          e.fit->crown, Crown.ValV, trimmed(txRepTaper).c_str(), e.fit->taper);
  }
  return line;
}

std::string Session::CopyRows(const std::vector<std::size_t>& rows) const {
  return FormatTabSeparated(points_, measurements_, Settings.Language, rows);
}

ValueEntry Session::EnterReading(std::size_t point, Side side, std::string_view text) {
  if (point >= points_.size()) return {};
  std::optional<double>& reading = measurements_.readings[point].at(side);
  if (SetWorkText(text).find_first_not_of(' ') == std::string::npos) {
    reading.reset();
    return Accepted("");
  }
  const std::optional<double> value = ParseReading(text);
  if (!value) return Refused(text, std::string(TextTable(txNotANumber, Settings.Language)));
  reading = value;
  return Accepted(FormatClassic("%.3lf", *value));
}

ValueEntry Session::SetTolerance(std::string_view text) {
  std::optional<double> tolerance;
  if (SetWorkText(text).find_first_not_of(' ') != std::string::npos) {
    tolerance = ParseReading(text);
    if (!tolerance) return Refused(text, std::string(TextTable(txNotANumber, Settings.Language)));
    if (*tolerance < 0) {
      return Refused(text,
                     Zobr4(kBelowMinimum, kRowM, 0, 0, {Settings.Language, Settings.UnitSystem}));
    }
  }
  if (tolerance != measurements_.tolerance) {
    measurements_.tolerance = tolerance;
    MakeSettingsFolder();
    SavePreferences({measurements_.tolerance}, preferencesPath_);  // silent, like the settings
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
  const std::optional<ReadProtocol> read = ParseProtocol(bytes);
  if (!read) return result;
  // Validated on a copy: a protocol whose values the fields would refuse changes nothing.
  CrownState crown = Crown;
  const TextChoice texts{read->language, Settings.UnitSystem};
  result.textL = FormatClassic("%.3lf", read->ValL);
  result.textV = FormatClassic("%.3lf", read->ValV);
  result.textM = FormatClassic("%.3lf", read->ValM);
  for (auto [row, text] :
       {std::pair{kRowL, &result.textL}, {kRowV, &result.textV}, {kRowM, &result.textM}}) {
    if (ValidateRow(crown, row, *text, texts).outcome != kAccepted) return result;
  }
  Crown = crown;
  result.results = UpdateResultRows(Crown);
  RowExit exit;
  FollowThePoints(exit);
  const bool toleranceChanged = read->measurements.tolerance != measurements_.tolerance;
  measurements_ = read->measurements;
  measurements_.readings.resize(points_.size());
  if (toleranceChanged) {
    MakeSettingsFolder();
    SavePreferences({measurements_.tolerance}, preferencesPath_);
  }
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

Calculation Session::Write(std::string_view pathText,
                           const std::function<std::error_code(const std::string&)>& write) {
  Calculation result;
  const auto text = [this](TextId id) { return std::string(TextTable(id, Settings.Language)); };
  if (!ProtocolPreconditionHolds(Crown.ValR, Crown.ValM)) {
    result.statuses.emplace_back();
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
      SameFile(target, loadedSettingsPath_) || SameFile(target, preferencesPath_)) {
    return std::make_error_code(std::errc::operation_not_permitted);
  }
  return {};
}

Calculation Session::Calculate(std::string_view pathText) {
  return Write(pathText, [this](const std::string& path) {
    const std::string csv = WithExtension(path, ".csv");
    const bool withCsv = measurements_.AnyReading();
    if (std::error_code refused = RefuseOwnFiles(path)) return refused;
    if (withCsv) {
      if (std::error_code refused = RefuseOwnFiles(csv)) return refused;
    }
    const ProtocolValues values{Crown.ValL, Crown.ValV, Crown.ValR, Crown.ValRK, Crown.ValM};
    std::error_code error = WriteProtocol(path, values, Settings.Language, measurements_);
    if (!error && withCsv) {
      error = ReplaceFile(FileSystemPath(csv), FormatCsv(points_, measurements_, Settings.Language),
                          InPlaceFallback::kWhenNoTempFile);
    }
    return error;
  });
}

Calculation Session::WritePdf(std::string_view pathText,
                              const std::function<std::string()>& render) {
  return Write(pathText, [&](const std::string& path) {
    const std::string pdf = WithExtension(path, ".pdf");
    if (std::error_code refused = RefuseOwnFiles(pdf)) return refused;
    MakeProtocolFolder(pdf);
    return ReplaceFile(FileSystemPath(pdf), render(), InPlaceFallback::kWhenNoTempFile);
  });
}

}  // namespace brimtal
