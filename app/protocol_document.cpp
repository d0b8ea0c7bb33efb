#include "protocol_document.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

#include "crown_plot.h"
#include "qt_text.h"
#include "session/sheet_cells.h"

namespace brimtal {
namespace {

// The page in tenths of a millimetre: A4 with 15 mm margins.
constexpr double kPageWidth = 2100, kPageHeight = 2970, kMargin = 150;
constexpr double kRowHeight = 44;
constexpr double kFirstPageTableTop = 1700;  // below the values, the plot and the summary
constexpr double kTableTop = kMargin + 120;  // a continuation page: the heading, then rows
constexpr double kTableBottom = kPageHeight - kMargin - 80;  // above the page number
constexpr double kSignatureHeight = 260;

// Numbers and the texts the sheet builds from them are ASCII.
QString Ascii(const std::string& text) {
  return QString::fromLatin1(text.c_str());
}

std::size_t RowsBetween(double top, double bottom) {
  return static_cast<std::size_t>((bottom - top - kRowHeight) / kRowHeight);
}

void PaintTable(QPainter& painter, const MeasuringSheet& d, double top, std::size_t first,
                std::size_t last) {
  const double width = kPageWidth - 2 * kMargin;
  const double widths[8] = {0.14, 0.13, 0.15, 0.15, 0.15, 0.15, 0.065, 0.065};
  // A row of cells; the heading's are centred.
  const auto cells = [&](double y, const std::array<SheetCell, kSheetColumns>& row, bool heading) {
    double x = kMargin;
    for (std::size_t c = 0; c < kSheetColumns; ++c) {
      const QRectF cell(x, y, widths[c] * width, kRowHeight);
      if (const std::optional<Rgb>& rgb = row[c].background) {
        painter.fillRect(cell, QColor(rgb->red, rgb->green, rgb->blue));
      }
      painter.drawText(
          cell.adjusted(8, 0, -8, 0),
          (heading || row[c].centred ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter),
          QString::fromStdString(row[c].text));
      x += cell.width();
    }
    painter.setPen(QPen(QColor(150, 150, 150), 2));
    painter.drawLine(QPointF(kMargin, y + kRowHeight), QPointF(kMargin + width, y + kRowHeight));
    painter.setPen(Qt::black);
  };
  painter.setFont(DocumentFont(28, true));
  std::array<SheetCell, kSheetColumns> headings;
  for (std::size_t c = 0; c < kSheetColumns; ++c) {
    headings[c].text = FromCp1250(d.headings[c]).toStdString();
  }
  cells(top, headings, true);
  painter.setFont(DocumentFont(30));
  double y = top + kRowHeight;
  for (std::size_t i = first; i < last; ++i, y += kRowHeight) {
    cells(y, SheetCells(d.rows[i]), false);
  }
}

void PaintFirstPage(QPainter& painter, const ProtocolDocument& document) {
  const MeasuringSheet& d = document.sheet;
  painter.setFont(DocumentFont(70, true));
  painter.drawText(QPointF(kMargin, kMargin + 60), FromCp1250(d.title));
  painter.setFont(DocumentFont(34));
  painter.drawText(QPointF(kMargin, kMargin + 130),
                   FromCp1250(d.dateLabel) + QStringLiteral(": ") + document.dateTime);
  painter.setFont(DocumentFont(34, true));
  painter.drawText(QPointF(kMargin, kMargin + 220), FromCp1250(d.inputsLabel));
  painter.setFont(DocumentFont(34));
  double y = kMargin + 280;
  for (std::size_t i = 0; i < d.values.size(); ++i) {
    const double column = i < 4 ? kMargin : kMargin + 900;
    const double row = y + static_cast<double>(i % 4) * 52;
    painter.drawText(QPointF(column, row), FromCp1250(d.values[i].caption));
    // The number right-aligned, its unit after it, so that the decimal points line up.
    painter.drawText(QRectF(column + 450, row - 45, 300, 52), Qt::AlignRight | Qt::AlignBottom,
                     Ascii(d.values[i].number));
    painter.drawText(QPointF(column + 770, row), Ascii(d.values[i].unit));
  }
  // Another shape than the circle, with its parameters, below the values.
  if (!d.shapeLine.empty()) {
    painter.drawText(QRectF(kMargin, y + 4 * 52 - 45, kPageWidth - 2 * kMargin, 52),
                     Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(FromCp1250(d.shapeLine), Qt::ElideRight,
                                                      static_cast<int>(kPageWidth - 2 * kMargin)));
  }
  CrownPlot(d.plot, QRectF(kMargin, kMargin + 500, kPageWidth - 2 * kMargin, 760)).Paint(painter);
  // The summary lines are laid out in columns of characters, as in the text protocol.
  painter.setFont(DocumentFont(30, false, true));
  y = kMargin + 1310;
  for (const std::string& line : d.summary) {
    painter.drawText(QPointF(kMargin, y), FromCp1250(line).mid(3));
    y += 44;
  }
  // The roll, its diameters and who ground it, beside the summary: a signed page names its
  // roll. A long name is cut at the page's edge rather than run off it.
  // Right of the summary's longest line (55 characters), in a smaller size to fit.
  const double column = kMargin + 1020, columnWidth = kPageWidth - kMargin - column;
  painter.setFont(DocumentFont(24, false, true));
  y = kMargin + 1310;
  for (const std::string& line : d.rollLines) {
    painter.drawText(QRectF(column, y - 40, columnWidth, 44),
                     Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(FromCp1250(line).mid(3), Qt::ElideRight,
                                                      static_cast<int>(columnWidth)));
    y += 44;
  }
}

void PaintSignatures(QPainter& painter, const MeasuringSheet& d, double top) {
  painter.setFont(DocumentFont(32));
  const double width = (kPageWidth - 2 * kMargin - 200) / 2;
  for (int i = 0; i < 2; ++i) {
    const double x = kMargin + i * (width + 200);
    painter.drawLine(QPointF(x, top + 160), QPointF(x + width, top + 160));
    painter.drawText(QPointF(x, top + 210),
                     FromCp1250(i == 0 ? d.operatorLabel : d.inspectorLabel));
  }
}

}  // namespace

QFont DocumentFont(double size, bool bold, bool fixedWidth) {
  QFont font;
  if (fixedWidth) {
    font.setFamilies({QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono"),
                      QStringLiteral("Courier New")});
    font.setStyleHint(QFont::Monospace);
  } else {
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"),
                      QStringLiteral("Arial")});
    font.setStyleHint(QFont::SansSerif);
  }
  font.setPixelSize(static_cast<int>(size));
  font.setBold(bold);
  return font;
}

