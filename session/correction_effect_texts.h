#pragma once
// The Capability page's words for how much the corrections helped on each grinder
// (Windows-1250): "Corrections on WS 3 left 0.42 of the residual; 23 grinds; a gain of 0.86
// would have halved it".

#include <string>
#include <vector>

#include "history/correction_effects.h"
#include "texts/text_table.h"

namespace brimtal {

std::vector<std::string> CorrectionEffectLines(const std::vector<GrinderCorrectionEffect>& effects,
                                               Language language);

}  // namespace brimtal
