#pragma once
// A capability study on A4 pages: the title, the grinder, shape and period, which history
// answered, n, each characteristic's indices and its two control charts as vector
// graphics, and the grinds left out, continued on further pages as they need.

#include <QString>
#include <string>

#include "session/capability_view.h"

class QPagedPaintDevice;

namespace brimtal {

struct CapabilityDocument {
  CapabilityView view;
  QString source;     // "The shop's server", as the page says it
  QString made;       // when the document was made, local
  QString pageLabel;  // "Page"
};

void PaintCapabilityDocument(QPagedPaintDevice& device, const CapabilityDocument& document);

std::string RenderCapabilityPdf(const CapabilityDocument& document);

}  // namespace brimtal
