// A grind as another program may have written it into the history: any texts and bytes,
// NaN, infinities and huge numbers, unknown verdict and side codes, any shape text,
// readings at odd places, repeated or out of order. Everything the program does with a
// loaded row without the window runs on it: no crash or sanitizer finding, output bounded
// by the points and the texts, every text valid in its encoding, the history's CSV reading
// back as its cells, and the sheet holding only readings the row has, at their points.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "history/grind_summary.h"
#include "session/grind_sheet.h"
#include "session/history_texts.h"
#include "texts/cp1250.h"
#include "valid_utf8.h"

namespace {

using namespace brimtal;

// Takes the input from its front, so that a seed is easy to write by hand; zeros once
// the bytes run out.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  std::uint8_t Byte() {
    if (bytes_.empty()) return 0;
    const auto b = static_cast<std::uint8_t>(bytes_.front());
    bytes_.remove_prefix(1);
    return b;
  }
  std::uint64_t Bits(int count) {
    std::uint64_t bits = 0;
    for (int i = 0; i < count; ++i) bits |= std::uint64_t{Byte()} << (8 * i);
    return bits;
  }
  // A length byte, then that many bytes.
  std::string Text() {
    const std::size_t n = std::min<std::size_t>(Byte(), bytes_.size());
    std::string text(bytes_.substr(0, n));
    bytes_.remove_prefix(n);
    return text;
  }
  // A tag byte, then a number of its kind: any bits, the special values, or the plain
  // numbers a shop's rolls have.
  double Number() {
    switch (Byte() % 8) {
      case 0: {
        const std::uint64_t bits = Bits(8);
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
      }
      case 1:
        return std::numeric_limits<double>::quiet_NaN();
      case 2:
        return Byte() % 2 ? std::numeric_limits<double>::infinity()
                          : -std::numeric_limits<double>::infinity();
      case 3:
        return Byte() % 2 ? 1e300 : -std::numeric_limits<double>::denorm_min();
      case 4:
        return Byte() / 40.0;  // a length in m: 0 to 6.375
      case 5:
        return static_cast<std::int16_t>(Bits(2)) / 1000.0;  // a depth in mm
      case 6:
        return static_cast<double>(Bits(2)) / 10.0;  // a spacing or a diameter in mm
      default:
        return static_cast<double>(Byte());
    }
  }
  std::optional<double> MaybeNumber() {
    if (Byte() % 2 == 0) return std::nullopt;
    return Number();
  }
  bool empty() const { return bytes_.empty(); }

 private:
  std::string_view bytes_;
};

// What the adapters make of a stored code: an unknown verdict is none, a side other than 0
// the right.
Verdict VerdictOf(std::uint8_t code) {
  return VerdictFromCode(static_cast<std::int8_t>(code)).value_or(Verdict::kNone);
}
Side SideOf(std::uint8_t code) {
  return code == 0 ? Side::kLeft : Side::kRight;
}

GrindRecord RecordFrom(Reader& in) {
  GrindRecord r;
  r.uuid = in.Text();
  r.time = static_cast<std::int64_t>(in.Bits(8));
  r.rollId = in.Text();
  r.grinder = in.Text();
  r.operatorName = in.Text();
  r.language = static_cast<std::uint32_t>(in.Bits(4));
  for (double* value : {&r.L, &r.S, &r.h, &r.M, &r.D, &r.VK, &r.RK}) *value = in.Number();
  r.tolerance = in.MaybeNumber();
  r.diameterBefore = in.MaybeNumber();
  r.diameterAfter = in.MaybeNumber();
  static constexpr const char* kShapes[] = {"circle", "cosine", "polynomial", "table"};
  const std::uint8_t shape = in.Byte();
  r.shape = shape < 4 * 60 ? kShapes[shape % 4] : in.Text();
  r.shapeParameters = in.Text();
  const std::size_t readings = in.Byte();
  for (std::size_t i = 0; i < readings && !in.empty(); ++i) {
    const std::uint8_t place = in.Byte();
    // Most at a point of the table, as this program stores them; some anywhere.
    const double x = place < 200 ? place * r.M : in.Number();
    r.readings.push_back({x, SideOf(in.Byte()), in.Number()});
  }
  if (in.Byte() % 2)
    r.largestDeviation = GrindDeviation{in.Number(), in.Number(), SideOf(in.Byte())};
  r.achievedCrown = in.MaybeNumber();
  r.taper = in.MaybeNumber();
  r.largestResidual = in.MaybeNumber();
  r.verdict = VerdictOf(in.Byte());
  r.protocolPath = in.Text();
  r.protocolBytes = in.Text();
  return r;
}

// An RFC 4180 reader: quoted fields may hold the separator, quotes and line ends. Runs of
// plain characters are appended whole, so that the strings' traced code is not run per byte.
FUZZ_CHECKER std::vector<std::vector<std::string>> ReadCsv(std::string_view csv, char separator) {
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> record;
  std::size_t i = 0;
  while (i < csv.size()) {
    std::string field;
    if (csv[i] == '"') {
      for (++i;;) {
        const std::size_t quote = csv.find('"', i);
        FUZZ_CHECK(quote != std::string_view::npos);  // every quoted field is closed
        field.append(csv.substr(i, quote - i));
        i = quote + 1;
        if (i >= csv.size() || csv[i] != '"') break;
        field += '"';
        ++i;
      }
    }
    std::size_t end = i;
    while (end < csv.size() && csv[end] != separator &&
           !(csv[end] == '\r' && end + 1 < csv.size() && csv[end + 1] == '\n')) {
      ++end;
    }
    field.append(csv.substr(i, end - i));
    record.push_back(std::move(field));
    if (end < csv.size() && csv[end] == '\r') {
      records.push_back(std::move(record));
      record.clear();
      i = end + 2;
    } else {
      i = end + 1;
    }
  }
  FUZZ_CHECK(record.empty());  // the last line ends too
  return records;
}

