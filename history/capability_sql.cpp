#include "capability_sql.h"

namespace brimtal {

CapabilityStatements CapabilitySql(const CapabilityQuery& query, char parameterSign) {
  int parameters = 0;
  const auto next = [&] {
    // Appended, not added: GCC 12 at -O3 warns falsely (-Wrestrict) about char + string.
    std::string parameter(1, parameterSign);
    parameter += std::to_string(++parameters);
    return parameter;
  };
  std::string where = " FROM grind WHERE recorded_at >= " + next() + " AND recorded_at <= ";
  where += next();
  if (!query.grinder.empty()) where += " AND grinder = " + next();
  if (!query.shape.empty()) where += " AND shape = " + next();
  // Counts(): a positive, finite tolerance and a fit. Never NULL, so that NOT of it holds
  // exactly the grinds left out.
  const std::string counts =
      "COALESCE(tolerance > 0 AND tolerance <= 1.7976931348623157e308, FALSE) AND "
      "achieved_crown IS NOT NULL AND taper IS NOT NULL";
  const std::string order = " ORDER BY recorded_at, uuid";
  return {
      "SELECT tolerance, achieved_crown - crown_rise_h, taper" + where + " AND " + counts + order,
      "SELECT recorded_at, roll_id, tolerance, achieved_crown - crown_rise_h, taper" + where +
          " AND NOT (" + counts + ")" + order};
}

}  // namespace brimtal
