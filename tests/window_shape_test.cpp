// The shape in the measuring panel: chosen, its parameters typed and checked as they are
// left, a table imported; the rows D, VK and RK, the table's targets and the documents
// follow.

#include <QComboBox>
#include <QPushButton>

#include "app/plot_view.h"
#include "window_fixture.h"

namespace brimtal::testing {
namespace {

class ShapeWindowTest : public MeasurementTest {
 protected:
  void Choose(ShapeKind kind) {
    QComboBox* combo = window->pnMeasuring->cbShape;
    combo->setCurrentIndex(static_cast<int>(kind));
    Q_EMIT combo->activated(static_cast<int>(kind));
  }
  // Types into a parameter field and leaves it with Tab, as the operator does.
  void Leave(QLineEdit* field, const QString& text) {
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    Type(field, text);
    QTest::keyClick(field, Qt::Key_Tab);
  }
};

TEST_F(ShapeWindowTest, ACosineShowsItsAngleAndTargetsAndTheCirclesRowsSaySo) {
  StartMeasuring(U("0.005"));
  MeasuringPanel& panel = *window->pnMeasuring;
  EXPECT_TRUE(panel.cbShape->isVisible());
  EXPECT_FALSE(panel.edShapeAngle->isVisible());
  EXPECT_EQ(Cell(1, 1), U("0.009"));
  Choose(ShapeKind::kCosine);
  EXPECT_TRUE(panel.edShapeAngle->isVisible());
  EXPECT_FALSE(panel.edShapeCoefficients[0]->isVisible());
  EXPECT_EQ(window->edR->text(), U("circle only"));
  EXPECT_EQ(window->edRK->text(), U("circle only"));
  Leave(panel.edShapeAngle, U("60"));
  // 300 mm of 1000: h (1 - cos 18) / (1 - cos 60).
  EXPECT_EQ(Cell(1, 1), U("0.010"));
  EXPECT_TRUE(panel.lbShapePost->text().isEmpty());
  EXPECT_TRUE(window->btPdf->isEnabled());

  Leave(panel.edShapeAngle, U("0"));
  EXPECT_EQ(panel.lbShapePost->text(), U("Min. value  >  0.000 \u00b0"));
  EXPECT_EQ(panel.edShapeAngle->text(), U("0"));  // kept to be corrected
  EXPECT_FALSE(window->btPdf->isEnabled());
  Leave(panel.edShapeAngle, U("120"));
  EXPECT_TRUE(window->btPdf->isEnabled());

  Choose(ShapeKind::kCircle);
  EXPECT_EQ(window->edR->text(), U("10.000"));
  EXPECT_EQ(Cell(1, 1), U("0.009"));
}

TEST_F(ShapeWindowTest, AnImportedAsymmetricTableShowsATargetOnEachSide) {
  StartMeasuring(U("0.005"));
  MeasuringPanel& panel = *window->pnMeasuring;
  WriteFile(dir / "cvc.csv", "x;depth\r\n-1000;-0,02\r\n0;0\r\n1000;0,02\r\n");
  Choose(ShapeKind::kPointTable);
  // Without a table yet the shape says what it lacks, and no document is offered.
  EXPECT_EQ(panel.lbShapePost->text(), U("Number of points: Min. value  >  2"));
  EXPECT_FALSE(window->btPdf->isEnabled());
  fileDialog->answer = QString::fromStdString(dir / "cvc.csv");
  ASSERT_TRUE(panel.btShapeImport->isVisible());
  QTest::mouseClick(panel.btShapeImport, Qt::LeftButton);
  EXPECT_TRUE(panel.lbShapePost->text().isEmpty()) << panel.lbShapePost->text().toStdString();
  EXPECT_EQ(Cell(4, 1), U("-0.020 / 0.020"));
  EXPECT_TRUE(window->btPdf->isEnabled());

  WriteFile(dir / "bad.csv", "x;depth\r\n-1000;0\r\n1000;0\r\n500;0\r\n");
  fileDialog->answer = QString::fromStdString(dir / "bad.csv");
  QTest::mouseClick(panel.btShapeImport, Qt::LeftButton);
  EXPECT_EQ(panel.lbShapePost->text(), U("line 4: x must increase"));
  EXPECT_EQ(Cell(4, 1), U("-0.020 / 0.020"));  // nothing changed
}

TEST_F(ShapeWindowTest, APolynomialsCoefficientsAreCheckedAsTheyAreLeft) {
  StartMeasuring(U("0.005"));
  MeasuringPanel& panel = *window->pnMeasuring;
  Choose(ShapeKind::kPolynomial);
  for (QLineEdit* field : panel.edShapeCoefficients) EXPECT_TRUE(field->isVisible());
  EXPECT_EQ(panel.lbShapePost->text(), U("Profile depth: Min. value  >  0.001 mm"));
  Leave(panel.edShapeCoefficients[1], U("-1e-7"));
  EXPECT_EQ(panel.edShapeCoefficients[1]->text(), U("-1e-07"));
  EXPECT_TRUE(panel.lbShapePost->text().isEmpty());
  EXPECT_EQ(Cell(4, 1), U("0.100"));
  Leave(panel.edShapeCoefficients[4], U("x"));
  EXPECT_EQ(panel.lbShapePost->text(), U("Not a number"));
  EXPECT_FALSE(window->btPdf->isEnabled());
}

}  // namespace
}  // namespace brimtal::testing
