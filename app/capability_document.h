#pragma once
// A capability study on A4 pages, each naming the study (grinder, shape, period, rule set)
// and "page 2 of 4": which history answered, n and what was left out, the table of all
// grinders where there is one, then each characteristic on a page of its own with its
// indices, verdict and method and its charts and histogram as vector graphics, then the
// points flagged and the grinds left out as lists, and at the end the lines for who
// prepared and who approved it, and the program's version.

#include <QString>
#include <string>

#include "session/capability_view.h"
#include "texts/text_table.h"

class QPagedPaintDevice;

namespace brimtal {

struct CapabilityDocument {
  CapabilityView view;
  QString source;  // "The shop's server", as the page says it
  QString made;    // when the document was made, local
  Language language = kCzech;
};

// Painted in two passes: the pages are counted before the first is drawn.
void PaintCapabilityDocument(QPagedPaintDevice& device, const CapabilityDocument& document);

std::string RenderCapabilityPdf(const CapabilityDocument& document);

}  // namespace brimtal
