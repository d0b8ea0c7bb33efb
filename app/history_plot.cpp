/*
 * Lays out and paints two charts one above the other, diameters over crowns, with each grind at
 * the same horizontal place in both. LayOutHistoryPlot paints nothing: from a chart, a font and an
 * area it works out both rectangles and the placed texts. paintEvent asks for that layout anew
 * each time, draws frames, marks and series in the rectangles, then the texts. Both steps find
 * their points through XOf and YOf, so a number stands at the point it belongs to.
 */
#include "history_plot.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "platform/classic_locale.h"
#include "qt_text.h"
#include "text_lines.h"

namespace brimtal {
namespace {

const QColor kAxis(90, 90, 90), kGrid(225, 225, 225), kScrap(200, 30, 30);
const QColor kDiameter(30, 80, 160), kH(120, 120, 120), kCrown(150, 90, 0);

// Flips the axis, since y grows downwards: in a band from y 100 to 200 with a scale of 10 to 20,
// the value 10 gives 200 and 15 gives 150. The scale's high and low must differ; a value outside
// them lands outside the band.
double YOf(const QRectF& band, const ChartScale& scale, double value) {
  return band.bottom() - band.height() * (value - scale.low) / (scale.high - scale.low);
}

// The grind's band's middle: one grind stands in the middle of the chart.
double XOf(const QRectF& band, std::size_t index, std::size_t count) {
  // index counts from 0: with a count of 4 in a band 400 wide, the grinds stand 50, 150, 250 and
  // 350 from its left edge. count must not be 0.
  return band.left() +
         band.width() * (static_cast<double>(index) + 0.5) / static_cast<double>(count);
}

struct Legend {
  QString text;
  QColor colour;
};

// Words above a chart, one after another, on as many lines as the width needs; a text
// wider than the whole width is wrapped. Returns the lines' height.
double FlowAbove(std::vector<PlacedText>& texts, const std::vector<Legend>& words,
                 const QFontMetricsF& metrics, double left, double right, double top) {
  const double gap = metrics.horizontalAdvance(QStringLiteral("    "));
  double x = left, y = top;
  for (const Legend& word : words) {
    if (word.text.isEmpty()) continue;
    const QStringList lines = WrappedLines(word.text, metrics, right - left);
    for (qsizetype i = 0; i < lines.size(); ++i) {
      const double width = metrics.horizontalAdvance(lines[i]);
      // A text that does not fit after the one before it starts a new line, and so does each
      // further piece of a wrapped text. Without x > left, a first text as wide as the room could
      // leave an empty line above itself.
      if (x > left && (i > 0 || x + width > right)) {
        x = left;
        y += metrics.height();
      }
      texts.push_back({QRectF(x, y, width, metrics.height()), lines[i], word.colour,
                       Qt::AlignLeft | Qt::AlignVCenter, false});
      x += width + gap;
    }
  }
  // y is the top of the last line, so its height is added; with no words at all the result is
  // still one line's height.
  return y + metrics.height() - top;
}

// The scale's values left of the chart, each where it has room.
void ValuesBeside(std::vector<PlacedText>& texts, const QRectF& band, const ChartScale& scale,
                  const QFontMetricsF& metrics, double left) {
  double lastTop = HUGE_VAL;  // drawn from the bottom up
  for (const ChartTick& tick : scale.ticks) {
    const double y = YOf(band, scale, tick.value);
    const QRectF rect(left, y - metrics.height() / 2, band.left() - 6 - left, metrics.height());
    // Relies on ticks in rising order: a value whose text would reach below the top of the last
    // one placed is left out, so the lowest value is placed first and keeps its place.
    if (rect.bottom() > lastTop) continue;
    texts.push_back({rect, FromCp1250(tick.text), kAxis, Qt::AlignRight | Qt::AlignVCenter, false});
    lastTop = rect.top();
  }
}

// The grinds' numbers below the chart, as many as have room; the newest always.
void NumbersBelow(std::vector<PlacedText>& texts, const QRectF& band, const HistoryChart& c,
                  const QFontMetricsF& metrics, double right) {
  // Collected apart from texts, so that taking back a crowded number cannot remove a text some
  // other step placed.
  std::vector<PlacedText> placed;
  const double gap = metrics.horizontalAdvance(QLatin1Char(' '));
  for (std::size_t i = 0; i < c.grindTicks.size(); ++i) {
    const ChartTick& tick = c.grindTicks[i];
    const QString text = FromCp1250(tick.text);
    const double width = metrics.horizontalAdvance(text);
    // A tick's value is the grind's number, counted from 1, while XOf counts from 0.
    const double x = XOf(band, static_cast<std::size_t>(tick.value) - 1, c.bands);
    QRectF rect(x - width / 2, band.bottom() + 3, width, metrics.height());
    if (rect.right() > right) rect.moveRight(right);
    const auto crowded = [&] {
      return !placed.empty() && placed.back().rect.right() + gap > rect.left();
    };
    // With a gap of 4 and the last number ending at 100, one that starts at 103 is crowded and
    // left out. If it is the last tick, the number ending at 100 is taken back instead, and so on
    // until there is room.
    if (i + 1 < c.grindTicks.size() && crowded()) continue;
    while (crowded()) placed.pop_back();  // the newest grind's number wins its place
    placed.push_back({rect, text, kAxis, Qt::AlignCenter, false});
  }
  texts.insert(texts.end(), placed.begin(), placed.end());
}

// A lone value's number beside its point, above or below it, inside its chart.
QRectF BesidePoint(QPointF at, bool above, const QString& text, const QFontMetricsF& metrics,
                   const QRectF& band) {
  const double width = metrics.horizontalAdvance(text), height = metrics.height();
  QRectF rect(at.x() + 6, above ? at.y() - 4 - height : at.y() + 4, width, height);
  // No room on the right, so the text goes to the left of the point: with the band's right at 200,
  // a point at 195 and a text 20 wide, it moves from 201 to 221 over to 169 to 189.
  if (rect.right() > band.right() - 2) rect.moveRight(at.x() - 6);
  // The same vertically: a text too near the band's top goes below the point, and one too near the
  // bottom goes above it. The bottom is checked last and so has the final word.
  if (rect.top() < band.top() + 2) rect.moveTop(at.y() + 4);
  if (rect.bottom() > band.bottom() - 2) rect.moveBottom(at.y() - 4);
  return rect;
}

// The index of the one value present, or nothing when there is none or more than one; two or more
// are joined by a line and get no numbers.
std::optional<std::size_t> LoneValue(const std::vector<std::optional<double>>& values) {
  std::optional<std::size_t> lone;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (!values[i]) continue;
    if (lone) return std::nullopt;
    lone = i;
  }
  return lone;
}

void AddLoneValue(std::vector<PlacedText>& texts, const QRectF& band, const ChartScale& scale,
                  const std::vector<std::optional<double>>& values, const HistoryChart& c,
                  const char* prefix, const QColor& colour, bool above,
                  const QFontMetricsF& metrics) {
  const std::optional<std::size_t> lone = LoneValue(values);
  if (!lone) return;
  // The chart's figures are millimetres; its words name them in its units.
  const QString text = QString::fromStdString(
      prefix + FormatLength(*values[*lone], Kept::kMillimetre, c.units, {.decimals = 3}));
  const QPointF at(XOf(band, *lone, c.bands), YOf(band, scale, *values[*lone]));
  texts.push_back({BesidePoint(at, above, text, metrics, band), text, colour,
                   Qt::AlignLeft | Qt::AlignVCenter, true});
}

// The frame and the scale's grid lines.
void Frame(QPainter& painter, const QRectF& band, const ChartScale& scale) {
  for (const ChartTick& tick : scale.ticks) {
    const double y = YOf(band, scale, tick.value);
    painter.setPen(QPen(kGrid, 1));
    painter.drawLine(QPointF(band.left(), y), QPointF(band.right(), y));
  }
  // paintEvent draws the grinds' marks with this pen, which is still set when Frame returns.
  painter.setPen(QPen(kAxis, 1));
  painter.drawRect(band);
}

// The values over the grinds, joined by lines.
void Series(QPainter& painter, const QRectF& band, const ChartScale& scale,
            const std::vector<std::optional<double>>& values, std::size_t count,
            const QColor& colour) {
  QPainterPath path;
  bool started = false;
  painter.setPen(QPen(colour, 1.5));
  for (std::size_t i = 0; i < values.size(); ++i) {
    // A grind without a value leaves no break in the line: with values for grinds 1 and 3 alone,
    // their points are joined directly, and grind 2 keeps its empty place between them.
    if (!values[i]) continue;
    const QPointF at(XOf(band, i, count), YOf(band, scale, *values[i]));
    started ? path.lineTo(at) : path.moveTo(at);
    started = true;
    painter.drawEllipse(at, 3, 3);
  }
  painter.drawPath(path);
}

}  // namespace

