/*
 * Builds the complete text of a correction table in one string, by filling a format's templates
 * with the table's numbers. Optional comment lines come first, then the header templates, the
 * station template once for each station, and the footer templates. Values are put in as each
 * template is scanned, and the decimals among them are written from whole counts of steps, so
 * neither a locale nor binary rounding can alter a digit. A table that is empty, inconsistent or
 * too large gives an empty string instead of part of a table.
 */
#include "table_writing.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "placeholders.h"
#include "platform/classic_locale.h"

namespace brimtal {
namespace {

// steps x digits written with the step's decimals, exactly: no binary fraction in between.
void AppendDecimal(std::string& out, std::int64_t steps, DecimalStep step, char point) {
  // Has to come first: the code below divides by the step's digits and pads the buffer to its
  // decimals.
  step = UsableStep(step);
  // A table's value is at most thousands of mm, and steps x digits about the value times
  // 10^decimals: far within 64 bits. Beyond them, held to the largest multiple that fits.
  const bool negative = steps < 0;
  const auto digitsPerStep = static_cast<std::uint64_t>(step.digits);
  // Negated as unsigned, because the lowest 64-bit value has no positive counterpart and negating
  // it signed would overflow.
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(steps) : static_cast<std::uint64_t>(steps);
  std::uint64_t value =
      std::min(magnitude, std::numeric_limits<std::uint64_t>::max() / digitsPerStep) *
      digitsPerStep;
  // Filled from the last digit to the first; a 64-bit value needs at most 20.
  char digits[32];
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + static_cast<int>(value % 10));
    value /= 10;
  } while (value != 0);
  // Padding guarantees a digit before the point: 7 steps of 5 digits with 3 decimals give 35,
  // padded to 0035 and written 0.035.
  const auto decimals = static_cast<std::size_t>(step.decimals);
  while (count < decimals + 1) digits[count++] = '0';
  if (negative &&
      !(count == decimals + 1 &&
        std::string_view(digits, count).find_first_not_of('0') == std::string_view::npos)) {
    out += '-';
  }
  // Index i counts digits from the right, so the point belongs just after the digit at index
  // decimals. Without decimals no point is written.
  for (std::size_t i = count; i-- > 0;) {
    out += digits[i];
    if (i == decimals && decimals > 0) out += point;
  }
}

// For positions along z only: corrections already are steps in the table's own unit. Rounding and
// writing must share one resolution, or the step count would be read at the wrong scale.
void AppendPlace(std::string& out, double mm, const TableFormat& format) {
  const double place = format.zInInches ? mm / 25.4 : mm;
  AppendDecimal(out, RoundedToSteps(place, format.zResolution), format.zResolution,
                format.decimalPoint);
}

const char* UnitName(TableUnit unit) {
  return unit == TableUnit::kMicrometre ? "um" : unit == TableUnit::kInch ? "in" : "mm";
}

void AppendCount(std::string& out, std::size_t count) {
  // Room for the 20 digits of a 64-bit count, so the conversion cannot run out of space. It adds
  // no terminator, hence the append by range.
  char text[24];
  const auto [end, error] = std::to_chars(text, text + sizeof text, count);
  out.append(text, end);
}

