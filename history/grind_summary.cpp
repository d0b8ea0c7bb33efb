/*
 * Reduces a full grind record to one list line, copying its fields and deriving the stock removed
 * from the two diameters.
 */
#include "grind_summary.h"

namespace brimtal {

std::optional<double> StockRemoved(std::optional<double> diameterBefore,
                                   std::optional<double> diameterAfter) {
  if (!diameterBefore || !diameterAfter) return {};
  // 650.0 before and 649.2 after give 0.8 mm; a larger diameter after gives a negative result.
  return *diameterBefore - *diameterAfter;
}

GrindSummary SummaryOf(const GrindRecord& record) {
  return {record.uuid,
          record.time,
          record.rollId,
          record.grinder,
          record.operatorName,
          record.diameterAfter,
          StockRemoved(record.diameterBefore, record.diameterAfter),
          record.h,
          record.achievedCrown,
          record.taper,
          record.verdict};
}

}  // namespace brimtal
