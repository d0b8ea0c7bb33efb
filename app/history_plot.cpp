/*
 * Draws two charts one above the other, diameters over crowns, with the same horizontal division
 * into bands, so that the marks of one grind line up in both. SetChart stores a chart whose scales
 * and texts are already made and asks for a repaint. paintEvent works out the two rectangles from
 * the font and the widget's size, then draws the axes, the scrap limit, the series and the
 * forecast, later ones over earlier ones. Values are placed through XOf and YOf.
 */
#include "history_plot.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "platform/classic_locale.h"
#include "qt_text.h"

namespace brimtal {
namespace {

const QColor kAxis(90, 90, 90), kGrid(225, 225, 225), kScrap(200, 30, 30);

// Device y grows downwards, so the value is measured up from the bottom: in a band from 0 to 200
// with a scale from 400 to 500, 450 lands at 200 - 200 * 50 / 100 = 100. The scale's ends must
// differ, and a value beyond them lands outside the band, since nothing is clamped.
double YOf(const QRectF& band, const ChartScale& scale, double value) {
  return band.bottom() - band.height() * (value - scale.low) / (scale.high - scale.low);
}

// The grind's band's middle: one grind stands in the middle of the chart.
double XOf(const QRectF& band, std::size_t index, std::size_t count) {
  // With 4 grinds on a width of 400 the offsets are 50, 150, 250 and 350; a lone grind stands at
  // 200. count must not be zero.
  return band.left() +
         band.width() * (static_cast<double>(index) + 0.5) / static_cast<double>(count);
}

// The frame, its title, the scale's values on the left with their grid lines, and the
// grinds' numbers below.
void Axes(QPainter& painter, const QRectF& band, const ChartScale& scale, const HistoryChart& c) {
  const QFontMetricsF metrics(painter.font());
  for (const ChartTick& tick : scale.ticks) {
    const double y = YOf(band, scale, tick.value);
    painter.setPen(QPen(kGrid, 1));
    painter.drawLine(QPointF(band.left(), y), QPointF(band.right(), y));
    painter.setPen(kAxis);
    // The text ends 6 short of the frame; paintEvent leaves the widest value's width plus 10 on
    // the left, so it fits.
    painter.drawText(QRectF(0, y - metrics.height() / 2, band.left() - 6, metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, FromCp1250(tick.text));
  }
  painter.setPen(QPen(kAxis, 1));
  painter.drawRect(band);
  painter.drawText(QPointF(band.left() + 4, band.top() + metrics.ascent() + 2),
                   FromCp1250(scale.title));
  for (const ChartTick& tick : c.grindTicks) {
    // Grind ticks count from 1 and XOf from 0. A tick below 1 would wrap round in the unsigned
    // subtraction.
    const double x = XOf(band, static_cast<std::size_t>(tick.value) - 1, c.bands);
    painter.drawLine(QPointF(x, band.bottom()), QPointF(x, band.bottom() + 3));
    painter.drawText(QRectF(x - 30, band.bottom() + 3, 60, metrics.height()), Qt::AlignCenter,
                     FromCp1250(tick.text));
  }
}

// The values over the grinds, joined by lines; a lone value gets its number beside it.
void Series(QPainter& painter, const QRectF& band, const ChartScale& scale,
            const std::vector<std::optional<double>>& values, std::size_t count,
            const QColor& colour, const char* format) {
  QPainterPath path;
  bool started = false;
  std::size_t shown = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    // A missing value gets no marker, but the line does not break: its neighbours are joined
    // across the gap, each still at its own grind's place.
    if (!values[i]) continue;
    const QPointF at(XOf(band, i, count), YOf(band, scale, *values[i]));
    started ? path.lineTo(at) : path.moveTo(at);
    started = true;
    ++shown;
    painter.setPen(QPen(colour, 1.5));
    painter.drawEllipse(at, 3, 3);
  }
  painter.setPen(QPen(colour, 1.5));
  painter.drawPath(path);
  // One value makes no line, hence the number. How many there are is known only after the first
  // pass, so the value is looked up again.
  if (shown == 1) {
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (!values[i]) continue;
      const QPointF at(XOf(band, i, count), YOf(band, scale, *values[i]));
      painter.drawText(at + QPointF(8, -6),
                       QString::fromStdString(FormatClassic(format, *values[i])));
    }
  }
}

}  // namespace

