#pragma once
// A text whose '#'s stand for figures, each '#' in turn taking the next one.

#include <string>
#include <vector>

#include "text_table.h"

namespace brimtal {

std::string FilledText(TextId id, Language language, const std::vector<std::string>& figures);

}  // namespace brimtal