std::vector<std::size_t> PageStarts(std::size_t rows) {
  std::vector<std::size_t> starts = {0};
  std::size_t at = std::min(rows, RowsBetween(kFirstPageTableTop, kTableBottom));
  while (at < rows) {
    starts.push_back(at);
    at += RowsBetween(kTableTop, kTableBottom);
  }
  // The signatures need room below the last rows; otherwise they get a page of their own.
  const double lastTop = starts.size() == 1 ? kFirstPageTableTop : kTableTop;
  const std::size_t onLast = std::min(rows, at) - starts.back();
  if (lastTop + kRowHeight * static_cast<double>(onLast + 1) + kSignatureHeight > kTableBottom) {
    starts.push_back(rows);
  }
  return starts;
}

void PaintProtocolDocument(QPagedPaintDevice& device, const ProtocolDocument& document) {
  const MeasuringSheet& d = document.sheet;
  device.setPageSize(QPageSize(QPageSize::A4));
  device.setPageMargins(QMarginsF(0, 0, 0, 0));
  QPainter painter(&device);
  const std::vector<std::size_t> starts = PageStarts(d.rows.size());
  for (std::size_t page = 0; page < starts.size(); ++page) {
    if (page > 0) device.newPage();
    // Tenths of a millimetre on every device: the printer, the PDF, the preview.
    painter.setWindow(0, 0, static_cast<int>(kPageWidth), static_cast<int>(kPageHeight));
    const std::size_t first = starts[page];
    const std::size_t last = page + 1 < starts.size() ? starts[page + 1] : d.rows.size();
    double tableTop = kTableTop;
    if (page == 0) {
      PaintFirstPage(painter, document);
      tableTop = kFirstPageTableTop;
    }
    if (first < last || page == 0) PaintTable(painter, d, tableTop, first, last);
    if (page + 1 == starts.size()) {
      const double below =
          first < last ? tableTop + kRowHeight * static_cast<double>(last - first + 1) : tableTop;
      PaintSignatures(painter, d, std::max(below, kTableBottom - kSignatureHeight));
    }
    painter.setFont(DocumentFont(28));
    painter.drawText(
        QRectF(kMargin, kPageHeight - kMargin - 40, kPageWidth - 2 * kMargin, 40), Qt::AlignRight,
        FromCp1250(d.pageLabel) + QStringLiteral(" %1 / %2").arg(page + 1).arg(starts.size()));
  }
}

std::string PdfBytes(const QString& title, const std::function<void(QPagedPaintDevice&)>& paint) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setResolution(600);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Brimtal"));
    paint(writer);
  }
  return bytes.toStdString();
}

std::string RenderPdf(const ProtocolDocument& document) {
  return PdfBytes(FromCp1250(document.sheet.title), [&document](QPagedPaintDevice& device) {
    PaintProtocolDocument(device, document);
  });
}

}  // namespace brimtal
