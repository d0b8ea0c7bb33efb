// The crown plot's geometry: where things land for given inputs, on an image.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <limits>
#include <optional>

#include "app/control_chart_painter.h"
#include "app/crown_plot.h"
#include "app/plot_view.h"
#include "app/protocol_document.h"
#include "app/qt_text.h"
#include "app/text_lines.h"
#include "geometry/crown_formulas.h"
#include "geometry/measuring_points.h"
#include "report/protocol.h"
#include "session/measuring_sheet.h"
#include "session/plot_axes.h"

namespace brimtal {
namespace {

// L 2 m, h 0.1 mm, M 300; one reading out at 900 mm left, one within at 300 mm right.
PlotSeries Example(bool withReadings = true) {
  CrownState crown;
  crown.ValL = 2;
  crown.ValV = 0.1;
  crown.ValM = 300;
  crown.OkL = crown.OkV = crown.OkM = 1;
  const std::vector<MeasuringPoint> points = MeasuringPoints(2, CrownDiameter(2, 0.1), 300);
  Measurements measurements;
  measurements.readings.resize(points.size());
  if (withReadings) {
    measurements.readings[3].left = 0.121;
    measurements.readings[1].right = 0.009;
  }
  measurements.tolerance = 0.005;
  return MakePlotSeries({crown, points, measurements, kCzech});
}

bool Reddish(QRgb c) {
  return qRed(c) > 150 && qGreen(c) < 120 && qBlue(c) < 120;
}
bool Greenish(QRgb c) {
  return qGreen(c) > 100 && qRed(c) < 100 && qBlue(c) < 100;
}

// Antialiased ink spreads over a pixel or two.
template <typename Colour>
bool InkNear(const QImage& image, QPointF at, Colour colour) {
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      if (colour(image.pixel(at.toPoint() + QPoint(dx, dy)))) return true;
    }
  }
  return false;
}

TEST(CrownPlot, SpansTheCylinderAndDrawsTheDepthDownwards) {
  const PlotSeries data = Example();
  const CrownPlot plot(data, QRectF(0, 0, 800, 400));
  const QRectF frame = plot.frame();
  EXPECT_DOUBLE_EQ(plot.Map(-1000, 0).x(), frame.left());
  EXPECT_DOUBLE_EQ(plot.Map(1000, 0).x(), frame.right());
  EXPECT_DOUBLE_EQ(plot.Map(0, 0).x(), frame.center().x());
  // The ends lie below the middle: depth grows downwards, as the roll looks.
  EXPECT_GT(plot.Map(1000, 0.1).y(), plot.Map(0, 0).y() + 100);
  // The band and the highest reading fit inside the frame.
  EXPECT_TRUE(frame.contains(plot.Map(-900, 0.121)));
  EXPECT_TRUE(frame.contains(plot.Map(0, -0.005)));
  // The stated exaggeration is the ratio of the two scales.
  const double perMmX = frame.width() / 2000;
  const double perMmY = (plot.Map(0, 0.1).y() - plot.Map(0, 0).y()) / 0.1;
  EXPECT_NEAR(plot.Exaggeration(), perMmY / perMmX, 1e-6);
  EXPECT_GT(plot.Exaggeration(), 1000);
}

TEST(CrownPlot, MarksAReadingOutOfToleranceWithARedCrossAndOneWithinWithACircle) {
  const PlotSeries data = Example();
  QImage image(800, 400, QImage::Format_RGB32);
  image.fill(Qt::white);
  const QRectF area(0, 0, 800, 400);
  {
    QPainter painter(&image);
    CrownPlot(data, area).Paint(painter);
  }
  const CrownPlot plot(data, area);
  // A cross has ink at its centre; a circle has it on its rim, not at its centre.
  EXPECT_TRUE(InkNear(image, plot.Map(-900, 0.121), Reddish));
  const QPointF within = plot.Map(300, 0.009);
  const double radius = 400.0 / 40 * 0.5;
  EXPECT_TRUE(InkNear(image, within + QPointF(radius, 0), Greenish));
  EXPECT_TRUE(InkNear(image, within - QPointF(0, radius), Greenish));
  EXPECT_FALSE(InkNear(image, within, Reddish));
  // With no readings nothing is marked there.
  const PlotSeries bare = Example(false);
  QImage empty(800, 400, QImage::Format_RGB32);
  empty.fill(Qt::white);
  {
    QPainter painter(&empty);
    CrownPlot(bare, area).Paint(painter);
  }
  EXPECT_FALSE(InkNear(empty, CrownPlot(bare, area).Map(-900, 0.121), Reddish));
}

