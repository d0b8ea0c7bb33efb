// The crown plot's geometry: where things land for given inputs, on an image.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "app/crown_plot.h"
#include "app/protocol_document.h"
#include "geometry/crown_formulas.h"
#include "geometry/measuring_points.h"
#include "report/protocol.h"
#include "session/measuring_sheet.h"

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
  return MakePlotSeries({crown, points, measurements, 0});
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

// The pages of the PDF: a first page of 22 rows below the plot, the signatures below the
// last rows, or alone on a page of their own where they no longer fit.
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