// The longest "%.3lf" of a double, with its sign.
constexpr std::size_t kLongestNumber = 320;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  Reader in(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::uint8_t first = in.Byte();
  const Language language = kLanguages[first % kLanguageCount];
  // The clipboard's rows are the CSV's code with another separator: checked on a quarter of
  // the inputs, as the numbers' printing is most of an input's time.
  const bool clipboardToo = first >= 0xC0;
  const GrindRecord record = RecordFrom(in);

  // The history's lists and their CSV.
  const GrindSummary summary = SummaryOf(record);
  FUZZ_CHECK(summary.rollId == record.rollId && summary.time == record.time);
  const std::array<std::string, kHistoryColumns> row = HistoryRow(summary, language);
  FUZZ_CHECK(row[0].size() <= record.rollId.size() && row[2].size() <= record.grinder.size() &&
             row[3].size() <= record.operatorName.size());
  FUZZ_CHECK(row[1].size() <= 40);
  for (std::size_t i = 4; i < 9; ++i) FUZZ_CHECK(row[i].size() <= kLongestNumber);
  FUZZ_CHECK(!row[9].empty());
  for (const std::string& cell : row) FUZZ_CHECK(ValidUtf8(Cp1250ToUtf8(cell)));

  const std::string csv = FormatHistoryCsv({summary, summary}, language);
  FUZZ_CHECK(ValidUtf8(csv));
  FUZZ_CHECK(csv.compare(0, 3, "\xEF\xBB\xBF") == 0);
  const char separator = SpreadsheetFormatFor(language).separator;
  const auto records = ReadCsv(std::string_view(csv).substr(3), separator);
  FUZZ_CHECK(records.size() == 3);
  for (std::size_t r = 1; r < 3; ++r) {
    FUZZ_CHECK(records[r].size() == kHistoryColumns);
    for (std::size_t i = 0; i < kHistoryColumns; ++i) {
      std::string cell = Cp1250ToUtf8(row[i]);
      if (i >= 4 && i <= 8) {
        std::replace(cell.begin(), cell.end(), '.', SpreadsheetFormatFor(language).decimalMark);
      }
      FUZZ_CHECK(records[r][i] == cell);
    }
  }

  // The grind as a measuring sheet, its CSV and its rows for the clipboard.
  const MeasuringSheet sheet = SheetOfGrind(record, language);
  FUZZ_CHECK(sheet.rows.size() <= kMaxMeasuringPoints);
  std::size_t shown = 0;
  for (const SheetRow& r : sheet.rows) {
    FUZZ_CHECK(r.distanceText.size() <= kLongestNumber);
    FUZZ_CHECK(r.targetText.size() <= 2 * kLongestNumber + 3);
    for (std::size_t side = 0; side < 2; ++side) {
      FUZZ_CHECK(r.readingText[side].size() <= kLongestNumber);
      FUZZ_CHECK(r.deviationText[side].size() <= kLongestNumber + 1);
      if (!r.reading[side]) continue;
      ++shown;
      // A reading the row holds, on this side, at this point.
      const Side s = side == 0 ? Side::kLeft : Side::kRight;
      const bool fromTheRow =
          std::any_of(record.readings.begin(), record.readings.end(), [&](const GrindReading& g) {
            return g.side == s && std::abs(g.x - r.x) <= 1e-6 &&
                   std::memcmp(&g.value, &*r.reading[side], sizeof g.value) == 0;
          });
      FUZZ_CHECK(fromTheRow);
    }
  }
  FUZZ_CHECK(shown <= record.readings.size());
  FUZZ_CHECK(sheet.verdict.verdictLine.size() <= 200 + 2 * kLongestNumber);
  FUZZ_CHECK(sheet.verdict.fitLine.size() <= 200 + 3 * kLongestNumber);
  // The next pass's lines hold a figure and two numbers in their words.
  for (const std::string& line : sheet.summary) FUZZ_CHECK(line.size() <= 120 + 3 * kLongestNumber);
  FUZZ_CHECK(sheet.plot.readings.size() == shown);
  FUZZ_CHECK(sheet.plot.points.size() == 2 * sheet.rows.size());
  FUZZ_CHECK(sheet.plot.target.size() <= 10000 && sheet.plot.fit.size() <= 10000);

  const std::string sheetCsv = FormatCsv(sheet);
  FUZZ_CHECK(ValidUtf8(sheetCsv));
  const auto lines =
      ReadCsv(std::string_view(sheetCsv).substr(3), SpreadsheetFormatFor(language).separator);
  // The table, then with a fit a blank line and the next pass: a label, a figure, words.
  const std::size_t table = sheet.rows.size() + 1;
  const std::size_t below = sheet.nextPass.empty() ? 0 : 1 + sheet.nextPass.size();
  FUZZ_CHECK(lines.size() == table + below);
  for (std::size_t i = 0; i < table && i < lines.size(); ++i) {
    FUZZ_CHECK(lines[i].size() == lines[0].size());
  }
  for (std::size_t i = table + 1; i < lines.size(); ++i) FUZZ_CHECK(lines[i].size() == 3);
  if (clipboardToo) FUZZ_CHECK(ValidUtf8(FormatTabSeparated(sheet, {})));
  return 0;
}