TEST(CrownPlot, GeometryScalesWithTheArea) {
  const PlotSeries data = Example();
  const CrownPlot normal(data, QRectF(0, 0, 800, 400));
  const CrownPlot dense(data, QRectF(0, 0, 1600, 800));
  // Within a pixel: the legend's room follows whole font sizes.
  EXPECT_NEAR(dense.Map(-900, 0.121).x(), 2 * normal.Map(-900, 0.121).x(), 1.0);
  EXPECT_NEAR(dense.Map(-900, 0.121).y(), 2 * normal.Map(-900, 0.121).y(), 1.0);
}

TEST(CrownPlot, PaintsAtTheDevicesPixelRatio) {
  // At 150 % or 200 % scaling the plot is painted in device pixels: its marks land where
  // the logical geometry says, at twice the place, with their shapes kept.
  const PlotSeries data = Example();
  const QRectF area(0, 0, 800, 400);
  QImage image(1600, 800, QImage::Format_RGB32);
  image.setDevicePixelRatio(2);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    CrownPlot(data, area).Paint(painter);
  }
  const QPointF cross = CrownPlot(data, area).Map(-900, 0.121) * 2;
  EXPECT_TRUE(InkNear(image, cross, Reddish));
  // The cross's arms are diagonal: straight above its centre, between the arms, is paper.
  const QPoint above = (cross + QPointF(0, -7)).toPoint();
  EXPECT_FALSE(Reddish(image.pixel(above))) << above.x() << "," << above.y();
}

