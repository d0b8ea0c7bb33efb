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

std::string CapabilitySql(const CapabilityQuery& query, const SqlValues& values) {
  std::string where = " FROM grind WHERE recorded_at >= " + values.integer(query.from);
  where += " AND recorded_at <= " + values.integer(query.to);
  if (!query.grinder.empty()) where += " AND grinder = " + values.text(query.grinder);
  if (!query.shape.empty()) where += " AND shape = " + values.text(query.shape);
  // Every grind's time, roll and grinder: the charts run along time, a point names its
  // roll, and the table of all grinders counts each machine apart. All of it is in the
  // study's index, so a million grinds never touch a grind's row.
  return "SELECT tolerance, achieved_crown - crown_rise_h, taper, largest_deviation, "
         "recorded_at, roll_id, grinder" +
         where + " ORDER BY recorded_at, uuid";
}

}  // namespace brimtal