HistoryPlot::HistoryPlot(QWidget* parent) : QWidget(parent) {
  setMinimumHeight(160);
}

void HistoryPlot::SetChart(HistoryChart chart) {
  chart_ = std::move(chart);
  update();
}

void HistoryPlot::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  painter.setRenderHint(QPainter::Antialiasing);
  const QFontMetricsF metrics(painter.font());
  // Room on the left for the widest value, below each chart for the grinds' numbers.
  double valueWidth = 0;
  // Both scales count, so that the two charts share one left edge.
  for (const ChartScale* scale : {&chart_.diameterScale, &chart_.crownScale}) {
    for (const ChartTick& tick : scale->ticks) {
      valueWidth = std::max(valueWidth, metrics.horizontalAdvance(FromCp1250(tick.text)));
    }
  }
  const QRectF area = QRectF(rect()).adjusted(valueWidth + 10, 6, -8, -metrics.height() - 4);
  const double gap = metrics.height() + 8;
  // For a font height of 16 and a widget 300 high, the area runs from 6 to 280 and the gap is 24.
  // The remaining 250 split into 150 for the diameters (6 to 156) and 100 for the crowns (180 to
  // 280).
  const QRectF diameters(area.left(), area.top(), area.width(), (area.height() - gap) * 0.6);
  const QRectF crowns(area.left(), diameters.bottom() + gap, area.width(),
                      (area.height() - gap) * 0.4);
  Axes(painter, diameters, chart_.diameterScale, chart_);
  Axes(painter, crowns, chart_.crownScale, chart_);
  // Without grinds, the two sets of axes are all there is.
  if (chart_.grinds == 0) return;
  if (chart_.scrap) {
    const double y = YOf(diameters, chart_.diameterScale, *chart_.scrap);
    painter.setPen(QPen(kScrap, 1.5, Qt::DashLine));
    painter.drawLine(QPointF(diameters.left(), y), QPointF(diameters.right(), y));
    const QString label = FromCp1250(chart_.scrapLabel);
    // The label ends 4 inside the right edge and is raised by the descent, so that its letters
    // stay clear of the dashed line.
    painter.drawText(QPointF(diameters.right() - metrics.horizontalAdvance(label) - 4,
                             y - metrics.descent() - 2),
                     label);
  }
  // Series takes a vector of optionals, so h is copied into one.
  std::vector<std::optional<double>> h(chart_.h.begin(), chart_.h.end());
  const QColor diameterColour(30, 80, 160);
  Series(painter, diameters, chart_.diameterScale, chart_.diameterAfter, chart_.bands,
         diameterColour, "%.3f");
  Series(painter, crowns, chart_.crownScale, h, chart_.bands, QColor(120, 120, 120), "h %.3f");
  Series(painter, crowns, chart_.crownScale, chart_.achievedCrown, chart_.bands, QColor(150, 90, 0),
         "%.3f");
  if (const std::optional<ChartForecast>& f = chart_.forecast) {
    const QPointF from(XOf(diameters, f->fromBand, chart_.bands),
                       YOf(diameters, chart_.diameterScale, f->fromDiameter));
    const QPointF to(XOf(diameters, f->toBand, chart_.bands),
                     YOf(diameters, chart_.diameterScale, f->toDiameter));
    painter.setPen(QPen(diameterColour, 1.5, Qt::DashLine));
    painter.drawLine(from, to);
    // Above the line's start, inside the chart, so that a long forecast stays readable.
    const QString label = FromCp1250(f->label);
    // Centred over the start, then kept 4 inside the chart: with the left edge at 60, a start at
    // 80 and a label 120 wide, 20 becomes 64.
    const double x =
        std::clamp(from.x() - metrics.horizontalAdvance(label) / 2, diameters.left() + 4,
                   diameters.right() - metrics.horizontalAdvance(label) - 4);
    // The second text line, because the scale's title takes the first.
    painter.drawText(QPointF(x, diameters.top() + 2 * metrics.height() + 2), label);
  }
}

}  // namespace brimtal
