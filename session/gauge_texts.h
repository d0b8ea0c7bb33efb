#pragma once
// What the window says about the gauge, in Windows-1250: its state, why a line it sent
// was refused, and why a profile cannot be used.

#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "gauge/gauge_profile.h"
#include "gauge/gauge_state.h"
#include "gauge/line_decoder.h"
#include "texts/text_table.h"

namespace brimtal {

// "Gauge ttyUSB0 (plain): connected"; "" without a gauge. port (its name only is shown)
// and profile (the id) are UTF-8.
std::string GaugeStateText(GaugeState state, std::string_view port, std::string_view profile,
                           Language language);

// A port's name without its folder: "ttyUSB0" for "/dev/ttyUSB0", "COM10" for "\\.\COM10".
std::string_view ShortPortName(std::string_view port);

// "Gauge reading refused: the unit is not mm: +0.0049 in"
std::string GaugeRefusalText(const GaugeLine& line, Language language);

// "Gauge reading refused: no cell is chosen for it: 0.012", for a reading that came while
// no reading cell was current; reading is Windows-1250.
std::string NoCellText(std::string_view reading, Language language);

// "plain.gauge: no such file; looked for in: /usr/share/brimtal/gauges; ..."; UTF-8 in.
std::string MissingProfileText(std::string_view id, const std::vector<std::string>& folders,
                               Language language);

// "/srv/brimtal/gauges/plain.gauge is a folder", for a profile's file (UTF-8 path) that is
// no file to read or could not be read (ReadFileStart's error).
std::string UnusableProfileText(std::string_view path, std::error_code error, Language language);

// "plain.gauge, line 4: unknown key: speed"; id is UTF-8.
std::string ProfileProblemText(std::string_view id, const ProfileProblem& problem,
                               Language language);

}  // namespace brimtal
