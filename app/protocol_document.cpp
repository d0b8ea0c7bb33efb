#include "protocol_document.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>

#include "geometry/crown_formulas.h"
#include "platform/classic_locale.h"
#include "plot_view.h"
#include "qt_text.h"
#include "report/protocol.h"
#include "session/session.h"
#include "texts/text_table.h"

namespace brimtal {
namespace {

// The page in tenths of a millimetre: A4 with 15 mm margins.
constexpr double kPageWidth = 2100, kPageHeight = 2970, kMargin = 150;
constexpr double kRowHeight = 44;
constexpr double kFirstPageTableTop = 1700;  // below the values, the plot and the summary
constexpr double kTableTop = kMargin + 120;  // a continuation page: the heading, then rows
constexpr double kTableBottom = kPageHeight - kMargin - 80;  // above the page number
constexpr double kSignatureHeight = 260;

std::size_t RowsBetween(double top, double bottom) {
  return static_cast<std::size_t>((bottom - top - kRowHeight) / kRowHeight);
}

QFont Font(double size, bool bold = false, bool fixedWidth = false) {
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

QString Text(TextId id, std::uint32_t language) {
  return FromCp1250(TextTable(id, language));
}

QString Ascii(const std::string& text) {
  return QString::fromLatin1(text.c_str());
}

void PaintTable(QPainter& painter, const ProtocolDocument& d, double top, std::size_t first,
                std::size_t last) {
  const double width = kPageWidth - 2 * kMargin;
  const double widths[8] = {0.14, 0.13, 0.15, 0.15, 0.15, 0.15, 0.065, 0.065};
  const auto cells = [&](double y, const QStringList& texts, bool heading,
                         const std::array<int, 2>* marks) {
    double x = kMargin;
    for (int c = 0; c < 8 && c < texts.size(); ++c) {
      const QRectF cell(x, y, widths[c] * width, kRowHeight);
      if (marks != nullptr && c >= 6 && (*marks)[c - 6] != 0) {
        painter.fillRect(cell, (*marks)[c - 6] > 0 ? QColor(200, 240, 200) : QColor(255, 190, 190));
      }
      painter.drawText(cell.adjusted(8, 0, -8, 0),
                       (heading || c >= 6 ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter),
                       texts[c]);
      x += cell.width();
    }
    painter.setPen(QPen(QColor(150, 150, 150), 2));
    painter.drawLine(QPointF(kMargin, y + kRowHeight), QPointF(kMargin + width, y + kRowHeight));
    painter.setPen(Qt::black);
  };
  painter.setFont(Font(28, true));
  cells(top, d.headings, true, nullptr);
  painter.setFont(Font(30));
  double y = top + kRowHeight;
  for (std::size_t i = first; i < last; ++i, y += kRowHeight) {
    cells(y, d.rows[i], false, &d.marks[i]);
  }
}

void PaintFirstPage(QPainter& painter, const ProtocolDocument& d) {
  painter.setFont(Font(70, true));
  painter.drawText(QPointF(kMargin, kMargin + 60), d.title);
  painter.setFont(Font(34));
  painter.drawText(QPointF(kMargin, kMargin + 130),
                   d.dateLabel + QStringLiteral(": ") + d.dateTime);
  painter.setFont(Font(34, true));
  painter.drawText(QPointF(kMargin, kMargin + 220), d.inputsLabel);
  painter.setFont(Font(34));
  double y = kMargin + 280;
  for (std::size_t i = 0; i < d.values.size(); ++i) {
    const double column = i < 4 ? kMargin : kMargin + 900;
    const double row = y + static_cast<double>(i % 4) * 52;
    painter.drawText(QPointF(column, row), d.values[i].first);
    // The number right-aligned, its unit after it, so that the decimal points line up.
    const QString& value = d.values[i].second;
    const qsizetype space = value.lastIndexOf(QLatin1Char(' '));
    painter.drawText(QRectF(column + 450, row - 45, 300, 52), Qt::AlignRight | Qt::AlignBottom,
                     value.left(space));
    painter.drawText(QPointF(column + 770, row), value.mid(space + 1));
  }
  CrownPlot(d.plot, QRectF(kMargin, kMargin + 500, kPageWidth - 2 * kMargin, 760)).Paint(painter);
  // The summary lines are laid out in columns of characters, as in the text protocol.
  painter.setFont(Font(30, false, true));
  y = kMargin + 1310;
  for (const QString& line : d.summary) {
    painter.drawText(QPointF(kMargin, y), line.mid(3));
    y += 44;
  }
}

void PaintSignatures(QPainter& painter, const ProtocolDocument& d, double top) {
  painter.setFont(Font(32));
  const double width = (kPageWidth - 2 * kMargin - 200) / 2;
  for (int i = 0; i < 2; ++i) {
    const double x = kMargin + i * (width + 200);
    painter.drawLine(QPointF(x, top + 160), QPointF(x + width, top + 160));
    painter.drawText(QPointF(x, top + 210), i == 0 ? d.operatorLabel : d.inspectorLabel);
  }
}

}  // namespace

ProtocolDocument MakeProtocolDocument(const Session& session, const QString& dateTime) {
  const std::uint32_t language = session.language();
  const CrownState& crown = session.crown();
  ProtocolDocument d;
  d.title = Text(txPdfTitle, language);
  d.dateLabel = Text(txPdfDate, language);
  d.dateTime = dateTime;
  d.inputsLabel = Text(txPdfInputs, language);
  const auto caption = [&](TextId id) {
    QString text = Text(id, language).trimmed();
    if (text.endsWith(QLatin1Char('='))) text.chop(1);
    return text.trimmed();
  };
  const auto value = [](double v, const char* unit) {
    return Ascii(FormatClassic("%.3lf ", v)) + QString::fromLatin1(unit);
  };
  d.values = {
      {caption(txLabelL), value(crown.ValL, "m")},   {caption(txLabelS), value(crown.ValS, "mm")},
      {caption(txLabelV), value(crown.ValV, "mm")},  {caption(txLabelM), value(crown.ValM, "mm")},
      {caption(txLabelR), value(crown.ValR, "km")},  {caption(txLabelVK), value(crown.ValVK, "mm")},
      {caption(txLabelRK), value(crown.ValRK, "km")}};
  const ProtocolValues values{crown.ValL, crown.ValV, crown.ValR, crown.ValRK, crown.ValM};
  if (session.measurements().AnyReading()) {
    for (const std::string& line :
         SummaryLines(session.points(), session.measurements(), values, language)) {
      d.summary << FromCp1250(line);
    }
  }
  for (TextId id : {txColDistance, txColTarget, txColLeft, txColRight, txColDevLeft, txColDevRight,
                    txColMarkLeft, txColMarkRight}) {
    d.headings << Text(id, language);
  }
  for (std::size_t i = 0; i < session.points().size(); ++i) {
    const ReadingRowText row = session.RowText(i);
    QStringList cells = {Ascii(row.distance), Ascii(row.target)};
    for (int side = 0; side < 2; ++side) cells << Ascii(row.reading[side]);
    for (int side = 0; side < 2; ++side) cells << Ascii(row.deviation[side]);
    for (int side = 0; side < 2; ++side) {
      cells << (row.mark[side] == 0  ? QString()
                : row.mark[side] > 0 ? QStringLiteral("✓")
                                     : QStringLiteral("✗"));
    }
    d.rows.push_back(cells);
    d.marks.push_back({row.mark[0], row.mark[1]});
  }
  d.operatorLabel = Text(txPdfOperator, language);
  d.inspectorLabel = Text(txPdfInspector, language);
  d.pageLabel = Text(txPdfPage, language);
  d.plot = MakePlotData(session);
  return d;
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

void PaintProtocolDocument(QPagedPaintDevice& device, const ProtocolDocument& d) {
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
      PaintFirstPage(painter, d);
      tableTop = kFirstPageTableTop;
    }
    if (first < last || page == 0) PaintTable(painter, d, tableTop, first, last);
    if (page + 1 == starts.size()) {
      const double below =
          first < last ? tableTop + kRowHeight * static_cast<double>(last - first + 1) : tableTop;
      PaintSignatures(painter, d, std::max(below, kTableBottom - kSignatureHeight));
    }
    painter.setFont(Font(28));
    painter.drawText(QRectF(kMargin, kPageHeight - kMargin - 40, kPageWidth - 2 * kMargin, 40),
                     Qt::AlignRight,
                     d.pageLabel + QStringLiteral(" %1 / %2").arg(page + 1).arg(starts.size()));
  }
}

}  // namespace brimtal
