#pragma once
// The unit systems lengths are shown, typed and printed in, in the order of Settings'
// choice. A unit system is one line here; what is kept (the history, the server,
// brimtal.ini, the settings record) stays metric whatever is chosen.

#include <array>
#include <string_view>

namespace brimtal {

struct UnitSystemEntry {
  std::string_view key;  // brimtal.ini's units=
  // Its words, in the order of what is kept: millimetres, metres, kilometres (ASCII, as
  // the protocol's labels and the window's unit labels name them).
  std::array<std::string_view, 3> words;
  // One kept unit in shown units as the exact quotient shownPer / keptPer, so that each
  // conversion is one product and one quotient of numbers a double holds exactly (50.8 mm
  // is 2 inches to the last bit).
  std::array<double, 3> shownPer, keptPer;
  // The decimals it shows beyond (or, below 0, short of) the metric figure's.
  std::array<int, 3> moreDecimals;
};

// One line each, and kept so. The imperial words are the settings record's; an inch is
// 25.4 mm exactly, a mile 63360 inches.
// clang-format off
inline constexpr std::array kUnitSystemList{
    UnitSystemEntry{"mm", {"mm", "m", "km"}, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}},
    UnitSystemEntry{"inch", {"inch", "inch", "mil"}, {1, 1000, 1e6}, {25.4, 25.4, 1609344}, {1, -1, 0}},
};
// clang-format on

}  // namespace brimtal
