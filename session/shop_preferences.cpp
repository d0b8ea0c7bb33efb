#include "shop_preferences.h"

#include "correction/format_catalog.h"
#include "gauge/profile_catalog.h"
#include "geometry/shape_text.h"
#include "platform/directories.h"
#include "platform/identity.h"
#include "qdas_export.h"
#include "report/protocol_writer.h"

namespace brimtal {
namespace {

// Empty becomes absent, so that the getters' value_or defaults apply again.
std::optional<std::string> Given(const std::string& text) {
  return text.empty() ? std::optional<std::string>() : text;
}

}  // namespace

void ShopPreferences::Load(const std::string& loadPath, std::string savePath) {
  // The user's own file, once it holds anything, is the one read: a save replaces it, even
  // while the settings record still comes from beside the program.
  readPath_ = savePath;
  if (!savePath.empty() && savePath != loadPath) file_ = ReadPreferences(savePath);
  if (savePath.empty() || savePath == loadPath || (!file_.unread && file_.text.empty())) {
    readPath_ = loadPath;
    file_ = ReadPreferences(loadPath);
  }
  preferences_ = file_.preferences;
  path_ = std::move(savePath);
}

void ShopPreferences::Save() {
  if (path_.empty()) return;  // not started: nowhere to keep them
  if (file_.unread) return;   // kept for this run; the window says why
  // The user's own folder may not be there yet; beside the program it always is.
  if (const auto folder = ProtocolDirectoryPart(path_)) {
    if (!DirectoryExists(*folder)) (void)ForceDirectories(*folder);
  }
  (void)SavePreferences(preferences_, file_, path_);  // silent, like the settings
}

std::string ShopPreferences::OperatorName() const {
  return preferences_.operatorName.value_or(UserName());
}

std::string ShopPreferences::GrinderName() const {
  return preferences_.grinderName.value_or(HostName());
}

void ShopPreferences::SetNames(const std::string& operatorName, const std::string& grinderName) {
  // A name that is what the system gives anyway is not kept, so that it follows the system.
  const auto kept = [](const std::string& name, const std::string& fallback) {
    // With the system user "anna", entering "anna" stores nothing, and a later user "ben" is shown
    // as "ben".
    return name.empty() || name == fallback ? std::optional<std::string>() : name;
  };
  preferences_.operatorName = kept(operatorName, UserName());
  preferences_.grinderName = kept(grinderName, HostName());
  Save();
}

void ShopPreferences::KeepWindowPlace(const WindowPlace& place) {
  // Also left alone before Load, so that no place is held that could not be saved.
  if (preferences_.window == place || path_.empty()) return;
  preferences_.window = place;
  Save();
}

std::optional<Language> ShopPreferences::KeptLanguage() const {
  return preferences_.language ? LanguageOfCode(*preferences_.language) : std::nullopt;
}

void ShopPreferences::KeepLanguage(Language language) {
  const std::string code(EntryOf(language).code);
  if (preferences_.language == code) return;
  preferences_.language = code;
  Save();
}

GaugeChoice ShopPreferences::Gauge() const {
  return {preferences_.gaugePort.value_or(""),
          preferences_.gaugeProfile.value_or(kDefaultGaugeProfile)};
}

void ShopPreferences::ChooseGauge(const GaugeChoice& choice) {
  // Compared with what Gauge() returns, defaults included: picking the default profile on an
  // unchanged port writes nothing when no profile was stored.
  if (choice == Gauge()) return;
  preferences_.gaugePort = Given(choice.port);
  preferences_.gaugeProfile = Given(choice.profile);
  Save();
}

QualityChoice ShopPreferences::Quality() const {
  return {preferences_.grinderNumber.value_or(""), preferences_.operatorNumber.value_or(""),
          preferences_.qdasFolder.value_or(""), preferences_.qdasEncoding.value_or("windows-1250"),
          preferences_.qdasPart.value_or(std::string(kDfqDefaultPartNumber))};
}

bool ShopPreferences::SetQuality(const QualityChoice& choice) {
  for (const std::string* number : {&choice.grinderNumber, &choice.operatorNumber}) {
    if (!number->empty() && !IsShopNumber(*number)) return false;
  }
  preferences_.grinderNumber = Given(choice.grinderNumber);
  preferences_.operatorNumber = Given(choice.operatorNumber);
  preferences_.qdasFolder = Given(choice.qdasFolder);
  preferences_.qdasEncoding = Given(choice.qdasEncoding);
  // The default is kept as none, so that a later default would reach this shop too.
  preferences_.qdasPart =
      choice.qdasPart == kDfqDefaultPartNumber ? std::nullopt : Given(choice.qdasPart);
  Save();
  return true;
}

CorrectionChoice ShopPreferences::Correction() const {
  CorrectionChoice choice;
  choice.folder = preferences_.correctionFolder.value_or("");
  choice.format = preferences_.correctionFormat.value_or(kDefaultTableFormat);
  choice.gain = preferences_.correctionGain.value_or(choice.gain);
  choice.clamp = preferences_.correctionClamp.value_or(choice.clamp);
  return choice;
}

bool ShopPreferences::SetCorrection(const CorrectionChoice& choice) {
  Preferences next = preferences_;
  next.correctionFolder = Given(choice.folder);
  // The defaults are kept as none, so that a later default would reach this shop too.
  const CorrectionChoice defaults;
  next.correctionFormat =
      choice.format == kDefaultTableFormat ? std::nullopt : Given(choice.format);
  next.correctionGain = choice.gain == defaults.gain ? std::nullopt : std::optional(choice.gain);
  next.correctionClamp =
      choice.clamp == defaults.clamp ? std::nullopt : std::optional(choice.clamp);
  // What the file would not read back is refused here, not lost at the next start.
  const Preferences read = DecodePreferences(EncodePreferences(next));
  if (read.correctionFolder != next.correctionFolder ||
      read.correctionFormat != next.correctionFormat ||
      read.correctionGain != next.correctionGain || read.correctionClamp != next.correctionClamp) {
    return false;
  }
  preferences_ = std::move(next);
  Save();
  return true;
}

DfqOptions ShopPreferences::QDasOptions(Language language) const {
  return DfqOptionsOf(preferences_, language);
}

std::string ShopPreferences::HistoryServer() const {
  return preferences_.historyServer.value_or("");
}

void ShopPreferences::KeepHistoryServer(const std::string& conninfo) {
  preferences_.historyServer = Given(conninfo);
  Save();
}

void ShopPreferences::KeepShape(const CrownShape& shape) {
  preferences_.shape = std::string(ShapeName(shape.kind));
  // The name and its parameters are set together before the one Save, so the file does not pair a
  // new shape with old parameters.
  preferences_.shapeParameters = ShapeParametersText(shape);
  Save();
}

LengthUnits ShopPreferences::Units() const {
  return UnitsOfKey(preferences_.units.value_or("")).value_or(LengthUnits::kMetric);
}

void ShopPreferences::ChooseUnits(LengthUnits units) {
  if (units == Units()) return;
  preferences_.units = std::string(UnitsKey(units));
  Save();
}

void ShopPreferences::KeepTolerance(std::optional<double> tolerance) {
  preferences_.tolerance = tolerance;
  Save();
}

}  // namespace brimtal
