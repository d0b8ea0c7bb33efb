#pragma once
// The grind record of what is being measured now, as Calculate keeps it: the roll, the
// crown's values and shape, the readings and what their evaluation says, who made it.
// The protocol, its path and the time are the caller's.

#include "crown_inputs.h"
#include "geometry/readings.h"
#include "history/grind_record.h"
#include "measurement.h"
#include "shop_preferences.h"
#include "texts/text_table.h"

namespace brimtal {

// evaluated: the measurement's readings evaluated. The record's uuid is its grind's key.
GrindRecord MeasuredGrind(const CrownInputs& inputs, const Measurement& measurement,
                          const ShopPreferences& shop, Language language,
                          const Evaluation& evaluated);

}  // namespace brimtal
