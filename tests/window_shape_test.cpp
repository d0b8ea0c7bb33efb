// The shape in the measuring panel: chosen, its parameters typed and checked as they are
// left, a table imported; the rows D, VK and RK, the table's targets and the documents
// follow.

#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <initializer_list>
#include <set>

#include "app/captions.h"
#include "app/plot_view.h"
#include "app/point_table_dialog.h"
#include "app/qt_text.h"
#include "texts/text_table.h"
#include "window_fixture.h"

namespace brimtal::testing {
namespace {

class ShapeWindowTest : public MeasurementTest {
 protected:
  void Choose(ShapeKind kind) {
    QComboBox* combo = Find<QComboBox>(window, "cbShape");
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
  MeasuringPanel& panel = *Find<MeasuringPanel>(window, "pnMeasuring");
  EXPECT_TRUE(Find<QComboBox>(&panel, "cbShape")->isVisible());
  EXPECT_FALSE(Find<QLineEdit>(&panel, "edShapeAngle")->isVisible());
  EXPECT_EQ(Cell(1, 1), U("0.009"));
  Choose(ShapeKind::kCosine);
  EXPECT_TRUE(Find<QLineEdit>(&panel, "edShapeAngle")->isVisible());
  EXPECT_FALSE(Find<QLineEdit>(&panel, "edShapeA1")->isVisible());
  EXPECT_EQ(Find<QLineEdit>(window, "edR")->text(), U("circle only"));
  EXPECT_EQ(Find<QLineEdit>(window, "edRK")->text(), U("circle only"));
  Leave(Find<QLineEdit>(&panel, "edShapeAngle"), U("60"));
  // 300 mm of 1000: h (1 - cos 18) / (1 - cos 60).
  EXPECT_EQ(Cell(1, 1), U("0.010"));
  EXPECT_TRUE(Find<QLabel>(&panel, "lbShapePost")->text().isEmpty());
  EXPECT_TRUE(Find<QPushButton>(window, "btPdf")->isEnabled());

  Leave(Find<QLineEdit>(&panel, "edShapeAngle"), U("0"));
  EXPECT_EQ(Find<QLabel>(&panel, "lbShapePost")->text(), U("Min. value  >  0.000 \u00b0"));
  EXPECT_EQ(Find<QLineEdit>(&panel, "edShapeAngle")->text(), U("0"));  // kept to be corrected
  EXPECT_FALSE(Find<QPushButton>(window, "btPdf")->isEnabled());
  Leave(Find<QLineEdit>(&panel, "edShapeAngle"), U("120"));
  EXPECT_TRUE(Find<QPushButton>(window, "btPdf")->isEnabled());

  Choose(ShapeKind::kCircle);
  EXPECT_EQ(Find<QLineEdit>(window, "edR")->text(), U("10.000"));
  EXPECT_EQ(Cell(1, 1), U("0.009"));
}

TEST_F(ShapeWindowTest, AnImportedAsymmetricTableShowsATargetOnEachSide) {
  StartMeasuring(U("0.005"));
  MeasuringPanel& panel = *Find<MeasuringPanel>(window, "pnMeasuring");
  WriteFile(dir / "cvc.csv", "x;depth\r\n-1000;-0,02\r\n0;0\r\n1000;0,02\r\n");
  Choose(ShapeKind::kPointTable);
  // Without a table yet the shape says what it lacks, and no document is offered.
  EXPECT_EQ(Find<QLabel>(&panel, "lbShapePost")->text(), U("Number of points: at least 2"));
  EXPECT_FALSE(Find<QPushButton>(window, "btPdf")->isEnabled());
  fileDialog->answer = QString::fromStdString(dir / "cvc.csv");
  ASSERT_TRUE(Find<QPushButton>(&panel, "btShapeImport")->isVisible());
  QTest::mouseClick(Find<QPushButton>(&panel, "btShapeImport"), Qt::LeftButton);
  EXPECT_TRUE(Find<QLabel>(&panel, "lbShapePost")->text().isEmpty())
      << Find<QLabel>(&panel, "lbShapePost")->text().toStdString();
  EXPECT_EQ(Cell(4, 1), U("-0.020 / 0.020"));
  EXPECT_TRUE(Find<QPushButton>(window, "btPdf")->isEnabled());

  WriteFile(dir / "bad.csv", "x;depth\r\n-1000;0\r\n1000;0\r\n500;0\r\n");
  fileDialog->answer = QString::fromStdString(dir / "bad.csv");
  QTest::mouseClick(Find<QPushButton>(&panel, "btShapeImport"), Qt::LeftButton);
  EXPECT_EQ(Find<QLabel>(&panel, "lbShapePost")->text(), U("line 4: x must increase"));
  EXPECT_EQ(Cell(4, 1), U("-0.020 / 0.020"));  // nothing changed
}

TEST_F(ShapeWindowTest, APolynomialsCoefficientsAreCheckedAsTheyAreLeft) {
  StartMeasuring(U("0.005"));
  MeasuringPanel& panel = *Find<MeasuringPanel>(window, "pnMeasuring");
  Choose(ShapeKind::kPolynomial);
  for (QLineEdit* field : FindRow<QLineEdit>(&panel, "edShapeA", 5))
    EXPECT_TRUE(field->isVisible());
  EXPECT_EQ(Find<QLabel>(&panel, "lbShapePost")->text(),
            U("Profile depth: Min. value  >  0.001 mm"));
  Leave(Find<QLineEdit>(&panel, "edShapeA2"), U("-1e-7"));
  EXPECT_EQ(Find<QLineEdit>(&panel, "edShapeA2")->text(), U("-1e-07"));
  EXPECT_TRUE(Find<QLabel>(&panel, "lbShapePost")->text().isEmpty());
  EXPECT_EQ(Cell(4, 1), U("0.100"));
  Leave(Find<QLineEdit>(&panel, "edShapeA5"), U("x"));
  EXPECT_EQ(Find<QLabel>(&panel, "lbShapePost")->text(), U("Not a number"));
  EXPECT_FALSE(Find<QPushButton>(window, "btPdf")->isEnabled());
}

// One zero too many in a coefficient: the profile is refused as flat, the plot shows
// nothing rather than spinning in its axis, and the window paints and answers.
TEST_F(ShapeWindowTest, AFlatPolynomialIsNeitherPlottedNorFreezesTheWindow) {
  StartMeasuring(U("0.005"));
  MeasuringPanel& panel = *Find<MeasuringPanel>(window, "pnMeasuring");
  Choose(ShapeKind::kPolynomial);
  for (const char* a2 : {"-1.25e-100", "-1.25e-25", "-1.25e-7"}) {
    SCOPED_TRACE(a2);
    Leave(Find<QLineEdit>(&panel, "edShapeA2"), U(a2));
    QTest::qWait(2 * PlotView::kGatherMilliseconds);
    EXPECT_FALSE(window->grab().isNull());
    ASSERT_NE(Find<PlotView>(&panel, "pvCrown"), nullptr);
    const bool flat = std::string(a2) != "-1.25e-7";
    EXPECT_EQ(Find<PlotView>(&panel, "pvCrown")->isVisible(), !flat);
    EXPECT_EQ(Find<PlotView>(&panel, "pvCrown")->series().target.empty(), flat);
    EXPECT_EQ(Find<QLabel>(&panel, "lbShapePost")->text().isEmpty(), !flat);
  }
}

// A refused import says why and changes nothing: the rows, Calculate, the tolerance, the
// shape's fields and the table stay where they are, and so does the focus.
TEST_F(ShapeWindowTest, ARefusedImportSaysWhyAndChangesNothing) {
  StartMeasuring(U("0.005"));
  MeasuringPanel& panel = *Find<MeasuringPanel>(window, "pnMeasuring");
  Choose(ShapeKind::kPointTable);
  WriteFile(dir / "good.csv",
            "-1000;0,1\r\n-600;0,036\r\n-300;0,009\r\n0;0\r\n300;0,009\r\n600;0,036\r\n"
            "1000;0,1\r\n");
  WriteFile(dir / "back.csv", "-1000;0,1\r\n0;0\r\n-500;0,03\r\n1000;0,1\r\n");
  WriteFile(dir / "word.csv", "-1000;0,1\r\n0;0\r\nhalf;0,03\r\n1000;0,1\r\n");
  fileDialog->answer = QString::fromStdString(dir / "good.csv");
  Find<QPushButton>(&panel, "btShapeImport")->setFocus();
  QTest::keyClick(Find<QPushButton>(&panel, "btShapeImport"), Qt::Key_Space);
  ASSERT_TRUE(Find<QLabel>(&panel, "lbShapePost")->text().isEmpty())
      << Find<QLabel>(&panel, "lbShapePost")->text().toStdString();
  const QString target = Cell(1, 1);
  for (auto [file, reason] :
       {std::pair{"back.csv", "line 3: x must increase"}, {"word.csv", "line 3: Not a number"}}) {
    SCOPED_TRACE(file);
    fileDialog->answer = QString::fromStdString(dir / file);
    QTest::keyClick(Find<QPushButton>(&panel, "btShapeImport"), Qt::Key_Space);
    EXPECT_TRUE(Find<QLabel>(&panel, "lbShapePost")->isVisible());
    EXPECT_EQ(Find<QLabel>(&panel, "lbShapePost")->text(), U(reason));
    for (QWidget* kept : std::initializer_list<QWidget*>{
             Find<QLineEdit>(window, "edR"), Find<QLineEdit>(window, "edVK"),
             Find<QLineEdit>(window, "edRK"), Find<QPushButton>(window, "btVypocet"),
             Find<QLineEdit>(&panel, "edTolerance"), Find<QLineEdit>(&panel, "edRoll"),
             Find<QComboBox>(&panel, "cbShape"), Find<QPushButton>(&panel, "btShapeTable"),
             Find<QPushButton>(&panel, "btShapeImport"),
             Find<ReadingTable>(&panel, "tbReadings")}) {
      EXPECT_TRUE(kept->isVisible()) << kept->objectName().toStdString();
    }
    EXPECT_EQ(Find<QLineEdit>(window, "edR")->text(), U("circle only"));
    EXPECT_EQ(Focused(), Find<QPushButton>(&panel, "btShapeImport"));
    EXPECT_EQ(Cell(1, 1), target);
  }
}

// Tab follows the drawn order: the grind's fields, the shape and its fields, the table;
// Shift+Tab goes back the same way. Enter in a shape's field accepts it and moves on, so
// that what is typed next goes into the next field, never onto the end of the number.
TEST_F(ShapeWindowTest, TheKeyboardGoesThroughTheShapesFieldsInTheirDrawnOrder) {
  StartMeasuring(U("0.005"));
  MeasuringPanel& panel = *Find<MeasuringPanel>(window, "pnMeasuring");
  Choose(ShapeKind::kPolynomial);
  Find<QLineEdit>(&panel, "edDiameterAfter")->setFocus();
  QTRY_COMPARE(Focused(), Find<QLineEdit>(&panel, "edDiameterAfter"));
  std::vector<QWidget*> forward = {Find<QComboBox>(&panel, "cbShape")};
  for (QLineEdit* field : FindRow<QLineEdit>(&panel, "edShapeA", 5)) forward.push_back(field);
  forward.push_back(Find<ReadingTable>(&panel, "tbReadings"));
  for (QWidget* next : forward) {
    QTest::keyClick(Focused(), Qt::Key_Tab);
    EXPECT_EQ(Focused(), next) << Focused()->objectName().toStdString();
  }
  for (auto at = forward.rbegin() + 1; at != forward.rend(); ++at) {
    QTest::keyClick(Focused(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focused(), *at) << Focused()->objectName().toStdString();
  }
  QTest::keyClick(Focused(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(Focused(), Find<QLineEdit>(&panel, "edDiameterAfter"));

  // -1e-7, Enter, 5: a2 is -1e-7 and the 5 goes into a3.
  Find<QLineEdit>(&panel, "edShapeA2")->setFocus();
  QTRY_COMPARE(Focused(), Find<QLineEdit>(&panel, "edShapeA2"));
  TypeAndEnter(Find<QLineEdit>(&panel, "edShapeA2"), U("-1e-7"));
  EXPECT_EQ(Focused(), Find<QLineEdit>(&panel, "edShapeA3"));
  QTest::keyClicks(Focused(), U("5"));
  EXPECT_EQ(Find<QLineEdit>(&panel, "edShapeA2")->text(), U("-1e-07"));
  EXPECT_EQ(session->Inputs().shape().coefficients[1], -1e-7);
  // a3 back to 0 with Enter, on through a4 and a5, to the first reading.
  TypeAndEnter(Find<QLineEdit>(&panel, "edShapeA3"), U("0"));
  QTest::keyClick(Focused(), Qt::Key_Return);
  EXPECT_EQ(Focused(), Find<QLineEdit>(&panel, "edShapeA5"));
  QTest::keyClick(Focused(), Qt::Key_Return);
  EXPECT_EQ(Focused(), Find<ReadingTable>(&panel, "tbReadings"));
  EXPECT_EQ(Find<ReadingTable>(&panel, "tbReadings")->CurrentRow(), 0);

  // The cosine's angle the same way.
  Choose(ShapeKind::kCosine);
  Find<QLineEdit>(&panel, "edShapeAngle")->setFocus();
  QTRY_COMPARE(Focused(), Find<QLineEdit>(&panel, "edShapeAngle"));
  TypeAndEnter(Find<QLineEdit>(&panel, "edShapeAngle"), U("60"));
  EXPECT_EQ(session->Inputs().shape().angle, 60.0);
  EXPECT_EQ(Focused(), Find<ReadingTable>(&panel, "tbReadings"));
  // A point table: the shape, its two buttons, the table.
  Choose(ShapeKind::kPointTable);
  Find<QComboBox>(&panel, "cbShape")->setFocus();
  QTRY_COMPARE(Focused(), Find<QComboBox>(&panel, "cbShape"));
  for (QWidget* next : std::initializer_list<QWidget*>{Find<QPushButton>(&panel, "btShapeTable"),
                                                       Find<QPushButton>(&panel, "btShapeImport"),
                                                       Find<ReadingTable>(&panel, "tbReadings")}) {
    QTest::keyClick(Focused(), Qt::Key_Tab);
    EXPECT_EQ(Focused(), next) << Focused()->objectName().toStdString();
  }
  // Enter presses Import CSV... as it does every other button (cancelled here).
  Find<QPushButton>(&panel, "btShapeImport")->setFocus();
  QTRY_COMPARE(Focused(), Find<QPushButton>(&panel, "btShapeImport"));
  const std::size_t asked = fileDialog->requests.size();
  fileDialog->answer.reset();
  QTest::keyClick(Find<QPushButton>(&panel, "btShapeImport"), Qt::Key_Return);
  EXPECT_EQ(fileDialog->requests.size(), asked + 1);
}

// The point table's grid takes Tab for its cells; Ctrl+Tab, and Tab from its last cell,
// lead on to Import CSV... and OK, so the dialog works without a mouse.
TEST_F(ShapeWindowTest, ThePointTableDialogIsLeftByKeyboard) {
  StartMeasuring(U("0.005"));
  PointTableDialog dialog(*session, window.get());
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  dialog.tbPoints->setFocus();
  dialog.tbPoints->setCurrentCell(0, 0);
  QTRY_COMPARE(Focused(), static_cast<QWidget*>(dialog.tbPoints));
  QTest::keyClick(dialog.tbPoints, Qt::Key_Tab);
  EXPECT_EQ(Focused(), dialog.tbPoints) << "Tab moves between the cells";
  EXPECT_EQ(dialog.tbPoints->currentColumn(), 1);
  QTest::keyClick(dialog.tbPoints, Qt::Key_Tab, Qt::ControlModifier);
  ASSERT_NE(qobject_cast<QPushButton*>(Focused()), nullptr) << Focused()->metaObject()->className();
  // On with Tab: Import CSV... and OK are each reached, then the grid again.
  std::set<QString> reached;
  for (int i = 0; i < 6 && Focused() != dialog.tbPoints; ++i) {
    if (auto* button = qobject_cast<QPushButton*>(Focused())) reached.insert(button->text());
    QTest::keyClick(Focused(), Qt::Key_Tab);
  }
  EXPECT_TRUE(reached.count(U("Import CSV..."))) << reached.size();
  EXPECT_TRUE(reached.count(U("OK")) || reached.count(U("&OK"))) << reached.size();
  EXPECT_EQ(Focused(), dialog.tbPoints);
  // Tab from the last cell leaves the grid too.
  dialog.tbPoints->setCurrentCell(dialog.tbPoints->rowCount() - 1, 1);
  QTest::keyClick(dialog.tbPoints, Qt::Key_Tab);
  EXPECT_NE(Focused(), dialog.tbPoints);
  EXPECT_NE(qobject_cast<QPushButton*>(Focused()), nullptr);
  dialog.reject();
}

// Every caption comes to its control one way, the shape editor's and the gauge's among
// them, and follows each language chosen while the measurement is shown.
TEST_F(ShapeWindowTest, EveryCaptionFollowsTheLanguageChosenWhileMeasuring) {
  StartMeasuring(U("0.005"));
  // CaptionTarget's order; each target is named after its control.
  const char* const controls[] = {"lbCSV",           "btCSV",         "btVypocet",
                                  "lbLpre",          "lbSpre",        "lbVpre",
                                  "lbRpre",          "lbVKpre",       "lbRKpre",
                                  "lbMpre",          "lbLunit",       "lbSunit",
                                  "lbVunit",         "lbRunit",       "lbVKunit",
                                  "lbRKunit",        "lbMunit",       "lbLpost",
                                  "lbSpost",         "lbVpost",       "lbRpost",
                                  "lbVKpost",        "lbRKpost",      "lbMpost",
                                  "lbCSVpost",       "lbTolerance",   "lbToleranceUnit",
                                  "lbReadingsPost",  "btOpen",        "btPdf",
                                  "btPrint",         "lbRoll",        "lbDiameterBefore",
                                  "lbDiameterAfter", "btHistory",     "btSettings",
                                  "lbShape",         "lbShapeAngle",  "lbShapeCoefficients",
                                  "btShapeTable",    "btShapeImport", "btRead",
                                  "btCorrection"};
  static_assert(std::size(controls) == kCaptionCount);
  for (auto [button, language] :
       {std::pair{"btD", kGerman}, {"btCZ", kCzech}, {"btEN", kEnglish}}) {
    QTest::mouseClick(Find<QPushButton>(window, button), Qt::LeftButton);
    for (const Caption& caption : ApplyTexts(language)) {
      if (caption.text.empty()) continue;  // a message's place
      const char* name = controls[static_cast<std::size_t>(caption.target)];
      QWidget* control = Find<QWidget>(window, name);
      const QString shown = qobject_cast<QLabel*>(control)
                                ? qobject_cast<QLabel*>(control)->text()
                                : Find<QPushButton>(window, name)->text();
      EXPECT_EQ(shown, FromCp1250(caption.text)) << name << " in " << button;
    }
    EXPECT_EQ(Find<QComboBox>(window, "cbShape")->itemText(1),
              FromCp1250(TextTable(txShapeCosine, language)))
        << button;
  }
}

}  // namespace
}  // namespace brimtal::testing