HistoryPlotLayout LayOutHistoryPlot(const HistoryChart& c, const QFont& font, QRectF area) {
  HistoryPlotLayout layout;
  const QFontMetricsF metrics(font);
  const double line = metrics.height();
  // Room on the left for the widest value.
  double valueWidth = 0;
  // The widest value of both scales sets one left edge for the two charts; otherwise a grind would
  // stand at different places in them.
  for (const ChartScale* scale : {&c.diameterScale, &c.crownScale}) {
    for (const ChartTick& tick : scale->ticks) {
      valueWidth = std::max(valueWidth, metrics.horizontalAdvance(FromCp1250(tick.text)));
    }
  }
  area.adjust(0, 4, -8, 0);
  const double left = area.left() + valueWidth + 10, right = area.right();
  std::vector<Legend> diameterWords = {{FromCp1250(c.diameterScale.title), kAxis}};
  // The scrap line and the forecast are painted under the same conditions, so no words stand here
  // for a line that is not drawn.
  if (c.grinds > 0 && c.scrap) diameterWords.push_back({FromCp1250(c.scrapLabel), kScrap});
  if (c.grinds > 0 && c.forecast)
    diameterWords.push_back({FromCp1250(c.forecast->label), kDiameter});
  const std::vector<Legend> crownWords = {{FromCp1250(c.crownScale.title), kCrown},
                                          {QStringLiteral("h"), kH}};
  // The words above each chart first, for their height; then the charts share the rest,
  // and the crown's words move down to stand above theirs.
  const double diameterHeader =
      FlowAbove(layout.texts, diameterWords, metrics, left, right, area.top());
  // Must be taken between the two FlowAbove calls: from here on the texts are the crown's words,
  // placed from y 0 until the chart's top is known.
  const std::size_t crownWordsFrom = layout.texts.size();
  const double crownHeader = FlowAbove(layout.texts, crownWords, metrics, left, right, 0);
  const double numbers = line + 6, gap = 6;
  // With a height of 400, headers of 20 each and numbers of 21, each band gets (400 - 20 - 20 - 42
  // - 6) / 2 = 156, and the crown's numbers end exactly at 400. An area too low for the texts
  // gives bands of height 0, not negative ones.
  const double band =
      std::max(0.0, (area.height() - diameterHeader - crownHeader - 2 * numbers - gap) / 2);
  layout.diameters = QRectF(left, area.top() + diameterHeader, right - left, band);
  layout.crowns =
      QRectF(left, layout.diameters.bottom() + numbers + gap + crownHeader, right - left, band);
  // Has to run before more texts are added, or those would move too. With the crowns' top at 300
  // and a header of 20, a word at y 0 moves to 280.
  for (std::size_t i = crownWordsFrom; i < layout.texts.size(); ++i) {
    layout.texts[i].rect.translate(0, layout.crowns.top() - crownHeader);
  }
  ValuesBeside(layout.texts, layout.diameters, c.diameterScale, metrics, area.left());
  ValuesBeside(layout.texts, layout.crowns, c.crownScale, metrics, area.left());
  // What follows places texts by grind through XOf, which divides by the number of bands; an empty
  // history keeps its titles and scale values.
  if (c.grinds == 0) return layout;
  NumbersBelow(layout.texts, layout.diameters, c, metrics, right);
  NumbersBelow(layout.texts, layout.crowns, c, metrics, right);
  AddLoneValue(layout.texts, layout.diameters, c.diameterScale, c.diameterAfter, c, "", kDiameter,
               true, metrics);
  // A lone grind's crown and its h: the higher one's number above it, the other's below.
  const std::optional<std::size_t> crown = LoneValue(c.achievedCrown);
  // A crown of 0.20 with an h of 0.25 gives false, so h's number goes above and the crown's below.
  // When they are equal, or either is missing, the crown's side is above and h's below. h needs an
  // entry at the lone crown's index.
  const bool crownAbove = !crown || !c.h[*crown] || *c.achievedCrown[*crown] >= *c.h[*crown];
  AddLoneValue(layout.texts, layout.crowns, c.crownScale, c.achievedCrown, c, "", kCrown,
               crownAbove, metrics);
  AddLoneValue(layout.texts, layout.crowns, c.crownScale, c.h, c, "h ", kH, !crownAbove, metrics);
  return layout;
}

