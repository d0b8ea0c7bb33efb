/*
 * Lays a capability view out on A4 pages with one painter and one running y: the title, header,
 * source, count and notes, then each characteristic's figures with its two charts, and last the
 * grinds left out. The painter's window makes a unit a tenth of a millimetre whatever the device's
 * resolution. Only the list of grinds left out starts new pages, and each page gets its numbered
 * footer before the next begins. The PDF is the same painting on a device that PdfBytes hands
 * over.
 */
#include "capability_document.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include "control_chart_painter.h"
#include "protocol_document.h"
#include "qt_text.h"

namespace brimtal {
namespace {

// Tenths of a millimetre, as the protocol's pages.
constexpr double kPageWidth = 2100, kPageHeight = 2970, kMargin = 150;
constexpr double kLine = 44;
// Top of the page number's strip: 2970 - 150 - 40 = 2780, so that its 40 units end exactly at the
// bottom margin.
constexpr double kFooter = kPageHeight - kMargin - 40;

// Draws one line at y and moves y below it, so that calls in sequence stack. Text wider than the
// 1800 units between the margins ends in an ellipsis and never wraps, which keeps every call kLine
// high whatever the font.
void Line(QPainter& painter, double& y, const QString& text) {
  const double width = kPageWidth - 2 * kMargin;
  painter.drawText(QRectF(kMargin, y, width, kLine), Qt::AlignLeft | Qt::AlignVCenter,
                   painter.fontMetrics().elidedText(text, Qt::ElideRight, static_cast<int>(width)));
  y += kLine;
}

}  // namespace

void PaintCapabilityDocument(QPagedPaintDevice& device, const CapabilityDocument& document) {
  const CapabilityView& v = document.view;
  // Size and margins are set before the painter begins, so that they hold for the first page too.
  device.setPageSize(QPageSize(QPageSize::A4));
  device.setPageMargins(QMarginsF(0, 0, 0, 0));
  QPainter painter(&device);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setWindow(0, 0, static_cast<int>(kPageWidth), static_cast<int>(kPageHeight));
  int page = 1;
  painter.setFont(DocumentFont(70, true));
  painter.drawText(QPointF(kMargin, kMargin + 60), FromCp1250(v.title));
  painter.setFont(DocumentFont(32));
  double y = kMargin + 100;
  for (const std::string& line : v.header) Line(painter, y, FromCp1250(line));
  Line(painter, y, document.source + QStringLiteral("   ") + document.made);
  painter.setFont(DocumentFont(32, true));
  Line(painter, y, FromCp1250(v.count));
  painter.setFont(DocumentFont(32));
  // An empty note takes no line.
  for (const std::string* line : {&v.noGrinds, &v.tooFew, &v.leftOut}) {
    if (!line->empty()) Line(painter, y, FromCp1250(*line));
  }
  y += kLine / 2;
  for (const CharacteristicView& c : v.characteristics) {
    painter.setFont(DocumentFont(34, true));
    Line(painter, y, FromCp1250(c.name));
    painter.setFont(DocumentFont(30));
    if (!c.indices.empty()) Line(painter, y, FromCp1250(c.indices));
    if (!c.inMm.empty()) Line(painter, y, FromCp1250(c.inMm));
    // The chart measures its labels and markers by the painter's font, so the font is set before
    // the two charts.
    painter.setFont(DocumentFont(24));
    PaintControlChart(painter, QRectF(kMargin, y, kPageWidth - 2 * kMargin, 430), c.individuals);
    y += 440;
    PaintControlChart(painter, QRectF(kMargin, y, kPageWidth - 2 * kMargin, 300), c.movingRanges);
    y += 320;
  }
  // The grinds left out, each on a line, over as many pages as they need.
  const auto footer = [&] {
    // Changes the painter's font, so whoever draws text after a footer sets their own again.
    painter.setFont(DocumentFont(28));
    painter.drawText(QRectF(kMargin, kFooter, kPageWidth - 2 * kMargin, 40), Qt::AlignRight,
                     document.pageLabel + QStringLiteral(" %1").arg(page));
  };
  if (!v.leftOutLines.empty()) {
    painter.setFont(DocumentFont(30, true));
    Line(painter, y, FromCp1250(v.leftOut));
  }
  painter.setFont(DocumentFont(28, false, true));
  for (const std::string& line : v.leftOutLines) {
    // The last line on a page starts at 2692 at the lowest: 2692 + 44 = 2736, one empty line above
    // the footer at 2780.
    if (y + kLine > kFooter - kLine) {
      // The footer belongs to the page being left, so it comes before newPage() and before the
      // number is raised.
      footer();
      device.newPage();
      painter.setWindow(0, 0, static_cast<int>(kPageWidth), static_cast<int>(kPageHeight));
      ++page;
      y = kMargin;
      painter.setFont(DocumentFont(28, false, true));
    }
    Line(painter, y, FromCp1250(line));
  }
  // The last page, or the only one, gets its footer here.
  footer();
}

std::string RenderCapabilityPdf(const CapabilityDocument& document) {
  return PdfBytes(FromCp1250(document.view.title), [&document](QPagedPaintDevice& device) {
    PaintCapabilityDocument(device, document);
  });
}

}  // namespace brimtal
