#include "preferences.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "geometry/unit_system_list.h"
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

constexpr std::string_view kLanguage = "language=";
constexpr std::string_view kTolerance = "tolerance=";
constexpr std::string_view kUnits = "units=";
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
  if (text.size() > kLongestShapeText) return std::nullopt;
  for (char c : text) {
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
constexpr std::string_view kQDasPart = "part=";
constexpr std::string_view kCorrectionSection = "[Correction]";
constexpr std::string_view kCorrectionFolder = "folder=";
constexpr std::string_view kCorrectionFormat = "format=";
constexpr std::string_view kCorrectionGain = "gain=";
constexpr std::string_view kCorrectionClamp = "clamp=";
constexpr std::size_t kLongestFormatId = 64;
// Q-DAS holds a part number in 30 characters.
constexpr std::size_t kLongestPart = 30;
constexpr std::size_t kLongestFolder = 1000;

// A language's code: a few lower-case letters. Whether the program speaks it is the
// program's to say, so that one a newer program wrote is kept, never written over.
std::optional<std::string> DecodeLanguage(std::string_view text) {
  if (text.empty() || text.size() > 8 ||
      text.find_first_not_of("abcdefghijklmnopqrstuvwxyz") != std::string_view::npos) {
    return std::nullopt;
  }
  return std::string(text);
}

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

std::optional<std::string> DecodePart(std::string_view text) {
  return DecodeLine(text, kLongestPart);
}

// A format is named by its file's name without ".format": letters, digits, '-' and '_'.
std::optional<std::string> DecodeFormatId(std::string_view text) {
  if (text.empty() || text.size() > kLongestFormatId ||
      text.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_") !=
          std::string_view::npos) {
    return std::nullopt;
  }
  return std::string(text);
}

std::optional<double> DecodeBetween(std::string_view text, double above, double most) {
  const std::optional<double> value = ScanDoubleClassicChecked(std::string(text).c_str());
  return value && std::isfinite(*value) && *value > above && *value <= most ? value : std::nullopt;
}

std::optional<double> DecodeGain(std::string_view text) {
  return DecodeBetween(text, 0.0, kLargestCorrectionGain);
}

std::optional<double> DecodeClamp(std::string_view text) {
  return DecodeBetween(text, 0.0, kLargestCorrectionClamp);
}

// A unit system's key, as the list of unit systems names them.
std::optional<std::string> DecodeUnits(std::string_view text) {
  for (const UnitSystemEntry& known : kUnitSystemList) {
    if (text == known.key) return std::string(text);
  }
  return std::nullopt;
}

std::optional<std::string> DecodeEncoding(std::string_view text) {
  for (std::string_view known : {"windows-1252", "windows-1250", "utf-8"}) {
    // Only the exact lower-case spelling counts; "UTF-8" gives none.
    if (text == known) return std::string(text);
  }
  return std::nullopt;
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
    const std::size_t end = std::min(text.find(','), text.size());
    const std::string_view field = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    // A '-' and digits, or digits: "-" or "1-2" is no number (and "-" once ended the
    // program at its start, in std::stoi's exception).
    const std::string_view digits = field.substr(field.substr(0, 1) == "-" ? 1 : 0);
    if (digits.empty() || field.size() > 6 ||
        digits.find_first_not_of("0123456789") != std::string_view::npos) {
      return std::nullopt;
    }
    std::from_chars(field.data(), field.data() + field.size(), values[i]);
  }
  if (!text.empty() || values[2] < 100 || values[3] < 100) return std::nullopt;
  return WindowPlace{values[0], values[1], values[2], values[3]};
}