// Control characters would end a line or worse inside a control's parser.
std::string OneLine(std::string_view text) {
  std::string line(text);
  for (char& c : line) {
    // Compared as unsigned: where char is signed, the bytes of UTF-8 letters are negative and
    // would be blanked too.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  return line;
}

struct Station {
  std::size_t index = 0;
  double z = 0.0;
  std::int64_t steps = 0;
};

// Works through the template once, left to right. Inserted values are not scanned again, so braces
// in a roll's name stay plain text. A null station marks a header or footer line.
void AppendLine(std::string& out, std::string_view text, const TableFormat& format,
                const CorrectionTable& table, const Provenance& provenance,
                const Station* station) {
  const PlaceholderScope scope = station ? PlaceholderScope::kStation : PlaceholderScope::kWhole;
  while (!text.empty()) {
    const std::size_t open = text.find('{');
    const std::size_t close = open == std::string_view::npos ? open : text.find('}', open);
    const std::optional<Placeholder> placeholder =
        close == std::string_view::npos
            ? std::nullopt
            : PlaceholderNamed(text.substr(open + 1, close - open - 1), scope);
    if (!placeholder) {
      // The format's check refuses unknown ones; any left are written as they stand.
      const std::size_t upTo = open == std::string_view::npos ? text.size() : open + 1;
      out.append(text.substr(0, upTo));
      text.remove_prefix(upTo);
      continue;
    }
    out.append(text.substr(0, open));
    text.remove_prefix(close + 1);
    switch (*placeholder) {
      case Placeholder::kCount:
        AppendCount(out, table.size());
        break;
      case Placeholder::kStart:
        AppendPlace(out, table.z.front(), format);
        break;
      case Placeholder::kStep:
        AppendPlace(out, table.step(), format);
        break;
      case Placeholder::kEnd:
        AppendPlace(out, table.z.back(), format);
        break;
      case Placeholder::kUnit:
        out += UnitName(table.layout.unit);
        break;
      case Placeholder::kName:
        out += OneLine(format.name);
        break;
      case Placeholder::kRoll:
        out += OneLine(provenance.roll);
        break;
      // This case and the next two dereference station, so they depend on the station scope,
      // chosen above only when there is one.
      case Placeholder::kIndex:
        AppendCount(out, station->index + 1);
        break;
      case Placeholder::kZ:
        AppendPlace(out, station->z, format);
        break;
      case Placeholder::kCorrection:
        AppendDecimal(out, station->steps, table.layout.resolution, format.decimalPoint);
        break;
    }
  }
  out += format.lineEnd;
}

void AppendComments(std::string& out, const TableFormat& format, const CorrectionTable& table,
                    const Provenance& provenance) {
  const auto comment = [&](std::string_view label, const std::string& text) {
    // An unknown detail leaves out its whole line, label included.
    if (text.empty()) return;
    out += format.commentPrefix;
    out += label;
    out += OneLine(text);
    out += format.lineEnd;
  };
  comment("", "Brimtal correction table, " + OneLine(format.name));
  comment("roll: ", provenance.roll);
  comment("grind: ", provenance.grind);
  comment("ground: ", provenance.grindTime);
  comment("target: ", provenance.target);
  const SmoothingFilter& filter = provenance.filter;
  comment("smoothing: ",
          std::string(filter.method) +
              FormatClassic("; S = %.3f mm, sigma = %.3f mm, half passed at a "
                            "wavelength of %.3f mm",
                            filter.wheelWidth, filter.sigma, filter.halfPassWavelength));
  comment("gain: ", FormatClassic("%.3f, clamp %.4f mm on the radius", provenance.settings.gain,
                                  provenance.settings.clampMm));
  // A lift that rounds to nothing is written without a sign: "-0.0000" reads as a fault.
  const double lift = std::fabs(table.extraStock) < 0.00005 ? 0.0 : table.extraStock;
  comment("extra stock: ", FormatClassic("%.4f mm on the radius", lift));
  comment("stations: ",
          FormatClassic(
              "%zu, z %s in %s, correction in %s on the %s", table.size(),
              table.layout.origin == TableOrigin::kMiddle ? "from the middle" : "from the left end",
              format.zInInches ? "inches" : "mm",
              table.layout.unit == TableUnit::kInch ? "inches" : UnitName(table.layout.unit),
              table.layout.measure == TableMeasure::kDiameter ? "diameter" : "radius"));
  comment("made: ", provenance.date);
}

}  // namespace

std::string WriteCorrectionTable(const TableFormat& format, const CorrectionTable& table,
                                 const Provenance& provenance) {
  std::string out;
  // The loop below indexes z and steps together, and the start and end placeholders read the first
  // and last z.
  if (table.size() == 0 || table.steps.size() != table.size()) return out;
  if (!format.commentPrefix.empty()) AppendComments(out, format, table, provenance);
  for (const std::string& line : format.header) {
    AppendLine(out, line, format, table, provenance, nullptr);
  }
  // The size is tested before each station, so a runaway template stops soon after the limit; the
  // check at the end then discards everything.
  for (std::size_t i = 0; i < table.size() && out.size() <= kLargestWrittenTable; ++i) {
    const Station station{i, table.z[i], table.steps[i]};
    AppendLine(out, format.line, format, table, provenance, &station);
  }
  for (const std::string& line : format.footer) {
    AppendLine(out, line, format, table, provenance, nullptr);
  }
  if (out.size() > kLargestWrittenTable) return {};
  return out;
}

}  // namespace brimtal
