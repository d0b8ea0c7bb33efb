#include "capability_sql.h"

#include <memory>

namespace brimtal {

SqlValues NumberedParameters() {
  auto count = std::make_shared<int>(0);
  const auto next = [count] {
    // Appended, not added: GCC 12 at -O3 warns falsely (-Wrestrict) about char + string.
    std::string parameter(1, '?');
    parameter += std::to_string(++*count);
    return parameter;
  };
  return {[next](std::int64_t) { return next(); }, [next](const std::string&) { return next(); }};
}

std::string CapabilitySql(const CapabilityQuery& query, const SqlValues& values,
                          LeftOutColumns leftOutColumns) {
  std::string where = " FROM grind WHERE recorded_at >= " + values.integer(query.from);
  where += " AND recorded_at <= " + values.integer(query.to);
  if (!query.grinder.empty()) where += " AND grinder = " + values.text(query.grinder);
  if (!query.shape.empty()) where += " AND shape = " + values.text(query.shape);
  const std::string numbers = "SELECT tolerance, achieved_crown - crown_rise_h, taper, ";
  const std::string order = " ORDER BY recorded_at, uuid";
  if (leftOutColumns == LeftOutColumns::kPlain) {
    return numbers + "recorded_at, roll_id" + where + order;
  }
  // Counts(): a positive, finite tolerance and a fit. The time and roll, which only a grind
  // left out needs, are read for those alone: a million of them cost more than the scan.
  // Named, since PostgreSQL would name a CASE after its ELSE, and sort on it.
  const std::string counts =
      "COALESCE(tolerance > 0 AND tolerance <= 1.7976931348623157e308, FALSE) AND "
      "achieved_crown IS NOT NULL AND taper IS NOT NULL";
  const std::string leftOut = "CASE WHEN " + counts + " THEN NULL ELSE ";
  return numbers + leftOut + "recorded_at END AS left_out_at, " + leftOut +
         "roll_id END AS left_out_roll" + where + order;
}

}  // namespace brimtal
