#pragma once
// The protocol as printed pages: a title, the date and time, every input and derived
// value, the plot as vector graphics, the tolerance and verdict, the reading table
// (continued over as many pages as it needs, its heading repeated) and signature lines.
// The print preview and the PDF paint these same pages.

#include <QFont>
#include <QString>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "session/measuring_sheet.h"

class QPagedPaintDevice;

namespace brimtal {

// The sheet as it stands at one moment, and that moment's date and time.
struct ProtocolDocument {
  MeasuringSheet sheet;
  QString dateTime;
};

// How many pages the document takes, and which rows start each page.
std::vector<std::size_t> PageStarts(std::size_t rows);

void PaintProtocolDocument(QPagedPaintDevice& device, const ProtocolDocument& document);

// The document as the bytes of an A4 PDF, vectors and embedded fonts.
std::string RenderPdf(const ProtocolDocument& document);

// The documents' fonts, sized in the page's tenths of a millimetre; found on Linux and
// Windows alike.
QFont DocumentFont(double size, bool bold = false, bool fixedWidth = false);

// A PDF at 600 dpi with this title, its pages painted by paint.
std::string PdfBytes(const QString& title, const std::function<void(QPagedPaintDevice&)>& paint);

}  // namespace brimtal
