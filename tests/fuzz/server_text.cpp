// Any bytes as the text of the shop's server's answers. A number the server writes reads
// back as the very value it wrote; any other text is refused, never read as 0 or as the
// digits it starts with (strtod and strtoll in the C locale are the reference). A row of
// the history's lists, a roll or a reading holds only numbers its columns say, or is
// refused for a column that says none, with a reason in plain ASCII.
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "history_server/pg_text.h"

namespace {

using namespace brimtal;

FUZZ_CHECKER bool Digit(char c) {
  return c >= '0' && c <= '9';
}

// -?(D+(.D*)?|.D+)([eE][+-]?D+)? : what the server writes for a float8 or a numeric.
FUZZ_CHECKER bool DecimalSyntax(std::string_view t) {
  std::size_t i = 0, digits = 0;
  if (i < t.size() && t[i] == '-') ++i;
  while (i < t.size() && Digit(t[i])) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && Digit(t[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t exponent = 0;
    while (i < t.size() && Digit(t[i])) ++i, ++exponent;
    if (exponent == 0) return false;
  }
  return i == t.size();
}

FUZZ_CHECKER bool SameDouble(std::optional<double> a, std::optional<double> b) {
  if (a.has_value() != b.has_value()) return false;
  if (!a) return true;
  if (std::isnan(*a) || std::isnan(*b)) return std::isnan(*a) && std::isnan(*b);
  return std::memcmp(&*a, &*b, sizeof(double)) == 0;
}

FUZZ_CHECKER std::optional<double> ReferenceDouble(std::string_view t) {
  if (t == "NaN") return std::numeric_limits<double>::quiet_NaN();
  if (t == "Infinity") return std::numeric_limits<double>::infinity();
  if (t == "-Infinity") return -std::numeric_limits<double>::infinity();
  if (!DecimalSyntax(t)) return std::nullopt;
  const std::string text(t);
  const double value = std::strtod(text.c_str(), nullptr);
  // Beyond a double, or a number that is not 0 read as 0: not the value the text says.
  if (std::isinf(value)) return std::nullopt;
  const bool zero = text.find_first_of("123456789") == std::string::npos ||
                    text.find_first_of("123456789") > text.find_first_of("eE");
  if (value == 0 && !zero) return std::nullopt;
  return value;
}

FUZZ_CHECKER std::optional<std::int64_t> ReferenceInteger(std::string_view t) {
  std::size_t i = t.substr(0, 1) == "-" ? 1 : 0;
  if (i == t.size()) return std::nullopt;
  for (; i < t.size(); ++i) {
    if (!Digit(t[i])) return std::nullopt;
  }
  const std::string text(t);
  errno = 0;
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  if (errno == ERANGE) return std::nullopt;
  return value;
}

// The server's own spelling of a double: shortest round trip, its words for the others.
FUZZ_CHECKER std::string ServerSpelling(double d) {
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
  char buffer[32];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, d).ptr);
}