// A port or profile is one line of printable text.
std::optional<std::string> DecodeGaugeText(std::string_view text) {
  return DecodeLine(text, kLongestGaugeText);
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

namespace {

// The preferences a line may set. The shape and its parameters are written together.
enum class Key {
  kNone,
  kLanguage,
  kTolerance,
  kOperator,
  kGrinder,
  kGrinderNumber,
  kOperatorNumber,
  kWindow,
  kShape,
  kShapeParameters,
  kServer,
  kGaugePort,
  kGaugeProfile,
  kQDasFolder,
  kQDasEncoding,
  kQDasPart,
  kCorrectionFolder,
  kCorrectionFormat,
  kCorrectionGain,
  kCorrectionClamp,
  kUnits,
};

bool Starts(std::string_view line, std::string_view key) {
  return line.substr(0, key.size()) == key;
}

// One line of the file as the decoder reads it: its bytes with their line end, the line
// without it, the section it stands in and the key it sets.
struct FileLine {
  std::string_view bytes, text, section;
  Key key = Key::kNone;
  std::size_t valueAt = 0;  // where the value starts in text
};

// Hands each line of the file to visit, in order. The keys of the [Gauge] and [QDas]
// sections are their own; the others are read in any section.
template <typename Visit>
void ForEachLine(std::string_view text, Visit&& visit) {
  struct Own {
    std::string_view section, key;
    Key is;
  };
  static constexpr Own kOwn[] = {
      {kGaugeSection, kGaugePort, Key::kGaugePort},
      {kGaugeSection, kGaugeProfile, Key::kGaugeProfile},
      {kQDasSection, kQDasFolder, Key::kQDasFolder},
      {kQDasSection, kQDasEncoding, Key::kQDasEncoding},
      {kQDasSection, kQDasPart, Key::kQDasPart},
      {kCorrectionSection, kCorrectionFolder, Key::kCorrectionFolder},
      {kCorrectionSection, kCorrectionFormat, Key::kCorrectionFormat},
      {kCorrectionSection, kCorrectionGain, Key::kCorrectionGain},
      {kCorrectionSection, kCorrectionClamp, Key::kCorrectionClamp},
  };
  static constexpr std::pair<std::string_view, Key> kAnywhere[] = {
      {kGrinderNumber, Key::kGrinderNumber},
      {kOperatorNumber, Key::kOperatorNumber},
      {kOperator, Key::kOperator},
      {kGrinder, Key::kGrinder},
      {kShape, Key::kShape},
      {kShapeParameters, Key::kShapeParameters},
      {kServer, Key::kServer},
      {kWindow, Key::kWindow},
      {kTolerance, Key::kTolerance},
      {kLanguage, Key::kLanguage},
      {kUnits, Key::kUnits},
  };
  std::string_view section;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    FileLine line;
    line.bytes = text.substr(0, std::min(end + 1, text.size()));
    line.text = text.substr(0, end);
    text.remove_prefix(line.bytes.size());
    if (!line.text.empty() && line.text.back() == '\r') line.text.remove_suffix(1);
    if (!line.text.empty() && line.text.front() == '[') section = line.text;
    line.section = section;
    for (std::size_t i = 0; i < std::size(kOwn) && line.key == Key::kNone; ++i) {
      if (section == kOwn[i].section && Starts(line.text, kOwn[i].key)) {
        line.key = kOwn[i].is;
        line.valueAt = kOwn[i].key.size();
      }
    }
    for (std::size_t i = 0; i < std::size(kAnywhere) && line.key == Key::kNone; ++i) {
      if (Starts(line.text, kAnywhere[i].first)) {
        line.key = kAnywhere[i].second;
        line.valueAt = kAnywhere[i].first.size();
      }
    }
    visit(line);
  }
}

std::optional<double> DecodeTolerance(std::string_view text) {
  const std::optional<double> tolerance = ScanDoubleClassicChecked(std::string(text).c_str());
  return tolerance && std::isfinite(*tolerance) && *tolerance >= 0 ? tolerance : std::nullopt;
}

// Sets what one line says; a later line of the same key wins.
void Decode(const FileLine& line, Preferences& preferences) {
  const std::string_view value = line.text.substr(line.valueAt);
  switch (line.key) {
    case Key::kNone:
      break;
    case Key::kLanguage:
      preferences.language = DecodeLanguage(value);
      break;
    case Key::kTolerance:
      preferences.tolerance = DecodeTolerance(value);
      break;
    case Key::kOperator:
      preferences.operatorName = DecodeName(value);
      break;
    case Key::kGrinder:
      preferences.grinderName = DecodeName(value);
      break;
    case Key::kGrinderNumber:
      preferences.grinderNumber = DecodeNumber(value);
      break;
    case Key::kOperatorNumber:
      preferences.operatorNumber = DecodeNumber(value);
      break;
    case Key::kWindow:
      preferences.window = DecodeWindowPlace(value);
      break;
    case Key::kShape:
      preferences.shape = DecodeShapeText(value);
      break;
    case Key::kShapeParameters:
      preferences.shapeParameters = DecodeShapeText(value);
      break;
    case Key::kServer:
      preferences.historyServer = DecodeConnectionString(value);
      break;
    case Key::kGaugePort:
      preferences.gaugePort = DecodeGaugeText(value);
      break;
    case Key::kGaugeProfile:
      preferences.gaugeProfile = DecodeGaugeText(value);
      break;
    case Key::kQDasFolder:
      preferences.qdasFolder = DecodeFolder(value);
      break;
    case Key::kQDasEncoding:
      preferences.qdasEncoding = DecodeEncoding(value);
      break;
    case Key::kQDasPart:
      preferences.qdasPart = DecodePart(value);
      break;
    case Key::kCorrectionFolder:
      preferences.correctionFolder = DecodeFolder(value);
      break;
    case Key::kCorrectionFormat:
      preferences.correctionFormat = DecodeFormatId(value);
      break;
    case Key::kCorrectionGain:
      preferences.correctionGain = DecodeGain(value);
      break;
    case Key::kCorrectionClamp:
      preferences.correctionClamp = DecodeClamp(value);
      break;
    case Key::kUnits:
      preferences.units = DecodeUnits(value);
      break;
  }
}

// What a save may change: each preference with the keys that write it, the section a new
// line of it goes into, and its lines as a new file writes them.
struct Group {
  Key keys[2];
  std::string_view section;
  bool (*same)(const Preferences&, const Preferences&);
  void (*write)(const Preferences&, std::string&);
};

template <auto Member>
bool Same(const Preferences& a, const Preferences& b) {
  return a.*Member == b.*Member;
}

// The shortest text that reads back to the same value, whatever the user's locale.
std::string ShortestText(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// The new file's lines, each with "\n".
void WriteTolerance(const Preferences& p, std::string& text) {
  text += kTolerance;
  if (p.tolerance) {
    // Three decimals, as a tolerance typed in millimetres always was; one typed in inches
    // (0.0020" is 0.0508 mm) in the shortest text that reads back, so it is kept exactly.
    const std::string three = FormatClassic("%.3lf", *p.tolerance);
    text += ScanDoubleClassic(three.c_str()) == *p.tolerance ? three : ShortestText(*p.tolerance);
  }
  text += "\n";
}

template <auto Member, const std::string_view* KeyText, auto Check>
void WriteText(const Preferences& p, std::string& text) {
  if (const auto& value = p.*Member; value && Check(*value))
    text += std::string(*KeyText) + *value + "\n";
}

void WriteWindow(const Preferences& p, std::string& text) {
  if (const auto& w = p.window) {
    text += std::string(kWindow) + FormatClassic("%d,%d,%d,%d\n", w->x, w->y, w->width, w->height);
  }
}

void WriteShape(const Preferences& p, std::string& text) {
  if (p.shape && DecodeShapeText(*p.shape) && DecodeShapeText(p.shapeParameters.value_or(""))) {
    text += std::string(kShape) + *p.shape + "\n";
    text += std::string(kShapeParameters) + p.shapeParameters.value_or("") + "\n";
  }
}

template <auto Member, const std::string_view* KeyText, auto Check>
void WriteNumber(const Preferences& p, std::string& text) {
  if (const auto& value = p.*Member; value && Check(ShortestText(*value)))
    text += std::string(*KeyText) + ShortestText(*value) + "\n";
}

bool SameShape(const Preferences& a, const Preferences& b) {
  return a.shape == b.shape && a.shapeParameters == b.shapeParameters;
}

constexpr std::string_view kBrimtalSection = "[Brimtal]";
constexpr std::string_view kHistorySection = "[History]";

// In the order a new file holds them.
const Group kGroups[] = {
    {{Key::kLanguage},
     kBrimtalSection,
     Same<&Preferences::language>,
     WriteText<&Preferences::language, &kLanguage, DecodeLanguage>},
    {{Key::kTolerance}, kBrimtalSection, Same<&Preferences::tolerance>, WriteTolerance},
    {{Key::kOperator},
     kBrimtalSection,
     Same<&Preferences::operatorName>,
     WriteText<&Preferences::operatorName, &kOperator, DecodeName>},
    {{Key::kGrinder},
     kBrimtalSection,
     Same<&Preferences::grinderName>,
     WriteText<&Preferences::grinderName, &kGrinder, DecodeName>},
    {{Key::kGrinderNumber},
     kBrimtalSection,
     Same<&Preferences::grinderNumber>,
     WriteText<&Preferences::grinderNumber, &kGrinderNumber, DecodeNumber>},
    {{Key::kOperatorNumber},
     kBrimtalSection,
     Same<&Preferences::operatorNumber>,
     WriteText<&Preferences::operatorNumber, &kOperatorNumber, DecodeNumber>},
    {{Key::kWindow}, kBrimtalSection, Same<&Preferences::window>, WriteWindow},
    {{Key::kUnits},
     kBrimtalSection,
     Same<&Preferences::units>,
     WriteText<&Preferences::units, &kUnits, DecodeUnits>},
    {{Key::kShape, Key::kShapeParameters}, kBrimtalSection, SameShape, WriteShape},
    {{Key::kGaugePort},
     kGaugeSection,
     Same<&Preferences::gaugePort>,
     WriteText<&Preferences::gaugePort, &kGaugePort, DecodeGaugeText>},
    {{Key::kGaugeProfile},
     kGaugeSection,
     Same<&Preferences::gaugeProfile>,
     WriteText<&Preferences::gaugeProfile, &kGaugeProfile, DecodeGaugeText>},
    {{Key::kQDasFolder},
     kQDasSection,
     Same<&Preferences::qdasFolder>,
     WriteText<&Preferences::qdasFolder, &kQDasFolder, DecodeFolder>},
    {{Key::kQDasEncoding},
     kQDasSection,
     Same<&Preferences::qdasEncoding>,
     WriteText<&Preferences::qdasEncoding, &kQDasEncoding, DecodeEncoding>},
    {{Key::kQDasPart},
     kQDasSection,
     Same<&Preferences::qdasPart>,
     WriteText<&Preferences::qdasPart, &kQDasPart, DecodePart>},
    {{Key::kCorrectionFolder},
     kCorrectionSection,
     Same<&Preferences::correctionFolder>,
     WriteText<&Preferences::correctionFolder, &kCorrectionFolder, DecodeFolder>},
    {{Key::kCorrectionFormat},
     kCorrectionSection,
     Same<&Preferences::correctionFormat>,
     WriteText<&Preferences::correctionFormat, &kCorrectionFormat, DecodeFormatId>},
    {{Key::kCorrectionGain},
     kCorrectionSection,
     Same<&Preferences::correctionGain>,
     WriteNumber<&Preferences::correctionGain, &kCorrectionGain, DecodeGain>},
    {{Key::kCorrectionClamp},
     kCorrectionSection,
     Same<&Preferences::correctionClamp>,
     WriteNumber<&Preferences::correctionClamp, &kCorrectionClamp, DecodeClamp>},
    {{Key::kServer},
     kHistorySection,
     Same<&Preferences::historyServer>,
     WriteText<&Preferences::historyServer, &kServer, DecodeConnectionString>},
};

constexpr std::size_t kNowhere = static_cast<std::size_t>(-1);

bool Writes(const Group& group, Key key) {
  return key != Key::kNone && (group.keys[0] == key || group.keys[1] == key);
}

bool Blank(std::string_view text) {
  return text.find_first_not_of(" \t") == std::string_view::npos;
}

// Lines written with "\n" in the line ends of the file they go into.
std::string WithLineEnds(std::string text, bool crlf) {
  if (!crlf) return text;
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace

Preferences DecodePreferences(std::string_view text) {
  Preferences preferences;
  ForEachLine(text, [&](const FileLine& line) { Decode(line, preferences); });
  return preferences;
}

std::string EncodePreferences(const Preferences& preferences) {
  // Section by section, in the groups' order; [Brimtal] always, the others once they hold
  // anything.
  std::string text, lines;
  std::string_view section = kBrimtalSection;
  const auto close = [&] {
    if (!lines.empty() || section == kBrimtalSection) text += std::string(section) + "\n" + lines;
    lines.clear();
  };
  for (const Group& group : kGroups) {
    if (group.section != section) {
      close();
      section = group.section;
    }
    group.write(preferences, lines);
  }
  close();
  return text;
}

std::string EncodePreferences(const Preferences& preferences, std::string_view previous) {
  if (previous.empty()) return EncodePreferences(preferences);
  const Preferences before = DecodePreferences(previous);
  const std::size_t firstEnd = previous.find('\n');
  const bool crlf =
      firstEnd != std::string_view::npos && firstEnd > 0 && previous[firstEnd - 1] == '\r';
  // Each changed preference: its lines as written now, and where they go. That is the
  // place of its key's last line; for a key the file lacks, after the last line of its
  // section that holds anything, or else a section made for it at the end.
  struct Change {
    const Group* group;
    std::string written;
    std::size_t at = kNowhere, sectionEnd = kNowhere;
  };
  std::vector<Change> changes;
  for (const Group& group : kGroups) {
    if (group.same(before, preferences)) continue;
    Change change{&group, {}};
    group.write(preferences, change.written);
    change.written = WithLineEnds(std::move(change.written), crlf);
    changes.push_back(std::move(change));
  }
  if (changes.empty()) return std::string(previous);
  std::size_t count = 0;
  ForEachLine(previous, [&](const FileLine& line) {
    for (Change& change : changes) {
      if (Writes(*change.group, line.key)) change.at = count;
      if (line.section == change.group->section && !Blank(line.text)) {
        change.sectionEnd = count + 1;
      }
    }
    ++count;
  });
  std::string text, appended;
  std::vector<std::string_view> appendedSections;
  text.reserve(previous.size() + 256);
  // Added lines start on a line of their own, whatever the last line ended with: a lone
  // '\r' there becomes its CR LF, never a second '\r' that would change what it says.
  const auto put = [&](std::string& out, std::string_view added) {
    if (added.empty()) return;
    if (!out.empty() && out.back() != '\n') out += crlf && out.back() != '\r' ? "\r\n" : "\n";
    out += added;
  };
  const auto putBefore = [&](std::size_t index) {
    for (const Change& change : changes) {
      if (change.at == index || (change.at == kNowhere && change.sectionEnd == index)) {
        put(text, change.written);
      }
    }
  };
  std::size_t index = 0;
  ForEachLine(previous, [&](const FileLine& line) {
    putBefore(index++);
    bool dropped = false;
    for (const Change& change : changes) dropped = dropped || Writes(*change.group, line.key);
    if (!dropped) text += line.bytes;
  });
  putBefore(index);
  for (const Change& change : changes) {
    if (change.at != kNowhere || change.sectionEnd != kNowhere || change.written.empty()) continue;
    const std::string_view section = change.group->section;
    if (std::find(appendedSections.begin(), appendedSections.end(), section) ==
        appendedSections.end()) {
      appendedSections.push_back(section);
      put(appended, WithLineEnds(std::string(section) + "\n", crlf));
    }
    appended += change.written;
  }
  put(text, appended);
  return text;
}

PreferencesFile ReadPreferences(const std::string& path) {
  PreferencesFile file;
  file.unread = ReadFileStart(path, kLargestPreferencesFile + 1, file.text);
  if (file.unread == std::errc::no_such_file_or_directory) {
    file.unread.clear();  // none yet: the first save makes it
    return file;
  }
  if (file.unread) {
    file.text.clear();
    return file;
  }
  if (file.text.size() > kLargestPreferencesFile) {
    // What the whole lines read say still counts; only a save would lose the rest.
    file.unread = std::make_error_code(std::errc::file_too_large);
    file.text.resize(file.text.rfind('\n', kLargestPreferencesFile - 1) + 1);
  }
  file.preferences = DecodePreferences(file.text);
  return file;
}

std::error_code SavePreferences(const Preferences& preferences, PreferencesFile& file,
                                const std::string& path) {
  if (file.unread) return file.unread;
  std::string text = EncodePreferences(preferences, file.text);
  if (std::error_code failed = ReplaceFile(path, text, InPlaceFallback::kWhenNoTempFile)) {
    return failed;
  }
  file.text = std::move(text);
  file.preferences = DecodePreferences(file.text);
  return {};
}

}  // namespace brimtal
