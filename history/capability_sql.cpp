#include "capability_sql.h"

#include <memory>

namespace brimtal {

SqlValues NumberedParameters(char sign) {
  auto count = std::make_shared<int>(0);
  const auto next = [count, sign] {
    // Appended, not added: GCC 12 at -O3 warns falsely (-Wrestrict) about char + string.
    std::string parameter(1, sign);
    parameter += std::to_string(++*count);
    return parameter;
  };
  return {[next](std::int64_t) { return next(); }, [next](const std::string&) { return next(); }};
}

std::string CapabilitySql(const CapabilityQuery& query, const SqlValues& values) {
  std::string where = " FROM grind WHERE recorded_at >= " + values.integer(query.from);
  where += " AND recorded_at <= " + values.integer(query.to);
  if (!query.grinder.empty()) where += " AND grinder = " + values.text(query.grinder);
  if (!query.shape.empty()) where += " AND shape = " + values.text(query.shape);
  // Counts(): a positive, finite tolerance and a fit. Never NULL, so that its NOT holds
  // exactly the grinds left out.
  const std::string counts =
      "COALESCE(tolerance > 0 AND tolerance <= 1.7976931348623157e308, FALSE) AND "
      "achieved_crown IS NOT NULL AND taper IS NOT NULL";
  // The named outputs: PostgreSQL would name a CASE after its ELSE, and ORDER BY would then
  // sort on it rather than on the grind's time.
  return "SELECT counts, tolerance, crown_error, taper, "
         "CASE WHEN counts THEN NULL ELSE recorded_at END AS left_out_at, "
         "CASE WHEN counts THEN NULL ELSE roll_id END AS left_out_roll "
         "FROM (SELECT " +
         counts +
         " AS counts, tolerance, achieved_crown - crown_rise_h AS crown_error, taper, "
         "recorded_at, roll_id, uuid" +
         where + ") AS period ORDER BY recorded_at, uuid";
}

}  // namespace brimtal
