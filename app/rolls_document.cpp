/*
 * Lays out the list of rolls as a PDF, one line of text to a roll. RenderRollsPdf gives PdfBytes a
 * title and a callback, which has Paint draw on the device it receives. Paint works out the page
 * count first, since each page's header names it, then draws the title, source line, headings and
 * that page's share of the rows. Headings and rolls both go through Row, so they keep to the same
 * columns.
 */
#include "rolls_document.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>

#include "protocol_document.h"
#include "qt_text.h"
#include "texts/text_table.h"

namespace brimtal {
namespace {

// Tenths of a millimetre, as the protocol's pages.
constexpr double kPageWidth = 2100, kPageHeight = 2970, kMargin = 150, kLine = 44;
// The 220 hold the title (150 to 220), the source line (230 to 274) and the headings (326 to 370),
// so the rows begin at 370.
constexpr double kTop = kMargin + 220;
constexpr double kColumns[] = {kMargin, kMargin + 450, kMargin + 750, kMargin + 1050,
                               kMargin + 1300};

// A column stops 20 short of the next one; the last has no neighbour and runs to the right margin.
// Cells past the fifth are not drawn, and a text too long for its column ends in an ellipsis.
void Row(QPainter& painter, double y, const std::vector<std::string>& cells) {
  for (std::size_t c = 0; c < cells.size() && c < std::size(kColumns); ++c) {
    const double right = c + 1 < std::size(kColumns) ? kColumns[c + 1] - 20 : kPageWidth - kMargin;
    const QString text = FromCp1250(cells[c]);
    painter.drawText(QRectF(kColumns[c], y, right - kColumns[c], kLine),
                     (c >= 1 && c <= 3 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(text, Qt::ElideRight,
                                                      static_cast<int>(right - kColumns[c])));
  }
}

void Paint(QPagedPaintDevice& device, const RollsDocument& document) {
  device.setPageSize(QPageSize(QPageSize::A4));
  device.setPageMargins(QMarginsF(0, 0, 0, 0));
  const RollsView& v = document.view;
  // (2970 - 150 - 370 - 44) / 44 gives 54 whole rows. The page count rounds up: 54 rolls take one
  // page, 55 take two, and an empty list still gets one page with its headings.
  const auto perPage = static_cast<std::size_t>((kPageHeight - kMargin - kTop - kLine) / kLine);
  const std::size_t pages = std::max<std::size_t>(1, (v.rows.size() + perPage - 1) / perPage);
  QPainter painter(&device);
  for (std::size_t page = 0; page < pages; ++page) {
    if (page > 0) device.newPage();
    painter.setWindow(0, 0, static_cast<int>(kPageWidth), static_cast<int>(kPageHeight));
    painter.setPen(Qt::black);
    painter.setFont(DocumentFont(56, true));
    painter.drawText(QRectF(kMargin, kMargin, kPageWidth - 2 * kMargin, 70),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     FromCp1250(TextTable(txRollsPage, document.language)));
    painter.setFont(DocumentFont(28));
    painter.drawText(
        QRectF(kMargin, kMargin, kPageWidth - 2 * kMargin, 70), Qt::AlignRight | Qt::AlignVCenter,
        FromCp1250(TextTable(txPdfPage, document.language)) + QStringLiteral(" %1 ").arg(page + 1) +
            FromCp1250(TextTable(txOf, document.language)) + QStringLiteral(" %1").arg(pages));
    painter.drawText(QRectF(kMargin, kMargin + 80, kPageWidth - 2 * kMargin, kLine),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     document.source + QStringLiteral("   ") + document.made +
                         QStringLiteral("   ") + FromCp1250(v.summary));
    painter.setFont(DocumentFont(28, true));
    Row(painter, kTop - kLine, v.headings);
    painter.setFont(DocumentFont(28));
    double y = kTop;
    const std::size_t end = std::min(v.rows.size(), (page + 1) * perPage);
    for (std::size_t i = page * perPage; i < end; ++i) {
      const RollRow& r = v.rows[i];
      // Set for each row, so that the bold of a due roll does not carry over to the next.
      painter.setFont(DocumentFont(28, r.due));
      Row(painter, y, {r.rollId, r.diameter, r.scrapDiameter, r.grindsLeft, r.forecast});
      y += kLine;
    }
  }
}

}  // namespace

std::string RenderRollsPdf(const RollsDocument& document) {
  return PdfBytes(FromCp1250(TextTable(txRollsPage, document.language)),
                  [&document](QPagedPaintDevice& device) { Paint(device, document); });
}

}  // namespace brimtal
