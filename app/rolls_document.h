#pragma once
// The shop's rolls on A4 pages: a line a roll, each page headed and numbered "page 2 of 3".

#include <QString>
#include <cstdint>
#include <string>

#include "session/rolls_view.h"

namespace brimtal {

struct RollsDocument {
  RollsView view;
  QString source;  // which history answered
  QString made;    // when, local
  std::uint32_t language = 0;
};

std::string RenderRollsPdf(const RollsDocument& document);

}  // namespace brimtal
