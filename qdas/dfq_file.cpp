/*
 * Turns a list of grinds into the lines of a Q-DAS transfer file. PartsOf first groups the grinds
 * by grinder and limits. DfqFile then walks the parts twice, once for their characteristics'
 * descriptions and limits and once for the values, and both walks work out the same characteristic
 * numbers from the part's index. LimitsOf, ValuesOf and the list of descriptions must keep one
 * order of the four characteristics, since only the position ties them together.
 */
#include "dfq_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "history/local_time.h"
#include "platform/classic_locale.h"
#include "texts/cp1250.h"
#include "texts/text_table.h"
#include "words/signed_zero.h"

namespace brimtal {
namespace {

class DfqWriter {
 public:
  DfqWriter(TextEncoding encoding, LengthUnits units) : encoding_(encoding), units_(units) {}

  // Index 0 stands for the whole file and writes no number: K0100 stands alone, while K1001 with
  // index 2 becomes "K1001/2". The value must come in as UTF-8, as it is encoded here.
  void Field(std::string_view key, int index, std::string_view utf8Value) {
    out_ += key;
    if (index > 0) out_ += FormatClassic("/%d", index);
    out_ += ' ';
    out_ += EncodeText(utf8Value, encoding_);
    out_ += "\r\n";
  }
  // A length, kept in mm, in the file's units.
  void Number(std::string_view key, int index, double value) {
    Field(key, index, LengthWithoutNegativeZero(value, Kept::kMillimetre, units_, {.decimals = 3}));
  }
  // A field that is left out where its value is unknown or empty.
  void Optional(std::string_view key, int index, std::optional<double> value) {
    if (value) Number(key, index, *value);
  }
  void Text(std::string_view key, int index, std::string_view utf8Value) {
    if (!utf8Value.empty()) Field(key, index, utf8Value);
  }
  // Moves the text out, so this is the last call on a writer.
  std::string Take() { return std::move(out_); }

 private:
  TextEncoding encoding_;
  LengthUnits units_;
  std::string out_;
};

// The table's texts are Windows-1250 and some are padded for the protocol's columns.
std::string Description(TextId id, Language language) {
  std::string_view text = TextTable(id, language);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // Field encodes from UTF-8, so the table's text must be brought to it first or its accented
  // letters would be converted wrongly.
  return Cp1250ToUtf8(text);
}

// A characteristic's nominal and limits, the same for every value of its part. The
// largest |deviation| has zero as its natural lower bound, not a limit.
struct CharacteristicLimits {
  std::optional<double> nominal, lower, upper;
  bool lowerIsNaturalBound = false;
  // Compares the limits exactly, and two unknown ones count as equal. The smallest difference in
  // tolerance therefore makes another part.
  bool operator==(const CharacteristicLimits&) const = default;
};

std::optional<double> Negated(std::optional<double> value) {
  if (!value) return std::nullopt;
  return -*value;
}

// Without a tolerance the largest deviation still has its lower bound of zero here; DfqFile drops
// it because the upper one is empty. The stock removed never has a nominal or limits.
std::array<CharacteristicLimits, kDfqCharacteristics> LimitsOf(const GrindRecord& r) {
  return {{{0.0, Negated(r.tolerance), r.tolerance, false},
           {0.0, Negated(r.tolerance), r.tolerance, false},
           {0.0, 0.0, r.tolerance, true},
           {std::nullopt, std::nullopt, std::nullopt, false}}};
}

std::array<std::optional<double>, kDfqCharacteristics> ValuesOf(const GrindRecord& r) {
  std::optional<double> crownError, largest, stock;
  if (r.achievedCrown) crownError = *r.achievedCrown - r.h;
  if (r.largestDeviation) largest = std::abs(r.largestDeviation->deviation);
  if (r.diameterBefore && r.diameterAfter) stock = *r.diameterBefore - *r.diameterAfter;
  return {crownError, r.taper, largest, stock};
}

// What the grinds of one part share, and which of them are its.
struct Part {
  std::string grinder;
  std::array<CharacteristicLimits, kDfqCharacteristics> limits;
  std::vector<const GrindRecord*> grinds;
};

// The parts point into the caller's vector, which must outlive them unchanged. The search goes
// through the parts in order, so they stay in the order of their first grind and each keeps its
// grinds as given.
std::vector<Part> PartsOf(const std::vector<GrindRecord>& grinds) {
  std::vector<Part> parts;
  for (const GrindRecord& r : grinds) {
    const auto limits = LimitsOf(r);
    auto part = std::find_if(parts.begin(), parts.end(), [&](const Part& p) {
      return p.grinder == r.grinder && p.limits == limits;
    });
    if (part == parts.end()) part = parts.insert(parts.end(), Part{r.grinder, limits, {}});
    part->grinds.push_back(&r);
  }
  return parts;
}

// At most kDfqLongestMachineNumber characters, never a multi-byte character cut.
std::string MachineNumber(const std::string& utf8) {
  std::size_t end = 0, characters = 0;
  while (end < utf8.size() && characters < kDfqLongestMachineNumber) {
    // Steps over the first byte and then its continuation bytes (10xxxxxx), so a letter of two
    // bytes counts as one character and is kept or dropped whole.
    ++end;
    while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) ++end;
    ++characters;
  }
  return utf8.substr(0, end);
}

}  // namespace

