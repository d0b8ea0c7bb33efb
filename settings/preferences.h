#pragma once
// Preferences beyond the 1008-byte settings record, which files and peers rely on and so
// never changes: a small text file beside it (brimtal.ini beside brimtal.CFG), one
// "key=value" line each. A missing or damaged file, or a damaged line, means defaults;
// what Brimtal does not know (comments, other programs' keys) is kept as it stands.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace brimtal {

// The window's size and place on the desktop, in logical pixels.
struct WindowPlace {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const WindowPlace&) const = default;
};

struct Preferences {
  // The program's language by its code ("sk"), which wins over the record's, since the
  // record keeps only the languages older programs know; nothing: the record's.
  std::optional<std::string> language;
  std::optional<double> tolerance;  // mm; nothing: no verdict
  std::optional<WindowPlace> window;
  // Who grinds where, as each grind's record names them (UTF-8, one line); nothing: the
  // user's and the computer's names.
  std::optional<std::string> operatorName, grinderName;
  // The shop's history server, a libpq connection string ("service=brimtal"), kept under
  // [History]; nothing: this PC's history only. Never a password: libpq's files hold it.
  std::optional<std::string> historyServer;
  // The crown's shape as the session writes it: its name and its parameters' text, each
  // one line of printable ASCII; nothing: the circle.
  std::optional<std::string> shape, shapeParameters;
  // The gauge on a serial port, in a [Gauge] section written only once one is chosen: its
  // port (a system name or a path) and its profile's id.
  std::optional<std::string> gaugePort, gaugeProfile;
  // Numbers for quality software, which wants numbers where the shop has names: 1 to
  // 9999999999, written without leading zeros; nothing: none.
  std::optional<std::string> grinderNumber, operatorNumber;
  // Where each recorded grind's Q-DAS file goes, under [QDas], and its encoding
  // ("windows-1250", "windows-1252" or "utf-8"; nothing: Windows-1250).
  std::optional<std::string> qdasFolder, qdasEncoding;
  // The part number quality software files the grinds under (the kind of roll), under
  // [QDas] as part=: one line of at most 30 characters; nothing: "ROLL".
  std::optional<std::string> qdasPart;
  // The next pass's correction table, under [Correction]: the folder the grinder's control
  // reads it from (nothing: a file dialog each time), the format's id, the gain applied to
  // what was measured (0 to 2; nothing: 1) and the largest correction in mm (nothing: 0.05).
  std::optional<std::string> correctionFolder, correctionFormat;
  std::optional<double> correctionGain, correctionClamp;
  // The units every length is shown, typed and printed in, under [Brimtal] as units=: a
  // key of kUnitSystemList ("mm", "inch"); nothing (a missing or unknown word):
  // millimetres. What is kept stays metric whatever it says.
  std::optional<std::string> units;
  bool operator==(const Preferences&) const = default;
};

// The gain and the largest correction (mm) the correction table takes: above 0, at most these.
inline constexpr double kLargestCorrectionGain = 2.0;
inline constexpr double kLargestCorrectionClamp = 1.0;

// Whether text is a number quality software takes for a grinder or an operator: 1 to
// 9999999999, without leading zeros.
bool IsShopNumber(std::string_view text);

// The settings path with its "CFG" extension replaced by "ini".
std::string PreferencesPathFor(std::string_view settingsPath);

// A new file: its sections and keys in their usual order.
std::string EncodePreferences(const Preferences& preferences);
// The file's text previous with preferences written into it. What changed takes the place
// of its key's last line (its older lines go); a key it lacks goes into its section, or
// one made for it at the end; every other line stays as it was, comments and keys of
// other programs among them, so that nothing read is lost. Unchanged, it is previous.
std::string EncodePreferences(const Preferences& preferences, std::string_view previous);
Preferences DecodePreferences(std::string_view text);

// A file larger than this is not all read, and never written over. A point table of 500
// pairs in the shape's line is some 20 KB; the rest is room for the shop's own notes.
inline constexpr std::size_t kLargestPreferencesFile = 16 * 1024 * 1024;

// brimtal.ini as it was read.
struct PreferencesFile {
  Preferences preferences;
  std::string text;  // what was read, which a save writes again around its changes
  // Why the file was not read whole: errc::file_too_large (its whole lines up to the limit
  // are read), or ReadFileStart's error (nothing is). A save over it is refused so that
  // it stays as it is. A missing file is none: the first save makes it.
  std::error_code unread;
};

PreferencesFile ReadPreferences(const std::string& path);

// Writes the preferences into the file's text at path, as safely as the settings, and
// keeps what was written as the file's text; refuses with file.unread.
std::error_code SavePreferences(const Preferences& preferences, PreferencesFile& file,
                                const std::string& path);

}  // namespace brimtal
