#include "session.h"

#include "platform/executable_path.h"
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

std::string Session::SetDataFile(std::string_view pathText) {
  std::string path = ProtocolPathOf(pathText);
  StoreDataFile(Settings, path);
  return path;
}

Calculation Session::Calculate(std::string_view pathText) {
  Calculation result;
  const auto text = [this](TextId id) { return std::string(TextTable(id, Settings.Language)); };
  if (!ProtocolPreconditionHolds(Crown.ValR, Crown.ValM)) {
    result.statuses.emplace_back();
    return result;
  }
  result.statuses.push_back(text(txCalculating));
  const std::string path = ProtocolPathOf(pathText);
  result.path = path;
  const ProtocolValues values{Crown.ValL, Crown.ValV, Crown.ValR, Crown.ValRK, Crown.ValM};
  result.error = WriteProtocol(path, values, Settings.Language);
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
