/*
 * Converts lengths between the metric figure that is kept and the one shown, and writes and reads
 * them as text. ShownLength and KeptLength apply the same two factors in opposite directions, and
 * every formatter and parser here converts through them. Writing settles decimals and width in the
 * shown units before printing; reading scans the number first and converts it afterwards. Nothing
 * is stored between calls.
 */
#include "length_units.h"

#include <cmath>

#include "field_number.h"
#include "platform/classic_locale.h"
#include "readings.h"

namespace brimtal {
namespace {

// The order of Kept is the index into an entry's shownPer, keptPer and moreDecimals, so the two
// must change together.
std::size_t KindIndex(Kept kind) {
  return static_cast<std::size_t>(kind);
}

}  // namespace

// One product and one quotient of the list's exact numbers, in this order: metric
// figures stay as they are to the last bit, and 50.8 mm is 2 inches.
double ShownLength(double kept, Kept kind, LengthUnits units) {
  if (units == LengthUnits::kMetric) return kept;
  const UnitSystemEntry& system = UnitSystemOf(units);
  return kept * system.shownPer[KindIndex(kind)] / system.keptPer[KindIndex(kind)];
}

double KeptLength(double shown, Kept kind, LengthUnits units) {
  if (units == LengthUnits::kMetric) return shown;
  const UnitSystemEntry& system = UnitSystemOf(units);
  return shown * system.keptPer[KindIndex(kind)] / system.shownPer[KindIndex(kind)];
}

int ShownDecimals(int metricDecimals, Kept kind, LengthUnits units) {
  const int decimals = metricDecimals + UnitSystemOf(units).moreDecimals[KindIndex(kind)];
  // A metre figure with 0 metric decimals would come to -1 in inches, and printf treats a negative
  // precision as none given and writes six decimals.
  return decimals > 0 ? decimals : 0;
}

int ShownDecimals(const LengthStyle& style, Kept kind, LengthUnits units) {
  if (units != LengthUnits::kMetric && style.inchDecimals >= 0) return style.inchDecimals;
  return ShownDecimals(style.decimals, kind, units);
}

int ShownWidth(const LengthStyle& style, Kept kind, LengthUnits units) {
  // An inchWidth of 0 is a choice too, no padding; only a negative one falls through to the rule.
  if (units != LengthUnits::kMetric && style.inchWidth >= 0) return style.inchWidth;
  // An inch figure a decimal longer is a column wider.
  return style.width > 0 ? style.width + (ShownDecimals(style, kind, units) - style.decimals) : 0;
}

void AppendLength(std::string& out, double kept, Kept kind, LengthUnits units, LengthStyle style) {
  const int decimals = ShownDecimals(style, kind, units);
  const int width = ShownWidth(style, kind, units);
  const double shown = ShownLength(kept, kind, units);
  if (style.sign) {
    AppendClassic(out, "%+*.*lf", width, decimals, shown);
  } else {
    AppendClassic(out, "%*.*lf", width, decimals, shown);
  }
}

std::string FormatLength(double kept, Kept kind, LengthUnits units, LengthStyle style) {
  std::string out;
  AppendLength(out, kept, kind, units, style);
  return out;
}

std::string FormatBound(double kept, Kept kind, LengthUnits units, LengthStyle style,
                        BoundSide side) {
  if (units == LengthUnits::kMetric) return FormatLength(kept, kind, units, style);
  const int decimals = ShownDecimals(style, kind, units);
  const double scale = std::pow(10.0, decimals);
  const double shown = ShownLength(kept, kind, units) * scale;
  // A bound that is already a shown figure (up to the conversion's last bits) stays one.
  const double nearest = std::round(shown);
  double rounded = nearest;
  // With four inch decimals 10 mm scales to 3937.008, so a least bound becomes 0.3938 and a
  // largest one 0.3937. 50.8 mm scales to 20000 and stays 2.0000, where a bare ceil could step up
  // on a stray last bit.
  if (std::fabs(shown - nearest) > 1e-6) {
    rounded = side == BoundSide::kLeast ? std::ceil(shown) : std::floor(shown);
  }
  // FormatLength expects a kept figure, so the rounded one is converted back first.
  return FormatLength(KeptLength(rounded / scale, kind, units), kind, units, style);
}

double ParseLength(std::string_view text, Kept kind, LengthUnits units) {
  return KeptLength(ParseFieldNumber(text), kind, units);
}

std::optional<double> ParseLengthChecked(std::string_view text, Kept kind, LengthUnits units) {
  // The copy supplies the terminating NUL that a string_view need not have. Commas are not
  // replaced here, unlike in typed text.
  const std::optional<double> shown = ScanDoubleClassicChecked(std::string(text).c_str());
  if (!shown) return std::nullopt;
  return KeptLength(*shown, kind, units);
}

std::optional<double> ParseReadingLength(std::string_view text, Kept kind, LengthUnits units) {
  const std::optional<double> shown = ParseReading(text);
  if (!shown) return std::nullopt;
  return KeptLength(*shown, kind, units);
}

std::string_view UnitsKey(LengthUnits units) {
  return UnitSystemOf(units).key;
}

std::optional<LengthUnits> UnitsOfKey(std::string_view key) {
  for (std::int32_t i = 0; i < kLengthUnitsCount; ++i) {
    // Keys must match exactly, case included; the position found is the enum's value.
    if (kUnitSystemList[static_cast<std::size_t>(i)].key == key) return static_cast<LengthUnits>(i);
  }
  return std::nullopt;
}

}  // namespace brimtal
