/*
 * Turns rows of text, as the server spells its values, into the program's structs. PgSummary,
 * PgRoll and PgReading each put a RowReader over the row and read its columns by position. The
 * first problem lands in the caller's string, and from then on the reader hands out empty or zero
 * values without touching the row, so one ok() check at the end decides between the struct and
 * nullopt. PgColumn converts a single value whose kind is known only at run time, through the same
 * PgDouble and PgInteger.
 */
#include "pg_text.h"

#include <charconv>
#include <iterator>
#include <limits>
#include <system_error>

namespace brimtal {
namespace {

// In the order of the indexes PgSummary reads; the length is also the column count a row must
// have.
constexpr const char* kSummaryNames[] = {"uuid",           "recorded_at",   "roll_id",
                                         "grinder",        "operator_name", "diameter_before",
                                         "diameter_after", "crown_rise_h",  "achieved_crown",
                                         "taper",          "verdict"};

// The server's spellings of the special values; from_chars knows only C's.
std::optional<double> Special(std::string_view text) {
  if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
  if (text == "Infinity") return std::numeric_limits<double>::infinity();
  if (text == "-Infinity") return -std::numeric_limits<double>::infinity();
  return std::nullopt;
}

// Reads the row's columns one by one, keeping the first problem.
class RowReader {
 public:
  // An empty problem is what ok() means, so the caller clears the string first. Row and string are
  // held by reference and must outlive the reader.
  RowReader(const PgTextRow& row, std::size_t columns, const char* const* names,
            std::string& problem)
      : row_(row), names_(names), problem_(problem) {
    // A problem set here keeps the methods below from indexing a row that is too short.
    if (row.size() != columns) {
      problem_ =
          std::to_string(columns) + " columns expected, " + std::to_string(row.size()) + " came";
    }
  }
  bool ok() const { return problem_.empty(); }

  // NULL reads as an empty string and is no problem.
  std::string Text(std::size_t column) {
    return ok() && row_[column] ? *row_[column] : std::string();
  }
  // nullopt stands for NULL as well as for a failure; only ok() tells them apart.
  std::optional<double> OptionalDouble(std::size_t column) {
    if (!ok() || !row_[column]) return std::nullopt;
    const std::optional<double> value = PgDouble(*row_[column]);
    if (!value) Refuse(column, "is no number");
    return value;
  }
  double Double(std::size_t column) {
    // Once refused, OptionalDouble returns nullopt, so the result is 0.0.
    if (ok() && !row_[column]) Refuse(column, "is NULL");
    return OptionalDouble(column).value_or(0.0);
  }
  std::int64_t Integer(std::size_t column) {
    if (!ok()) return 0;
    if (!row_[column]) {
      Refuse(column, "is NULL");
      return 0;
    }
    const std::optional<std::int64_t> value = PgInteger(*row_[column]);
    if (!value) Refuse(column, "is no whole number");
    return value.value_or(0);
  }
  void Refuse(std::size_t column, const char* why) {
    if (ok()) problem_ = std::string(names_[column]) + " " + why;
  }

 private:
  const PgTextRow& row_;
  const char* const* names_;
  std::string& problem_;
};

}  // namespace

std::optional<double> PgDouble(std::string_view text) {
  if (const std::optional<double> special = Special(text)) return special;
  // from_chars also takes "inf" and "nan(...)", which the server never writes: a text of
  // one is no number here either.
  if (text.empty() ||
      (text.front() != '-' && text.front() != '.' && (text.front() < '0' || text.front() > '9'))) {
    return std::nullopt;
  }
  // "-inf" gets past the first check by its minus sign, so the character after it is checked too.
  if (text.front() == '-' &&
      (text.size() == 1 || (text[1] != '.' && (text[1] < '0' || text[1] > '9')))) {
    return std::nullopt;
  }
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up: "12.5x" stops at the x and is refused, as is "1e999", which is
  // out of range.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<std::int64_t> PgInteger(std::string_view text) {
  std::int64_t value = 0;
  // from_chars skips no spaces and takes no plus sign, so " 5" and "+5" are refused.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<GrindSummary> PgSummary(const PgTextRow& row, std::string& problem) {
  problem.clear();
  RowReader read(row, std::size(kSummaryNames), kSummaryNames, problem);
  GrindSummary s;
  s.uuid = read.Text(0);
  s.time = read.Integer(1);
  s.rollId = read.Text(2);
  s.grinder = read.Text(3);
  s.operatorName = read.Text(4);
  const std::optional<double> before = read.OptionalDouble(5);
  s.diameterAfter = read.OptionalDouble(6);
  // The diameter before goes only into this call; the summary does not keep it.
  s.stockRemoved = StockRemoved(before, s.diameterAfter);
  s.h = read.Double(7);
  s.achievedCrown = read.OptionalDouble(8);
  s.taper = read.OptionalDouble(9);
  // A number that is no known verdict becomes kNone, while a NULL or a non-number refuses the
  // whole row.
  s.verdict = VerdictFromCode(read.Integer(10)).value_or(Verdict::kNone);
  if (!read.ok()) return std::nullopt;
  return s;
}

std::optional<RollInfo> PgRoll(const PgTextRow& row, std::string& problem) {
  problem.clear();
  static constexpr const char* kNames[] = {"roll_id", "scrap_diameter", "count"};
  RowReader read(row, std::size(kNames), kNames, problem);
  RollInfo roll;
  roll.rollId = read.Text(0);
  roll.scrapDiameter = read.OptionalDouble(1);
  const std::int64_t grinds = read.Integer(2);
  // Checked before the cast below, which would turn -1 into a huge count.
  if (grinds < 0) read.Refuse(2, "is below 0");
  if (!read.ok()) return std::nullopt;
  roll.grinds = static_cast<std::size_t>(grinds);
  return roll;
}

std::optional<GrindReading> PgReading(const PgTextRow& row, std::string& problem) {
  problem.clear();
  static constexpr const char* kNames[] = {"x", "side", "value"};
  RowReader read(row, std::size(kNames), kNames, problem);
  GrindReading reading;
  reading.x = read.Double(0);
  reading.side = SideFromCode(read.Integer(1));
  reading.value = read.Double(2);
  if (!read.ok()) return std::nullopt;
  return reading;
}

std::optional<ColumnValue> PgColumn(const std::optional<std::string>& text, ColumnKind kind,
                                    std::string_view name, std::string& problem) {
  problem.clear();
  ColumnValue v;
  v.null = !text;
  // NULL is a valid answer for every kind, bytes included; nullopt is kept for text that does not
  // convert.
  if (v.null) return v;
  switch (kind) {
    case ColumnKind::kInteger:
      if (const std::optional<std::int64_t> integer = PgInteger(*text)) {
        v.integer = *integer;
        return v;
      }
      problem = std::string(name) + " is no whole number";
      return std::nullopt;
    case ColumnKind::kReal:
      if (const std::optional<double> real = PgDouble(*text)) {
        v.real = *real;
        return v;
      }
      problem = std::string(name) + " is no number";
      return std::nullopt;
    case ColumnKind::kText:
      v.text = *text;
      return v;
    case ColumnKind::kBytes:
      break;
  }
  // Only a bytes column that is not NULL gets here.
  problem = std::string(name) + " is bytes, not text";
  return std::nullopt;
}

}  // namespace brimtal
