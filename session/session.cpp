#include "session.h"

#include "platform/executable_path.h"
#include "platform/file_identity.h"
#include "report/data_file.h"
#include "report/protocol_writer.h"
#include "settings/settings_file.h"
#include "texts/text_table.h"

namespace brimtal {

Session::Session(std::string executablePath) : executablePath_(std::move(executablePath)) {}

void Session::Start() {
  SettingsPath = DeriveSettingsPath(executablePath_.empty() ? ExecutablePath() : executablePath_);
  ResetSettings(Settings);
  LoadSettings(Settings, SettingsPath);
}

RowExit Session::LeaveRow(int tag, std::string_view editText) {
  RowExit exit;
  exit.validation = ValidateRow(Crown, tag, editText, {Settings.Language, Settings.UnitSystem});
  if (exit.validation.validated) exit.results = UpdateResultRows(Crown);
  return exit;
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

Calculation Session::Calculate(std::string_view pathText) {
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
    const std::string target = FileSystemPath(checked.path);
    if (SameFile(target, executablePath_) || SameFile(target, SettingsPath)) {
      result.error = std::make_error_code(std::errc::operation_not_permitted);
    } else {
      const ProtocolValues values{Crown.ValL, Crown.ValV, Crown.ValR, Crown.ValRK, Crown.ValM};
      result.error = WriteProtocol(checked.path, values, Settings.Language);
    }
  }
  if (result.error) {
    // The old protocol is still there; the settings stay as they were.
    result.statuses.push_back(text(txWriteError));
    return result;
  }
  result.statuses.push_back(text(txDone));
  SaveSettings(Settings, SettingsPath);  // silent either way
  return result;
}

}  // namespace brimtal
