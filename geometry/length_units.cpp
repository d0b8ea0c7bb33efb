#include "length_units.h"

#include <cmath>

#include "field_number.h"
#include "platform/classic_locale.h"
#include "readings.h"

namespace brimtal {
double ShownLength(double kept, Kept kind, LengthUnits units) {
  if (units != LengthUnits::kInch) return kept;
  // Divided by the exact product, not multiplied by its rounded inverse: 50.8 mm is 2"
  // to the last bit.
  switch (kind) {
    case Kept::kMillimetre:
      return kept / kMillimetresPerInch;
    case Kept::kMetre:
      return kept * 1000.0 / kMillimetresPerInch;
    case Kept::kKilometre:
      return kept * 1.0e6 / (kMillimetresPerInch * kInchesPerMile);
  }
  return kept;
}

double KeptLength(double shown, Kept kind, LengthUnits units) {
  if (units != LengthUnits::kInch) return shown;
  switch (kind) {
    case Kept::kMillimetre:
      return shown * kMillimetresPerInch;
    case Kept::kMetre:
      return shown * kMillimetresPerInch / 1000.0;
    case Kept::kKilometre:
      return shown * (kMillimetresPerInch * kInchesPerMile) / 1.0e6;
  }
  return shown;
}

int ShownDecimals(int metricDecimals, Kept kind, LengthUnits units) {
  if (units != LengthUnits::kInch) return metricDecimals;
  switch (kind) {
    case Kept::kMillimetre:
      return metricDecimals + 1;
    case Kept::kMetre:
      return metricDecimals > 0 ? metricDecimals - 1 : 0;
    case Kept::kKilometre:
      return metricDecimals;
  }
  return metricDecimals;
}

int ShownDecimals(const LengthStyle& style, Kept kind, LengthUnits units) {
  if (units == LengthUnits::kInch && style.inchDecimals >= 0) return style.inchDecimals;
  return ShownDecimals(style.decimals, kind, units);
}

int ShownWidth(const LengthStyle& style, Kept kind, LengthUnits units) {
  if (units == LengthUnits::kInch && style.inchWidth >= 0) return style.inchWidth;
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
  if (units != LengthUnits::kInch) return FormatLength(kept, kind, units, style);
  const int decimals = ShownDecimals(style, kind, units);
  const double scale = std::pow(10.0, decimals);
  const double shown = ShownLength(kept, kind, units) * scale;
  // A bound that is already a shown figure (up to the conversion's last bits) stays one.
  const double nearest = std::round(shown);
  double rounded = nearest;
  if (std::fabs(shown - nearest) > 1e-6) {
    rounded = side == BoundSide::kLeast ? std::ceil(shown) : std::floor(shown);
  }
  return FormatLength(KeptLength(rounded / scale, kind, units), kind, units, style);
}

double ParseLength(std::string_view text, Kept kind, LengthUnits units) {
  return KeptLength(ParseFieldNumber(text), kind, units);
}

std::optional<double> ParseLengthChecked(std::string_view text, Kept kind, LengthUnits units) {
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
  return units == LengthUnits::kInch ? "inch" : "mm";
}

std::optional<LengthUnits> UnitsOfKey(std::string_view key) {
  if (key == "inch") return LengthUnits::kInch;
  if (key == "mm") return LengthUnits::kMetric;
  return std::nullopt;
}

}  // namespace brimtal