// Every value a field accepts, at its extremes, paints the plot in the window and in the
// PDF, with a bounded number of ticks; so does a profile that is refused, were it ever to
// reach the painter. A painter that steps through a range a hair wide never ends.
TEST(CrownPlot, PaintsEveryAcceptedExtremeWithBoundedTicks) {
  const double denormal = std::numeric_limits<double>::denorm_min();
  const auto polynomial = [](std::size_t index, double a) {
    CrownShape shape;
    shape.kind = ShapeKind::kPolynomial;
    shape.coefficients[index] = a;
    return shape;
  };
  const auto cosine = [](double angle) {
    CrownShape shape;
    shape.kind = ShapeKind::kCosine;
    shape.angle = angle;
    return shape;
  };
  const auto table = [](double depth) {
    CrownShape shape;
    shape.kind = ShapeKind::kPointTable;
    shape.table = {{-1000, depth}, {0, 0}, {1000, depth}};
    return shape;
  };
  struct Case {
    const char* name;
    CrownShape shape;
    std::optional<double> reading, tolerance;
  };
  const Case cases[] = {
      {"a2 -1.25e-100", polynomial(1, -1.25e-100), {}, {}},
      {"a2 -1.25e-25", polynomial(1, -1.25e-25), {}, 0.005},
      {"a2 -1.25e-10", polynomial(1, -1.25e-10), 0.1, 0.005},
      {"a1 1e-300", polynomial(0, 1e-300), {}, {}},
      {"a5 1e300", polynomial(4, 1e300), {}, {}},
      {"a3 denormal", polynomial(2, denormal), {}, {}},
      {"all zero", polynomial(0, 0), {}, {}},
      {"angle 1e-300", cosine(1e-300), {}, {}},
      {"angle denormal", cosine(denormal), {}, {}},
      {"angle 180", cosine(180), 1e300, {}},
      {"table 1e-300", table(1e-300), {}, {}},
      {"table 1e300", table(1e300), {}, {}},
      {"table flat", table(0), 0.0, 0.0},
      {"circle, reading 1e300", CrownShape{}, 1e300, 1e300},
      {"circle, reading -1e300", CrownShape{}, -1e300, {}},
      {"circle, reading denormal", CrownShape{}, denormal, denormal},
      {"circle, tolerance 1e-300", CrownShape{}, 1e-300, 1e-300},
      {"circle, largest reading", CrownShape{}, std::numeric_limits<double>::max(),
       std::numeric_limits<double>::max()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CrownState crown;
    crown.ValL = 2;
    crown.ValV = 0.1;
    crown.ValM = 250;
    crown.OkL = crown.OkV = crown.OkM = 1;
    const ShapeProfile profile(c.shape, crown.ValL, crown.ValV);
    std::vector<MeasuringPoint> points = MeasuringPoints(2, CrownDiameter(2, 0.1), 250);
    Measurements measurements;
    measurements.readings.resize(points.size());
    measurements.tolerance = c.tolerance;
    for (PointReadings& r : measurements.readings) r.left = r.right = c.reading;
    const SheetSource source{crown, points, measurements, kEnglish, &profile};
    const MeasuringSheet sheet = MakeMeasuringSheet(source);

    const CrownPlot plot(sheet.plot, QRectF(0, 0, 800, 400));
    EXPECT_LE(plot.lengthTicks().size(), kMostAxisTicks);
    EXPECT_LE(plot.depthTicks().size(), kMostAxisTicks);
    EXPECT_GE(plot.depthTicks().size(), 2u);
    for (const AxisTick& tick : plot.depthTicks()) {
      EXPECT_EQ(tick.label.find("-0.0000"), std::string::npos) << tick.label;
      EXPECT_LE(tick.label.size(), 12u) << tick.label;
    }
    QImage image(800, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      plot.Paint(painter);
    }
    // The window's own widget, painted offscreen.
    PlotView view(nullptr);
    view.resize(700, 300);
    view.SetSeries(sheet.plot);
    EXPECT_FALSE(view.grab().isNull());
    // And the PDF of the same sheet.
    const std::string pdf = RenderPdf({sheet, QStringLiteral("2026-12-16 12:00")});
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  }
}

// The pages of the PDF: a first page of 22 rows below the plot, the signatures below the
// last rows, or alone on a page of their own where they no longer fit.
// A chart's words are broken between words where a line is too short, and cut only where
// the lines run out: a German moving-range title takes two lines, not "[Anteil der Tol...".
TEST(ChartWords, ATextTooLongForItsLineTakesTheNextInsteadOfBeingCut) {
  QImage image(10, 10, QImage::Format_RGB32);
  QPainter painter(&image);
  const QFontMetricsF metrics(painter.font());
  const QString title = QString::fromUtf8(
      "Abweichung der \xc3\x9c"
      "berh\xc3\xb6hung: Gleitende Spannweite [Anteil der Toleranz]");
  const double width = metrics.horizontalAdvance(title) * 0.6;
  struct Case {
    const char* name;
    QString text;
    double width;
    int most;
    int lines;   // how many
    bool whole;  // every word there, none elided
  };
  const Case cases[] = {
      {"fits", QStringLiteral("Diameter after [mm]"), 1000, 2, 1, true},
      {"two lines", title, width, 2, 2, true},
      {"any number", title, width / 3, 0, -1, true},
      {"lines run out", title, width / 3, 2, 2, false},
      {"a word wider than the line", QStringLiteral("Ausmusterungsdurchmesser"), 40, 0, 1, false},
  };
  for (const Case& c : cases) {
    const QStringList lines = WrappedLines(c.text, metrics, c.width, c.most);
    if (c.lines > 0) {
      EXPECT_EQ(lines.size(), c.lines) << c.name;
    }
    for (const QString& line : lines) {
      EXPECT_LE(metrics.horizontalAdvance(line), c.width + 0.5)
          << c.name << ": " << line.toStdString();
    }
    EXPECT_EQ(lines.join(QLatin1Char(' ')) == c.text, c.whole) << c.name;
  }
  EXPECT_EQ(ChartTitleLines(metrics, width, ToCp1250(title)), 2);
  EXPECT_EQ(ChartTitleLines(metrics, 1000, "Histogram"), 1);
}

TEST(ProtocolPages, SignaturesGoOnAPageOfTheirOwnOnlyWhenTheyDoNotFit) {
  struct Case {
    std::size_t rows;
    std::vector<std::size_t> starts;
  };
  for (const Case& c : {Case{0, {0}}, Case{5, {0}}, Case{16, {0}}, Case{17, {0, 17}},
                        Case{22, {0, 22}}, Case{23, {0, 22}}}) {
    EXPECT_EQ(PageStarts(c.rows), c.starts) << c.rows << " rows";
  }
  // A long table: every row on exactly one page, the heading repeated on each.
  const std::vector<std::size_t> starts = PageStarts(301);
  EXPECT_GE(starts.size(), 6u);
  for (std::size_t i = 1; i < starts.size(); ++i) EXPECT_GT(starts[i], starts[i - 1]);
  EXPECT_LE(starts.back(), 301u);
}

}  // namespace
}  // namespace brimtal
