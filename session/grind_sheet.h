#pragma once
// A recorded grind as a measuring sheet again: its readings on its table of points, for
// showing them and writing its PDF anew, in the language asked for.

#include "history/grind_record.h"
#include "measuring_sheet.h"
#include "texts/text_table.h"

namespace brimtal {

MeasuringSheet SheetOfGrind(const GrindRecord& grind, Language language,
                            LengthUnits units = LengthUnits::kMetric);

}  // namespace brimtal