HistoryPlot::HistoryPlot(QWidget* parent) : QWidget(parent) {
  setMinimumHeight(160);
}

// Keeps the chart and asks for a repaint; no layout is stored that could go stale.
void HistoryPlot::SetChart(HistoryChart chart) {
  chart_ = std::move(chart);
  update();
}

HistoryPlotLayout HistoryPlot::Layout() const {
  return LayOutHistoryPlot(chart_, font(), QRectF(rect()));
}

void HistoryPlot::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  painter.setRenderHint(QPainter::Antialiasing);
  const HistoryPlotLayout layout = Layout();
  Frame(painter, layout.diameters, chart_.diameterScale);
  Frame(painter, layout.crowns, chart_.crownScale);
  if (chart_.grinds > 0) {
    for (const ChartTick& tick : chart_.grindTicks) {
      for (const QRectF* band : {&layout.diameters, &layout.crowns}) {
        const double x = XOf(*band, static_cast<std::size_t>(tick.value) - 1, chart_.bands);
        painter.drawLine(QPointF(x, band->bottom()), QPointF(x, band->bottom() + 3));
      }
    }
    if (chart_.scrap) {
      const double y = YOf(layout.diameters, chart_.diameterScale, *chart_.scrap);
      painter.setPen(QPen(kScrap, 1.5, Qt::DashLine));
      painter.drawLine(QPointF(layout.diameters.left(), y), QPointF(layout.diameters.right(), y));
    }
    Series(painter, layout.diameters, chart_.diameterScale, chart_.diameterAfter, chart_.bands,
           kDiameter);
    // h goes first, so the crown's line lies on top where the two meet.
    Series(painter, layout.crowns, chart_.crownScale, chart_.h, chart_.bands, kH);
    Series(painter, layout.crowns, chart_.crownScale, chart_.achievedCrown, chart_.bands, kCrown);
    if (const std::optional<ChartForecast>& f = chart_.forecast) {
      painter.setPen(QPen(kDiameter, 1.5, Qt::DashLine));
      // fromBand and toBand go to XOf as they are, as indexes from 0, unlike the ticks' values
      // above.
      painter.drawLine(QPointF(XOf(layout.diameters, f->fromBand, chart_.bands),
                               YOf(layout.diameters, chart_.diameterScale, f->fromDiameter)),
                       QPointF(XOf(layout.diameters, f->toBand, chart_.bands),
                               YOf(layout.diameters, chart_.diameterScale, f->toDiameter)));
    }
  }
  // The texts come last, so that no line or point is drawn over them.
  for (const PlacedText& text : layout.texts) {
    painter.setPen(text.colour);
    painter.drawText(text.rect, text.flags, text.text);
  }
}

}  // namespace brimtal