FUZZ_CHECKER bool PlainAscii(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

// A row's number column as the reference reads it: its value, none for NULL, or refused.
struct Read {
  bool refused = false;
  std::optional<double> value;
};

FUZZ_CHECKER Read ReferenceColumn(const PgTextRow& row, std::size_t c, bool whole, bool notNull) {
  if (!row[c]) return {notNull, std::nullopt};
  if (whole) {
    const std::optional<std::int64_t> n = ReferenceInteger(*row[c]);
    return {!n, n ? std::optional<double>(static_cast<double>(*n)) : std::nullopt};
  }
  const std::optional<double> d = ReferenceDouble(*row[c]);
  return {!d, d};
}

// The columns split at tabs, "\N" for NULL, as the server's text COPY writes them.
PgTextRow RowOf(std::string_view bytes) {
  PgTextRow row;
  for (;;) {
    const std::size_t tab = bytes.find('\t');
    const std::string_view cell = bytes.substr(0, tab);
    row.push_back(cell == "\\N" ? std::nullopt : std::optional<std::string>(cell));
    if (tab == std::string_view::npos) break;
    bytes.remove_prefix(tab + 1);
  }
  return row;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  // The whole input as one column's text.
  FUZZ_CHECK(SameDouble(PgDouble(bytes), ReferenceDouble(bytes)));
  FUZZ_CHECK(PgInteger(bytes) == ReferenceInteger(bytes));

  // Its first 8 bytes as a value the server wrote.
  if (size >= 8) {
    double d = 0;
    std::int64_t n = 0;
    std::memcpy(&d, data, 8);
    std::memcpy(&n, data, 8);
    FUZZ_CHECK(SameDouble(PgDouble(ServerSpelling(d)), d));
    FUZZ_CHECK(PgInteger(std::to_string(n)) == n);
  }

  // Its lines as rows of each kind.
  std::string_view rest = bytes;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const PgTextRow row = RowOf(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);

    std::string problem;
    const std::optional<GrindSummary> summary = PgSummary(row, problem);
    if (row.size() == 11) {
      // recorded_at, the diameters, h, the crown, the taper, the verdict.
      const Read time = ReferenceColumn(row, 1, true, true),
                 before = ReferenceColumn(row, 5, false, false),
                 after = ReferenceColumn(row, 6, false, false),
                 h = ReferenceColumn(row, 7, false, true),
                 crown = ReferenceColumn(row, 8, false, false),
                 taper = ReferenceColumn(row, 9, false, false),
                 verdict = ReferenceColumn(row, 10, true, true);
      const bool refused = time.refused || before.refused || after.refused || h.refused ||
                           crown.refused || taper.refused || verdict.refused;
      FUZZ_CHECK(summary.has_value() == !refused);
      if (summary) {
        FUZZ_CHECK(summary->time == PgInteger(*row[1]));
        FUZZ_CHECK(SameDouble(summary->diameterAfter, after.value));
        FUZZ_CHECK(SameDouble(summary->stockRemoved, StockRemoved(before.value, after.value)));
        FUZZ_CHECK(SameDouble(summary->h, h.value));
        FUZZ_CHECK(SameDouble(summary->achievedCrown, crown.value));
        FUZZ_CHECK(SameDouble(summary->taper, taper.value));
        FUZZ_CHECK(summary->verdict ==
                   VerdictFromCode(*PgInteger(*row[10])).value_or(Verdict::kNone));
        FUZZ_CHECK(summary->uuid == row[0].value_or(""));
        FUZZ_CHECK(summary->operatorName == row[4].value_or(""));
      }
    } else {
      FUZZ_CHECK(!summary);
    }
    FUZZ_CHECK(summary.has_value() == problem.empty());
    if (!summary) FUZZ_CHECK(PlainAscii(problem));

    const std::optional<RollInfo> roll = PgRoll(row, problem);
    if (row.size() == 3) {
      const Read scrap = ReferenceColumn(row, 1, false, false),
                 grinds = ReferenceColumn(row, 2, true, true);
      const bool negative = grinds.value && *grinds.value < 0;
      FUZZ_CHECK(roll.has_value() == !(scrap.refused || grinds.refused || negative));
      if (roll) {
        FUZZ_CHECK(roll->rollId == row[0].value_or(""));
        FUZZ_CHECK(SameDouble(roll->scrapDiameter, scrap.value));
        FUZZ_CHECK(static_cast<std::int64_t>(roll->grinds) == PgInteger(*row[2]));
      }
    } else {
      FUZZ_CHECK(!roll);
    }
    if (!roll) FUZZ_CHECK(PlainAscii(problem));

    const std::optional<GrindReading> reading = PgReading(row, problem);
    if (row.size() == 3) {
      const Read x = ReferenceColumn(row, 0, false, true),
                 side = ReferenceColumn(row, 1, true, true),
                 value = ReferenceColumn(row, 2, false, true);
      FUZZ_CHECK(reading.has_value() == !(x.refused || side.refused || value.refused));
      if (reading) {
        FUZZ_CHECK(SameDouble(reading->x, x.value));
        FUZZ_CHECK(reading->side == SideFromCode(*PgInteger(*row[1])));
        FUZZ_CHECK(SameDouble(reading->value, value.value));
      }
    } else {
      FUZZ_CHECK(!reading);
    }
    if (!reading) FUZZ_CHECK(PlainAscii(problem));

    for (const std::optional<std::string>& cell : row) {
      for (ColumnKind kind : {ColumnKind::kInteger, ColumnKind::kReal, ColumnKind::kText}) {
        const std::optional<ColumnValue> column = PgColumn(cell, kind, "column", problem);
        if (!cell) {
          FUZZ_CHECK(column && column->null);
          continue;
        }
        if (kind == ColumnKind::kText) {
          FUZZ_CHECK(column && !column->null && column->text == *cell);
        } else if (kind == ColumnKind::kInteger) {
          FUZZ_CHECK(column.has_value() == ReferenceInteger(*cell).has_value());
          if (column) FUZZ_CHECK(column->integer == *ReferenceInteger(*cell));
        } else {
          FUZZ_CHECK(SameDouble(column ? std::optional<double>(column->real) : std::nullopt,
                                ReferenceDouble(*cell)));
        }
        if (!column) FUZZ_CHECK(PlainAscii(problem));
      }
    }
  }
  return 0;
}
