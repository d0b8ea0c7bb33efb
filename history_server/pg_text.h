#pragma once
// What PostgreSQL's answers say in text, read without libpq: numbers as the server writes
// them, and the history's rows made of them. A text that is not wholly a number of its
// kind is refused, never read as 0 or as the digits it starts with: a column another
// program changed must not show as a measurement.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "history/grind_columns.h"
#include "history/grind_summary.h"

namespace brimtal {

// "1.5", "-0", "1e+300", "5e-324", "NaN", "Infinity", "-Infinity": the double it names;
// nothing for any other text, or one beyond a double's range.
std::optional<double> PgDouble(std::string_view text);
// "-9223372036854775808" to "9223372036854775807", digits only.
std::optional<std::int64_t> PgInteger(std::string_view text);

// A row of an answer in text: each column's text, nothing for NULL.
using PgTextRow = std::vector<std::optional<std::string>>;

// The columns of the history's lists, in the order PgSummary reads them.
inline constexpr std::string_view kPgSummaryColumns =
    "uuid, recorded_at, roll_id, grinder, operator_name, diameter_before, diameter_after, "
    "crown_rise_h, achieved_crown, taper, verdict";

// Each reads one row, or leaves in problem why it cannot ("crown_rise_h is no number"). A
// NULL text reads as ""; a NULL number is none where the column may be empty, and refused
// where the schema says it never is.
std::optional<GrindSummary> PgSummary(const PgTextRow& row, std::string& problem);
// roll_id, scrap_diameter, the count of its grinds.
std::optional<RollInfo> PgRoll(const PgTextRow& row, std::string& problem);
// x, side, value.
std::optional<GrindReading> PgReading(const PgTextRow& row, std::string& problem);
// One column of a whole grind, of any kind but kBytes (whose escapes libpq reads).
std::optional<ColumnValue> PgColumn(const std::optional<std::string>& text, ColumnKind kind,
                                    std::string_view name, std::string& problem);

}  // namespace brimtal
