#pragma once
// What the window says about the gauge, in Windows-1250: its state, why a line it sent
// was refused, and why a profile cannot be used.

#include <cstdint>
#include <string>
#include <string_view>

#include "gauge/gauge_profile.h"
#include "gauge/gauge_state.h"
#include "gauge/line_decoder.h"

namespace brimtal {

// "Gauge /dev/ttyUSB0: connected"; "" without a gauge. port is UTF-8.
std::string GaugeStateText(GaugeState state, std::string_view port, std::uint32_t language);

// "Gauge reading refused: the unit is not mm: +0.0049 in"
std::string GaugeRefusalText(const GaugeLine& line, std::uint32_t language);

// "plain.gauge, line 4: unknown key: speed"; id is UTF-8.
std::string ProfileProblemText(std::string_view id, const ProfileProblem& problem,
                               std::uint32_t language);

}  // namespace brimtal
