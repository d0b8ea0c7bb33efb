/*
 * Converts the preferences to and from the text of an ini file, one "key=value" per line. The
 * Decode helpers hold the rule for each kind of value and serve both ways: reading turns a refused
 * value into none, and writing leaves out texts that reading would refuse. A damaged line
 * therefore costs only its own value and the rest of the file still counts. The [Gauge] and [QDas]
 * sections have their own line readers, tried before the common keys. Loading reads the file and
 * decodes it; saving encodes everything and replaces the file.
 */
#include "preferences.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/classic_locale.h"
#include "platform/file_reading.h"
#include "platform/file_replacement.h"

namespace brimtal {
namespace {

// One line of printable text, not empty and at most longest bytes; anything else is none.
std::optional<std::string> DecodeLine(std::string_view text, std::size_t longest) {
  if (text.empty() || text.size() > longest) return std::nullopt;
  for (char c : text) {
    // The cast keeps bytes from 0x80 up, as in UTF-8 names: where char is signed they would be
    // negative and count as control characters. Line breaks are refused here too, so a value
    // cannot start a second line in the file.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return std::nullopt;
  }
  return std::string(text);
}

// A point table of 500 pairs in the shape's line is some 20 KB.
constexpr std::size_t kLargestFile = 64 * 1024;
// The keys include their '=', so a prefix match is exact: "operator=" does not match a line
// starting "operator_number=".
constexpr std::string_view kTolerance = "tolerance=";
constexpr std::string_view kWindow = "window=";
constexpr std::string_view kOperator = "operator=";
constexpr std::string_view kGrinder = "grinder=";
constexpr std::string_view kServer = "server=";
constexpr std::size_t kLongestName = 64;
constexpr std::size_t kLongestConnectionString = 1000;
constexpr std::string_view kShape = "shape=";
constexpr std::string_view kShapeParameters = "shape_parameters=";
constexpr std::size_t kLongestShapeText = 40 * 1024;

// A shape's text is one line of printable ASCII; anything else is none.
std::optional<std::string> DecodeShapeText(std::string_view text) {
  // Unlike DecodeLine this accepts an empty text, as a shape may have no parameters to store.
  if (text.size() > kLongestShapeText) return std::nullopt;
  for (char c : text) {
    // Bytes from 0x80 up are refused whether char is signed or not: as negative values by the
    // first test, as large ones by the second.
    if (c < 0x20 || c > 0x7E) return std::nullopt;
  }
  return std::string(text);
}
constexpr std::string_view kGaugeSection = "[Gauge]";
constexpr std::string_view kGaugePort = "port=";
constexpr std::string_view kGaugeProfile = "profile=";
constexpr std::size_t kLongestGaugeText = 255;
constexpr std::string_view kGrinderNumber = "grinder_number=";
constexpr std::string_view kOperatorNumber = "operator_number=";
constexpr std::string_view kQDasSection = "[QDas]";
constexpr std::string_view kQDasFolder = "folder=";
constexpr std::string_view kQDasEncoding = "encoding=";
constexpr std::size_t kLongestFolder = 1000;

// 1 to 9999999999 without leading zeros; anything else is none.
std::optional<std::string> DecodeNumber(std::string_view text) {
  // Refusing a leading '0' also rules out zero itself: "10" passes, "0" and "012" do not. The
  // number stays text, so ten digits need not fit an integer type.
  if (text.empty() || text.size() > 10 || text.front() == '0' ||
      text.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  return std::string(text);
}

// A folder is one line of printable text; whether it can be written is found on writing.
std::optional<std::string> DecodeFolder(std::string_view text) {
  return DecodeLine(text, kLongestFolder);
}

std::optional<std::string> DecodeEncoding(std::string_view text) {
  for (std::string_view known : {"windows-1252", "windows-1250", "utf-8"}) {
    // Only the exact lower-case spelling counts; "UTF-8" gives none.
    if (text == known) return std::string(text);
  }
  return std::nullopt;
}

void EncodeQDas(const Preferences& preferences, std::string& text) {
  const auto folder = preferences.qdasFolder ? DecodeFolder(*preferences.qdasFolder) : std::nullopt;
  const auto encoding =
      preferences.qdasEncoding ? DecodeEncoding(*preferences.qdasEncoding) : std::nullopt;
  // The section's heading is written only when at least one key follows it.
  if (!folder && !encoding) return;
  text += std::string(kQDasSection) + "\n";
  if (folder) text += std::string(kQDasFolder) + *folder + "\n";
  if (encoding) text += std::string(kQDasEncoding) + *encoding + "\n";
}

bool DecodeQDasLine(std::string_view line, Preferences& preferences) {
  if (line.substr(0, kQDasFolder.size()) == kQDasFolder) {
    preferences.qdasFolder = DecodeFolder(line.substr(kQDasFolder.size()));
    // True means that the key was recognised, even if its value was refused and is now none; the
    // caller then looks no further.
    return true;
  }
  if (line.substr(0, kQDasEncoding.size()) == kQDasEncoding) {
    preferences.qdasEncoding = DecodeEncoding(line.substr(kQDasEncoding.size()));
    return true;
  }
  return false;
}

// A name is one line of printable text; anything else is no name.
std::optional<std::string> DecodeName(std::string_view text) {
  return DecodeLine(text, kLongestName);
}

// One line of printable text, as libpq would read it; checking what it says is libpq's.
std::optional<std::string> DecodeConnectionString(std::string_view text) {
  return DecodeLine(text, kLongestConnectionString);
}

// "x,y,width,height"; a place too small to be a window, or any other text, is none.
std::optional<WindowPlace> DecodeWindowPlace(std::string_view text) {
  int values[4] = {};
  for (int i = 0; i < 4; ++i) {
    // The last field has no comma after it, so the end of the text closes it.
    const std::size_t end = std::min(text.find(','), text.size());
    const std::string field(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
    // A missing field shows up as an empty one: "10,20,800" fails in the fourth round. Six
    // characters at most keep the value well within an int.
    if (field.empty() || field.size() > 6 ||
        field.find_first_not_of("-0123456789", 1) != std::string::npos ||
        field.find_first_not_of("-0123456789") != std::string::npos) {
      return std::nullopt;
    }
    values[i] = std::stoi(field);
  }
  // Text left after four fields means there were too many. "10,20,800,600" gives a place at 10,20
  // of 800 by 600, while a width or height of 99 is refused.
  if (!text.empty() || values[2] < 100 || values[3] < 100) return std::nullopt;
  return WindowPlace{values[0], values[1], values[2], values[3]};
}

// A port or profile is one line of printable text.
std::optional<std::string> DecodeGaugeText(std::string_view text) {
  return DecodeLine(text, kLongestGaugeText);
}

void EncodeGauge(const Preferences& preferences, std::string& text) {
  // Checked again on writing, because the stored value may have come from a setter and not from a
  // file.
  const auto port = preferences.gaugePort ? DecodeGaugeText(*preferences.gaugePort) : std::nullopt;
  const auto profile =
      preferences.gaugeProfile ? DecodeGaugeText(*preferences.gaugeProfile) : std::nullopt;
  // Without a port or a profile the section is left out, heading included.
  if (!port && !profile) return;
  text += std::string(kGaugeSection) + "\n";
  if (port) text += std::string(kGaugePort) + *port + "\n";
  if (profile) text += std::string(kGaugeProfile) + *profile + "\n";
}

// A [Gauge] line; false when the line is none of its keys.
bool DecodeGaugeLine(std::string_view line, Preferences& preferences) {
  // Each key is paired with the field it fills, so a new key of this section needs only another
  // pair here and a line in EncodeGauge.
  for (auto [key, value] : {std::pair{kGaugePort, &preferences.gaugePort},
                            std::pair{kGaugeProfile, &preferences.gaugeProfile}}) {
    if (line.substr(0, key.size()) == key) {
      *value = DecodeGaugeText(line.substr(key.size()));
      return true;
    }
  }
  return false;
}

}  // namespace

// The same rule as for reading the file, so a number accepted here is not dropped when it is saved
// and loaded again.
bool IsShopNumber(std::string_view text) {
  return DecodeNumber(text).has_value();
}

std::string PreferencesPathFor(std::string_view settingsPath) {
  // "brimtal.CFG" becomes "brimtal.ini". The match is on capitals only; a path with another ending
  // is kept whole and "ini" is added to it.
  if (settingsPath.size() >= 3 && settingsPath.substr(settingsPath.size() - 3) == "CFG") {
    settingsPath.remove_suffix(3);
  }
  return std::string(settingsPath) + "ini";
}

// Optional values that are absent or would not be read back are left out, without an error to the
// caller. The common keys must come before the sections, and the order is fixed, so equal
// preferences give equal text.
std::string EncodePreferences(const Preferences& preferences) {
  std::string text = "[Brimtal]\n";
  text += kTolerance;
  // Three decimals are kept: 0.05 is written as "0.050", and 0.0004 comes back as 0.
  if (preferences.tolerance) text += FormatClassic("%.3lf", *preferences.tolerance);
  text += "\n";
  for (auto [key, name] : {std::pair{kOperator, &preferences.operatorName},
                           std::pair{kGrinder, &preferences.grinderName}}) {
    if (*name && DecodeName(**name)) text += std::string(key) + **name + "\n";
  }
  for (auto [key, number] : {std::pair{kGrinderNumber, &preferences.grinderNumber},
                             std::pair{kOperatorNumber, &preferences.operatorNumber}}) {
    if (*number && DecodeNumber(**number)) text += std::string(key) + **number + "\n";
  }
  if (const auto& w = preferences.window) {
    text += std::string(kWindow) + FormatClassic("%d,%d,%d,%d\n", w->x, w->y, w->width, w->height);
  }
  // Shape and parameters are written as a pair or not at all. Absent parameters count as an empty
  // text, which DecodeShapeText accepts.
  if (preferences.shape && DecodeShapeText(*preferences.shape) &&
      DecodeShapeText(preferences.shapeParameters.value_or(""))) {
    text += std::string(kShape) + *preferences.shape + "\n";
    text += std::string(kShapeParameters) + preferences.shapeParameters.value_or("") + "\n";
  }
  EncodeGauge(preferences, text);
  EncodeQDas(preferences, text);
  // A server string that fails the check takes its [History] heading with it.
  if (const auto& server = preferences.historyServer; server && DecodeConnectionString(*server)) {
    text += "[History]\n" + std::string(kServer) + *server + "\n";
  }
  return text;
}

// Goes through the text once, line by line. Where a key is repeated the last line wins, and if
// that one is damaged the value ends up as none. Unknown lines are skipped.
Preferences DecodePreferences(std::string_view text) {
  Preferences preferences;
  // The keys of the [Gauge] and [QDas] sections are their own.
  bool inGauge = false, inQDas = false;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    // A last line without a line break ends at the text's size; the min keeps remove_prefix from
    // going one past it, which would be undefined.
    text.remove_prefix(std::min(end + 1, text.size()));
    // Files with Windows line ends would otherwise carry '\r' into each value, and the
    // printable-text checks would refuse it.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty() && line.front() == '[') {
      // Any line starting with '[' sets both flags anew, so an unknown heading ends the section
      // before it.
      inGauge = line == kGaugeSection;
      inQDas = line == kQDasSection;
    }
    // Lines that are not the section's own keys fall through to the common ones below, which are
    // therefore read under any heading; "server=" after [History] relies on this.
    if (inGauge && DecodeGaugeLine(line, preferences)) continue;
    if (inQDas && DecodeQDasLine(line, preferences)) continue;
    if (line.substr(0, kGrinderNumber.size()) == kGrinderNumber) {
      preferences.grinderNumber = DecodeNumber(line.substr(kGrinderNumber.size()));
      continue;
    }
    if (line.substr(0, kOperatorNumber.size()) == kOperatorNumber) {
      preferences.operatorNumber = DecodeNumber(line.substr(kOperatorNumber.size()));
      continue;
    }
    if (line.substr(0, kOperator.size()) == kOperator) {
      preferences.operatorName = DecodeName(line.substr(kOperator.size()));
      continue;
    }
    if (line.substr(0, kGrinder.size()) == kGrinder) {
      preferences.grinderName = DecodeName(line.substr(kGrinder.size()));
      continue;
    }
    if (line.substr(0, kShape.size()) == kShape) {
      preferences.shape = DecodeShapeText(line.substr(kShape.size()));
      continue;
    }
    if (line.substr(0, kShapeParameters.size()) == kShapeParameters) {
      preferences.shapeParameters = DecodeShapeText(line.substr(kShapeParameters.size()));
      continue;
    }
    if (line.substr(0, kServer.size()) == kServer) {
      preferences.historyServer = DecodeConnectionString(line.substr(kServer.size()));
      continue;
    }
    if (line.substr(0, kWindow.size()) == kWindow) {
      preferences.window = DecodeWindowPlace(line.substr(kWindow.size()));
      continue;
    }
    if (line.substr(0, kTolerance.size()) != kTolerance) continue;
    const std::string value(line.substr(kTolerance.size()));
    const std::optional<double> tolerance = ScanDoubleClassicChecked(value.c_str());
    // A tolerance must be a finite number from 0 up: "-0.1" or an infinite value gives none, not
    // 0.
    preferences.tolerance =
        tolerance && std::isfinite(*tolerance) && *tolerance >= 0 ? tolerance : std::nullopt;
  }
  return preferences;
}

Preferences LoadPreferences(const std::string& path) {
  std::string text;
  // A file that cannot be read gives empty preferences, the same as a first run. At most
  // kLargestFile is asked for, so a huge file is not pulled into memory.
  if (ReadFileStart(path, kLargestFile, text)) return {};
  return DecodePreferences(text);
}

bool SavePreferences(const Preferences& preferences, const std::string& path) {
  return !ReplaceFile(path, EncodePreferences(preferences), InPlaceFallback::kWhenNoTempFile);
}

}  // namespace brimtal