std::string DfqTime(std::int64_t secondsSinceEpoch) {
  const std::optional<std::tm> local = LocalCalendar(secondsSinceEpoch);
  // tm_year counts from 1900, and the format has room for four digits of year: 9999 still passes,
  // 10000 gives an empty text.
  if (!local || local->tm_year + 1900LL > 9999 || local->tm_year + 1900LL < 0) return {};
  return FormatClassic("%02d.%02d.%04d/%02d:%02d:%02d", local->tm_mday, local->tm_mon + 1,
                       local->tm_year + 1900, local->tm_hour, local->tm_min, local->tm_sec);
}

std::string DfqFileName(const GrindRecord& record) {
  return record.uuid + ".dfq";
}

std::string DfqFile(const std::vector<GrindRecord>& grinds, const DfqOptions& options) {
  DfqWriter out(options.encoding, options.units);
  // No grinds give an empty text, not a file that announces zero characteristics.
  if (grinds.empty()) return {};
  const std::vector<Part> parts = PartsOf(grinds);
  out.Field("K0100", 0, FormatClassic("%zu", parts.size() * kDfqCharacteristics));
  const TextId descriptions[kDfqCharacteristics] = {txCrownError, txColTaper, txRepLargestDeviation,
                                                    txColStockRemoved};
  for (std::size_t p = 0; p < parts.size(); ++p) {
    const Part& part = parts[p];
    // The characteristics are numbered on from part to part: the first part has 1 to 4, the second
    // starts at 1 * 4 + 1 = 5.
    const int first = static_cast<int>(p) * kDfqCharacteristics + 1;
    // A part's fields carry its own number; its characteristics follow it.
    const int number = static_cast<int>(p) + 1;
    out.Field("K1001", number, options.partNumber);
    out.Field("K1002", number, "Roll");
    out.Text("K1081", number, MachineNumber(part.grinder));
    out.Text("K1082", number, part.grinder);
    for (int c = 0; c < kDfqCharacteristics; ++c) {
      const int k = first + c;
      const CharacteristicLimits& limits = part.limits[static_cast<std::size_t>(c)];
      out.Field("K2001", k, FormatClassic("%d", k));
      out.Field("K2002", k, Description(descriptions[c], options.language));
      out.Field("K2004", k, "0");
      out.Field("K2022", k,
                FormatClassic("%d", ShownDecimals(3, Kept::kMillimetre, options.units)));
      out.Optional("K2101", k, limits.nominal);
      // Where there is no tolerance, no limit is invented, and no bound stands alone.
      if (limits.upper) {
        out.Optional("K2110", k, limits.lower);
        if (limits.lowerIsNaturalBound) out.Field("K2120", k, "3");
      }
      out.Optional("K2111", k, limits.upper);
      out.Field("K2142", k, UnitTable(unSmall, UnitColumn(options.units)));
    }
  }
  for (std::size_t p = 0; p < parts.size(); ++p) {
    const int first = static_cast<int>(p) * kDfqCharacteristics + 1;
    for (const GrindRecord* grind : parts[p].grinds) {
      const GrindRecord& r = *grind;
      const auto values = ValuesOf(r);
      const std::string time = DfqTime(r.time);
      // Each grind writes either a value or the missing mark for all four, so the nth entry of
      // every characteristic belongs to the same grind.
      for (int c = 0; c < kDfqCharacteristics; ++c) {
        const int k = first + c;
        if (values[static_cast<std::size_t>(c)]) {
          out.Number("K0001", k, *values[static_cast<std::size_t>(c)]);
        } else {
          // No value: the attribute says it is missing, as SPC software expects.
          out.Field("K0002", k, "255");
        }
        // Text leaves out a time the calendar cannot hold, and likewise the numbers that were not
        // recorded.
        out.Text("K0004", k, time);
        out.Text("K0008", k, r.operatorNumber.value_or(""));
        out.Text("K0010", k, r.grinderNumber.value_or(""));
        out.Text("K0014", k, r.rollId);
      }
    }
  }
  return out.Take();
}

}  // namespace brimtal
