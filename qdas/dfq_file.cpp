#include "dfq_file.h"

#include <array>
#include <cmath>
#include <string_view>

#include "history/local_time.h"
#include "platform/classic_locale.h"
#include "report/signed_zero.h"
#include "texts/cp1250.h"
#include "texts/text_table.h"

namespace brimtal {
namespace {

class DfqWriter {
 public:
  explicit DfqWriter(TextEncoding encoding) : encoding_(encoding) {}

  void Field(std::string_view key, int index, std::string_view utf8Value) {
    out_ += key;
    if (index > 0) out_ += FormatClassic("/%d", index);
    out_ += ' ';
    out_ += EncodeText(utf8Value, encoding_);
    out_ += "\r\n";
  }
  void Number(std::string_view key, int index, double value) {
    Field(key, index, FormatWithoutNegativeZero("%.3f", value));
  }
  // A field that is left out where its value is unknown or empty.
  void Optional(std::string_view key, int index, std::optional<double> value) {
    if (value) Number(key, index, *value);
  }
  void Text(std::string_view key, int index, std::string_view utf8Value) {
    if (!utf8Value.empty()) Field(key, index, utf8Value);
  }
  std::string Take() { return std::move(out_); }

 private:
  TextEncoding encoding_;
  std::string out_;
};

// The table's texts are Windows-1250 and some are padded for the protocol's columns.
std::string Description(TextId id, std::uint32_t language) {
  std::string_view text = TextTable(id, language);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return Cp1250ToUtf8(text);
}

struct CharacteristicLimits {
  double nominal;
  std::optional<double> lower, upper;
};

std::optional<double> Minus(std::optional<double> a, std::optional<double> b) {
  if (!a || !b) return std::nullopt;
  return *a - *b;
}
std::optional<double> Plus(std::optional<double> a, std::optional<double> b) {
  if (!a || !b) return std::nullopt;
  return *a + *b;
}

std::array<CharacteristicLimits, kDfqCharacteristics> LimitsOf(const DfqGrind& grind) {
  const GrindRecord& r = grind.record;
  return {{{r.h, Minus(r.h, r.tolerance), Plus(r.h, r.tolerance)},
           {0.0, Minus(0.0, r.tolerance), r.tolerance},
           // The largest deviation is one-sided: only its size counts.
           {0.0, std::nullopt, r.tolerance},
           {r.diameterBefore.value_or(0.0), grind.scrapDiameter, std::nullopt}}};
}

std::array<std::optional<double>, kDfqCharacteristics> ValuesOf(const GrindRecord& r) {
  std::optional<double> largest;
  if (r.largestDeviation) largest = std::abs(r.largestDeviation->deviation);
  return {r.achievedCrown, r.taper, largest, r.diameterAfter};
}

}  // namespace

std::string DfqTime(std::int64_t secondsSinceEpoch) {
  const std::optional<std::tm> local = LocalCalendar(secondsSinceEpoch);
  if (!local || local->tm_year + 1900LL > 9999 || local->tm_year + 1900LL < 0) return {};
  return FormatClassic("%02d.%02d.%04d/%02d:%02d:%02d", local->tm_mday, local->tm_mon + 1,
                       local->tm_year + 1900, local->tm_hour, local->tm_min, local->tm_sec);
}

std::string DfqFileName(const GrindRecord& record) {
  return record.uuid + ".dfq";
}

std::string DfqFile(const std::vector<DfqGrind>& grinds, const DfqOptions& options) {
  DfqWriter out(options.encoding);
  if (grinds.empty()) return {};
  const GrindRecord& first = grinds.front().record;
  out.Field("K0100", 0, FormatClassic("%d", kDfqCharacteristics));
  // A file of several rolls names each roll with its values only.
  bool oneRoll = true;
  for (const DfqGrind& g : grinds) oneRoll = oneRoll && g.record.rollId == first.rollId;
  if (oneRoll) out.Text("K1001", 1, first.rollId);
  out.Field("K1002", 1, "Roll");
  // The part's machine only where every grind was made on the same one.
  bool oneGrinder = true;
  for (const DfqGrind& g : grinds) {
    oneGrinder = oneGrinder && g.record.grinderNumber == first.grinderNumber;
  }
  if (oneGrinder) out.Text("K1081", 1, first.grinderNumber.value_or(""));
  out.Text("K1082", 1, first.grinder);

  const TextId descriptions[kDfqCharacteristics] = {txColCrown, txColTaper, txRepLargestDeviation,
                                                    txColDiameterAfter};
  const auto limits = LimitsOf(grinds.front());
  for (int c = 0; c < kDfqCharacteristics; ++c) {
    const int k = c + 1;
    out.Field("K2001", k, FormatClassic("%d", k));
    out.Field("K2002", k, Description(descriptions[c], options.language));
    out.Field("K2004", k, "0");
    out.Field("K2022", k, "3");
    out.Number("K2101", k, limits[c].nominal);
    out.Optional("K2110", k, limits[c].lower);
    out.Optional("K2111", k, limits[c].upper);
    out.Field("K2142", k, "mm");
  }
  for (const DfqGrind& grind : grinds) {
    const GrindRecord& r = grind.record;
    const auto values = ValuesOf(r);
    const std::string time = DfqTime(r.time);
    for (int c = 0; c < kDfqCharacteristics; ++c) {
      const int k = c + 1;
      if (values[c]) {
        out.Number("K0001", k, *values[c]);
      } else {
        // No value: the attribute says it is missing, as SPC software expects.
        out.Field("K0002", k, "255");
      }
      out.Text("K0004", k, time);
      out.Text("K0008", k, r.operatorNumber.value_or(""));
      out.Text("K0010", k, r.grinderNumber.value_or(""));
      out.Text("K0014", k, r.rollId);
    }
  }
  return out.Take();
}

}  // namespace brimtal
