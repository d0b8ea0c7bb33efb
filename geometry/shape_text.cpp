/*
 * Writes a crown shape as a name and a parameter text, and reads the two back. ShapeParametersText
 * and ParseShape mirror each other kind by kind, so a change to one format needs the same change
 * in the other. Numbers go out through ShortestNumber and come in through StrictNumber. ParseShape
 * ends with CheckParameters, so text that is well formed but describes an unacceptable shape still
 * gives nothing.
 */
#include "shape_text.h"

#include <algorithm>
#include <cmath>

#include "platform/classic_locale.h"

namespace brimtal {
namespace {

// Indexed by the numeric value of ShapeKind, so the order must follow the enum. These words are
// also the stored form: renaming one would make shapes already saved unreadable.
constexpr std::string_view kNames[kShapeKindCount] = {"circle", "cosine", "polynomial", "table"};

// Empty parts are kept: an empty text gives one empty part, and two blanks in a row give an empty
// part between them, which ParseShape then refuses.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  while (true) {
    const std::size_t end = text.find(separator);
    parts.push_back(text.substr(0, end));
    if (end == std::string_view::npos) return parts;
    text.remove_prefix(end + 1);
  }
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::string_view ShapeName(ShapeKind kind) {
  return kNames[static_cast<int>(kind)];
}

std::optional<ShapeKind> ShapeKindNamed(std::string_view name) {
  for (int i = 0; i < kShapeKindCount; ++i) {
    if (kNames[i] == name) return static_cast<ShapeKind>(i);
  }
  return std::nullopt;
}

std::string ShortestNumber(double value) {
  int digits = 1;
  // Tries one digit more each time until the text scans back equal: 0.1 stops at one digit, 0.125
  // at three. Seventeen significant digits identify any double, so the last step needs no check.
  while (digits < 17 && ScanDoubleClassic(FormatClassic("%.*g", digits, value).c_str()) != value) {
    ++digits;
  }
  // Plain decimals where a drawing writes them so: "60", not "6e+01".
  const double magnitude = std::fabs(value);
  if (magnitude >= 1e-5 && magnitude < 1e15) {
    // Turns significant digits into decimals. For 60, 1 - 1 - 1 is raised to 0 decimals; for 0.125
    // the exponent is -1, so 3 - 1 + 1 gives 3.
    const int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
    return FormatClassic("%.*f", std::max(0, digits - 1 - exponent), value);
  }
  // Zero comes here too, which keeps it away from the logarithm above.
  return FormatClassic("%.*g", digits, value);
}

std::optional<double> StrictNumber(std::string_view text) {
  std::size_t i = 0;
  const auto digits = [&text, &i] {
    const std::size_t start = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    return i - start;
  };
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t mantissa = digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    mantissa += digits();
  }
  // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." alone
  // does not.
  if (mantissa == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits() == 0) return std::nullopt;
  }
  // Longer texts are no drawing's numbers; they would only slow the scan.
  if (i != text.size() || text.size() > 40) return std::nullopt;
  const std::optional<double> value = ScanDoubleClassicChecked(std::string(text).c_str());
  // The grammar above admits "1e999", which no double can hold, so an infinite result has to be
  // refused here.
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

std::string ShapeParametersText(const CrownShape& shape) {
  std::string text;
  switch (shape.kind) {
    case ShapeKind::kCircle:
      break;
    case ShapeKind::kCosine:
      text = "theta=" + ShortestNumber(shape.angle);
      break;
    case ShapeKind::kPolynomial:
      for (std::size_t i = 0; i < shape.coefficients.size(); ++i) {
        if (i > 0) text += ' ';
        text += FormatClassic("a%zu=", i + 1) + ShortestNumber(shape.coefficients[i]);
      }
      break;
    case ShapeKind::kPointTable:
      for (const TablePoint& p : shape.table) {
        if (!text.empty()) text += ' ';
        text += ShortestNumber(p.x) + ':' + ShortestNumber(p.depth);
      }
      break;
  }
  return text;
}

std::optional<CrownShape> ParseShape(std::string_view name, std::string_view parameters) {
  const std::optional<ShapeKind> kind = ShapeKindNamed(name);
  if (!kind) return std::nullopt;
  CrownShape shape;
  shape.kind = *kind;
  switch (*kind) {
    case ShapeKind::kCircle:
      if (!parameters.empty()) return std::nullopt;
      break;
    case ShapeKind::kCosine: {
      // substr stops at the end of a shorter text, which then simply compares unequal.
      if (parameters.substr(0, 6) != "theta=") return std::nullopt;
      const auto angle = StrictNumber(parameters.substr(6));
      if (!angle) return std::nullopt;
      shape.angle = *angle;
      break;
    }
    case ShapeKind::kPolynomial: {
      const std::vector<std::string_view> parts = Split(parameters, ' ');
      if (parts.size() != shape.coefficients.size()) return std::nullopt;
      for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string key = FormatClassic("a%zu=", i + 1);
        // The index is part of the key, so coefficients must come in order and none may be left
        // out, not even a zero.
        if (parts[i].substr(0, key.size()) != key) return std::nullopt;
        const auto a = StrictNumber(parts[i].substr(key.size()));
        if (!a) return std::nullopt;
        shape.coefficients[i] = *a;
      }
      break;
    }
    case ShapeKind::kPointTable: {
      if (parameters.empty()) return std::nullopt;
      const std::vector<std::string_view> parts = Split(parameters, ' ');
      // Checked before any pair is converted, so an overlong list costs no number scanning.
      if (parts.size() > kMostTablePoints) return std::nullopt;
      for (std::string_view pair : parts) {
        const std::size_t colon = pair.find(':');
        if (colon == std::string_view::npos) return std::nullopt;
        const auto x = StrictNumber(pair.substr(0, colon));
        const auto depth = StrictNumber(pair.substr(colon + 1));
        if (!x || !depth) return std::nullopt;
        shape.table.push_back({*x, *depth});
      }
      break;
    }
  }
  if (!CheckParameters(shape).ok()) return std::nullopt;
  return shape;
}

}  // namespace brimtal
