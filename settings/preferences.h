#pragma once
// Preferences beyond the 1008-byte settings record, which files and peers rely on and so
// never changes: a small text file beside it (brimtal.ini beside brimtal.CFG), one
// "key=value" line each. A missing or damaged file, or a damaged line, means defaults.

#include <optional>
#include <string>
#include <string_view>

namespace brimtal {

// The window's size and place on the desktop, in logical pixels.
struct WindowPlace {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const WindowPlace&) const = default;
};

struct Preferences {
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
  // ("windows-1252", "windows-1250" or "utf-8"; nothing: Windows-1252).
  std::optional<std::string> qdasFolder, qdasEncoding;
  bool operator==(const Preferences&) const = default;
};

// Whether text is a number quality software takes for a grinder or an operator: 1 to
// 9999999999, without leading zeros.
bool IsShopNumber(std::string_view text);

// The settings path with its "CFG" extension replaced by "ini".
std::string PreferencesPathFor(std::string_view settingsPath);

std::string EncodePreferences(const Preferences& preferences);
Preferences DecodePreferences(std::string_view text);

Preferences LoadPreferences(const std::string& path);

// Written as safely as the settings; returns whether it was. Callers stay silent.
bool SavePreferences(const Preferences& preferences, const std::string& path);

}  // namespace brimtal
