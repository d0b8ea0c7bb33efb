#pragma once
// The shop's rolls on A4 pages: a line a roll, each page headed and numbered "page 2 of 3".

#include <QString>
#include <string>

#include "session/rolls_view.h"
#include "texts/text_table.h"

namespace brimtal {

struct RollsDocument {
  RollsView view;
  QString source;  // which history answered
  QString made;    // when, local
  Language language = kCzech;
};

std::string RenderRollsPdf(const RollsDocument& document);

}  // namespace brimtal
