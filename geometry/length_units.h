#pragma once
// Every length the program shows, takes, prints or writes goes through here: one
// formatter and one parser, with the unit system as a parameter. What is kept (the
// history, the server, brimtal.ini, the settings record) stays metric; an inch is exactly
// 25.4 mm. Numbers are written and read in the classic locale, never the user's.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "geometry/unit_system_list.h"

namespace brimtal {

// A unit system is its place in kUnitSystemList, which UnitTable's columns follow; the
// first two are named.
enum class LengthUnits : std::int32_t { kMetric = 0, kInch = 1 };
inline constexpr std::int32_t kLengthUnitsCount = static_cast<std::int32_t>(kUnitSystemList.size());

constexpr const UnitSystemEntry& UnitSystemOf(LengthUnits units) {
  const auto index = static_cast<std::size_t>(units);
  return kUnitSystemList[index < kUnitSystemList.size() ? index : 0];
}

// The column of UnitTable that names this system's units.
constexpr std::int32_t UnitColumn(LengthUnits units) {
  return static_cast<std::int32_t>(units);
}

// The metric unit a figure is kept in. In inches, metres and millimetres are both shown in
// inches; kilometres (a crown circle's diameter) in miles.
enum class Kept { kMillimetre, kMetre, kKilometre };

inline constexpr double kMillimetresPerInch = 25.4;
inline constexpr double kInchesPerMile = 63360.0;

// The figure as the unit system shows it, and back to what is kept.
double ShownLength(double kept, Kept kind, LengthUnits units);
double KeptLength(double shown, Kept kind, LengthUnits units);

// How a figure is written: printf's width and sign with the decimals it has in metric
// units. In inches a millimetre figure shows one decimal more (0.0001" for 0.001 mm), a
// metre figure one fewer (0.01" for 0.001 m), a kilometre figure as many in miles.
struct LengthStyle {
  int decimals = 3;
  int width = 0;      // the least width, as printf's; 0 for none
  bool sign = false;  // "%+": a '+' before a positive figure
  // Where a layout of columns wants its own: the inch figure's decimals and width instead
  // of the metric ones' grown or shrunk by the rule; -1 for the rule.
  int inchDecimals = -1;
  int inchWidth = -1;
};
int ShownDecimals(int metricDecimals, Kept kind, LengthUnits units);
// The decimals and width a style writes a figure with in units.
int ShownDecimals(const LengthStyle& style, Kept kind, LengthUnits units);
int ShownWidth(const LengthStyle& style, Kept kind, LengthUnits units);

// The figure in the unit system, as printf("%*.*lf") in the classic locale writes it. In
// metric units it is exactly what that printf writes of the kept figure.
std::string FormatLength(double kept, Kept kind, LengthUnits units, LengthStyle style);
void AppendLength(std::string& out, double kept, Kept kind, LengthUnits units, LengthStyle style);

// A bound as a message names it: in metric units as FormatLength writes it; in inches
// rounded inwards at the shown decimals (a least value up, a largest one down), so that
// the figure named is one the bound takes.
enum class BoundSide { kLeast, kLargest };
std::string FormatBound(double kept, Kept kind, LengthUnits units, LengthStyle style,
                        BoundSide side);

// What the operator typed (Windows-1250; a decimal comma is a point), read in the unit
// system and returned as kept: ParseFieldNumber's reading, converted. 0.0 without a number.
double ParseLength(std::string_view text, Kept kind, LengthUnits units);
// The same for a file's figure (a protocol, brimtal.ini): nothing without a number.
std::optional<double> ParseLengthChecked(std::string_view text, Kept kind, LengthUnits units);

// A reading, a tolerance or a diameter as typed: ParseReading's number (nothing unless a
// finite one), read in the unit system and returned as kept.
std::optional<double> ParseReadingLength(std::string_view text, Kept kind, LengthUnits units);

// "mm" or "inch" as brimtal.ini keeps the choice; unknown text is nothing.
std::string_view UnitsKey(LengthUnits units);
std::optional<LengthUnits> UnitsOfKey(std::string_view key);

}  // namespace brimtal
