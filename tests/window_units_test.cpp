// Inches in the window on a shop panel's logical 1280 x 720: the Settings choice made by
// keyboard alone, the rows, their limits, the derived rows and the reading table shown in
// inches at once, with values already typed, and every unit word whole.

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

#include "app/history_window.h"
#include "app/point_table_dialog.h"
#include "app/reading_table.h"
#include "app/settings_dialog.h"
#include "window_fixture.h"

namespace brimtal::testing {
namespace {

QRect InWindow(const QWidget* window, const QWidget* control) {
  return QRect(control->mapTo(window, QPoint(0, 0)), control->size());
}

class UnitsWindowTest : public MeasurementTest {
 protected:
  // Opens Settings with the keyboard, goes down to the units by Tab, chooses with the
  // arrow keys and confirms with Enter.
  void ChooseUnitsByKeyboard(Qt::Key arrow) {
    QString chosen;
    QTimer::singleShot(0, [&] {
      auto* dialog = dynamic_cast<SettingsDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      QApplication::setActiveWindow(dialog);
      dialog->edOperator->setFocus();
      for (int i = 0; i < 8 && QApplication::focusWidget() != dialog->cbUnits; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      }
      ASSERT_EQ(QApplication::focusWidget(), dialog->cbUnits);
      QTest::keyClick(dialog->cbUnits, arrow);
      chosen = dialog->cbUnits->currentText();
      QTest::keyClick(dialog->cbUnits, Qt::Key_Return);
    });
    QPushButton* settings = Find<QPushButton>(window, "btSettings");
    settings->setFocus();
    QTest::keyClick(settings, Qt::Key_Space);
    ASSERT_FALSE(chosen.isEmpty());
  }
  // From the grid to OK by Ctrl+Tab and Tab, pressed with Space; a dialog whose OK the
  // keyboard does not reach is closed, so that the test fails rather than hangs.
  static bool PressOk(QDialog* dialog) {
    QWidget* grid = QApplication::focusWidget();
    QTest::keyClick(grid, Qt::Key_Tab, Qt::ControlModifier);
    for (int i = 0; i < 6; ++i) {
      auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
      if (button != nullptr && button->text().remove(QLatin1Char('&')) == U("OK")) {
        QTest::keyClick(button, Qt::Key_Space);
        return true;
      }
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    dialog->reject();
    return false;
  }
  QString Text(const char* name) const { return Find<QLabel>(window, name)->text(); }
  QString Edit(const char* name) const { return Find<QLineEdit>(window, name)->text(); }
};

TEST_F(UnitsWindowTest, InchesChosenByKeyboardShowEveryRowInInches) {
  StartMeasuring(U("0.051"), U("W-1"), U("600"), U("599.746"));
  for (const char* reading : {"0.001", "-0.001", "0.012"}) Gauge(U(reading));
  ChooseUnitsByKeyboard(Qt::Key_Down);
  ASSERT_EQ(session->units(), LengthUnits::kInch);
  // L 2 m, S 100 mm, h 0.1 mm, M 300 mm as typed, in inches: 2000 / 25.4 = 78.740...,
  // 100 / 25.4 = 3.93700..., 0.1 / 25.4 = 0.0039370..., 300 / 25.4 = 11.811023...
  EXPECT_EQ(Edit("edL"), U("78.74"));
  EXPECT_EQ(Edit("edS"), U("3.9370"));
  EXPECT_EQ(Edit("edV"), U("0.0039"));
  EXPECT_EQ(Edit("edM"), U("11.8110"));
  for (const char* unit : {"lbLunit", "lbSunit", "lbVunit", "lbMunit", "lbVKunit"}) {
    EXPECT_EQ(Text(unit), U("inch")) << unit;
  }
  EXPECT_EQ(Text("lbRunit"), U("mil"));
  // D 10 km is 10^7 / (25.4 * 63360) = 6.2137 miles.
  EXPECT_EQ(Edit("edR"), U("6.214"));
  MeasuringPanel& panel = *Find<MeasuringPanel>(window, "pnMeasuring");
  // 0.051 mm = 0.0020079"; 600 mm = 23.62205"; 599.746 mm = 23.61205".
  EXPECT_EQ(Find<QLineEdit>(&panel, "edTolerance")->text(), U("0.0020"));
  EXPECT_EQ(Find<QLineEdit>(&panel, "edDiameterBefore")->text(), U("23.6220"));
  EXPECT_EQ(Find<QLineEdit>(&panel, "edDiameterAfter")->text(), U("23.6120"));
  EXPECT_EQ(Text("lbToleranceUnit"), U("inch"));
  // The table: 300 mm is 11.81", a reading of 0.012 mm 0.0005".
  EXPECT_EQ(Cell(1, 0), U("11.81"));
  EXPECT_EQ(Cell(1, kLeftReadingColumn), U("0.0005"));
  // Typed in inches from now on, and held to bounds named in inches.
  QApplication::setActiveWindow(window.get());
  QLineEdit* s = Find<QLineEdit>(window, "edS");
  s->setFocus();
  TypeAndEnter(s, U("20"));
  EXPECT_EQ(Text("lbSpost"), U("Max. value  <  19.6850 inch"));
  s->setFocus();
  TypeAndEnter(s, U("19,685"));
  EXPECT_EQ(Text("lbSpost"), QString());
  EXPECT_DOUBLE_EQ(session->Inputs().crown().ValS, 19.685 * 25.4);

  // And back: the millimetres as they were.
  ChooseUnitsByKeyboard(Qt::Key_Up);
  ASSERT_EQ(session->units(), LengthUnits::kMetric);
  EXPECT_EQ(Edit("edL"), U("2.000"));
  EXPECT_EQ(Edit("edV"), U("0.100"));
  EXPECT_EQ(Text("lbLunit"), U("m"));
  EXPECT_EQ(Find<QLineEdit>(&panel, "edTolerance")->text(), U("0.051"));
}

TEST_F(UnitsWindowTest, EveryUnitWordAndHeadingShowsWholeOnTheSmallestScreen) {
  StartMeasuring(U("0.005"));
  for (const char* reading : {"0.001", "-0.001", "0.012", "0.008", "-10.047"}) Gauge(U(reading));
  ChooseUnitsByKeyboard(Qt::Key_Down);
  ASSERT_EQ(session->units(), LengthUnits::kInch);
  for (const char* language : {"btCZ", "btEN", "btD"}) {
    QTest::mouseClick(Find<QPushButton>(window, language), Qt::LeftButton);
    QApplication::processEvents();
#ifndef _WIN32
    // Under Wine the offscreen platform's fonts are not the desktop's: its window is wider
    // than the panel and its table scrolls in any unit. The screens' own test holds these.
    ASSERT_TRUE(window->screen()->availableGeometry().contains(window->frameGeometry()));
    EXPECT_EQ(Find<ReadingTable>(window, "tbReadings")->horizontalScrollBar()->maximum(), 0)
        << language;
#endif
    for (const char* name :
         {"lbLunit", "lbSunit", "lbVunit", "lbRunit", "lbVKunit", "lbRKunit", "lbMunit"}) {
      const QLabel* unit = Find<QLabel>(window, name);
      EXPECT_GE(unit->width(), unit->sizeHint().width()) << name << " " << language;
      // Left of the row's message, whatever it says.
      const QString post =
          QString::fromLatin1(name).replace(QLatin1String("unit"), QLatin1String("post"));
      EXPECT_LE(InWindow(window.get(), unit).right(),
                InWindow(window.get(), Find<QLabel>(window, post.toLatin1().constData())).left())
          << name << " " << language;
    }
    const QLabel* tolerance = Find<QLabel>(window, "lbToleranceUnit");
    EXPECT_GE(tolerance->width(), tolerance->sizeHint().width()) << language;
    const ReadingTable* table = Find<ReadingTable>(window, "tbReadings");
    for (int column = 0; column < 8; ++column) {
      EXPECT_GE(table->columnWidth(column), table->horizontalHeader()->sectionSizeHint(column))
          << language << " heading " << column;
      EXPECT_GE(table->columnWidth(column),
                table->fontMetrics().horizontalAdvance(CellText(table, 4, column)))
          << language << " row 4, column " << column;
    }
  }
}

TEST_F(UnitsWindowTest, TheHistoryWindowShowsTheGrindsInInchesAndBack) {
  StartMeasuring(U("0.005"), U("W-4711"), U("812"), U("811,5"));
  for (const char* reading : {"0.001", "-0.001", "0.012", "0.008"}) Gauge(U(reading));
  Find<QPushButton>(window, "btVypocet")->setFocus();
  QTest::keyClick(Find<QPushButton>(window, "btVypocet"), Qt::Key_Space);
  ASSERT_EQ(Find<QLabel>(window, "lbHelp")->text(), U("Done!"));
  ChooseUnitsByKeyboard(Qt::Key_Down);
  ASSERT_EQ(session->units(), LengthUnits::kInch);
  QApplication::setActiveWindow(window.get());
  QLineEdit* l = Find<QLineEdit>(window, "edL");
  l->setFocus();
  QTest::keyClick(l, Qt::Key_H, Qt::ControlModifier);
  auto* history = window->findChild<HistoryWindow*>();
  ASSERT_NE(history, nullptr);
  Find<QLineEdit>(history, "edSearch")->setText(U("W-4"));
  ASSERT_EQ(Find<QListWidget>(history, "lsRolls")->count(), 1);
  Find<QListWidget>(history, "lsRolls")->setCurrentRow(0);
  const QTableView* grinds = Find<QTableView>(history, "tbRollGrinds");
  ASSERT_EQ(grinds->model()->rowCount(), 1);
  // 811.5 mm / 25.4 = 31.94882"; the stock of 0.5 mm 0.019685".
  EXPECT_EQ(CellText(grinds, 0, 4), U("31.9488"));
  EXPECT_EQ(CellText(grinds, 0, 5), U("0.0197"));
  EXPECT_TRUE(grinds->model()->headerData(4, Qt::Horizontal).toString().contains(U("inch")));
  // The opened grind's readings are headed in the units they are shown in.
  const QTableView* readings = Find<QTableView>(history, "tbGrindReadings");
  EXPECT_TRUE(readings->model()->headerData(0, Qt::Horizontal).toString().contains(U("[inch]")))
      << readings->model()->headerData(0, Qt::Horizontal).toString().toStdString();
  // Back to millimetres with the window open: its lists are read again.
  ChooseUnitsByKeyboard(Qt::Key_Up);
  Find<QListWidget>(history, "lsRolls")->setCurrentRow(0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return CellText(grinds, 0, 4) == U("811.500"); }, 5000));
  EXPECT_TRUE(readings->model()->headerData(0, Qt::Horizontal).toString().contains(U("[mm]")));
}

// A point table typed in inches with the keyboard alone: the cells name inches, a cell
// that is no number keeps the dialog open, the pairs are kept in millimetres, and opened
// again they show as typed and are left to the last bit.
TEST_F(UnitsWindowTest, APointTableIsTypedInInchesByKeyboard) {
  StartMeasuring(U("0.051"));
  ChooseUnitsByKeyboard(Qt::Key_Down);
  ASSERT_EQ(session->units(), LengthUnits::kInch);
  QApplication::setActiveWindow(window.get());
  MeasuringPanel& panel = *Find<MeasuringPanel>(window, "pnMeasuring");
  auto* shape = Find<QComboBox>(&panel, "cbShape");
  shape->setFocus();
  QTRY_VERIFY(shape->hasFocus());
  for (int i = 0; i < 3; ++i) QTest::keyClick(shape, Qt::Key_Down);
  ASSERT_EQ(session->Inputs().shape().kind, ShapeKind::kPointTable);

  // Each cell typed, then Tab; the second pair's depth first as a typo.
  const char* cells[] = {"-40", "0,002", "0", "o", "40", "0.002"};
  QString headings[2], message;
  bool open = false;
  auto* edit = Find<QPushButton>(&panel, "btShapeTable");
  const auto typeTable = [&] {
    auto* dialog = dynamic_cast<PointTableDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    QApplication::setActiveWindow(dialog);
    for (int c = 0; c < 2; ++c) headings[c] = dialog->tbPoints->horizontalHeaderItem(c)->text();
    dialog->tbPoints->setFocus();
    dialog->tbPoints->setCurrentCell(0, 0);
    for (const char* cell : cells) {
      Keys(U(cell));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    ASSERT_TRUE(PressOk(dialog));
    open = dialog->isVisible();
    message = dialog->lbMessage->text();
    // The typo put right, in the cell it names: the message puts the grid there.
    dialog->tbPoints->setFocus();
    Keys(U("0"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(PressOk(dialog));
  };
  QTimer::singleShot(0, typeTable);
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_Space);
  EXPECT_EQ(headings[0], U("x [inch]"));
  EXPECT_EQ(headings[1], U("Depth [inch]"));
  EXPECT_TRUE(open);
  EXPECT_EQ(message, U("line 2: Not a number"));
  // 40" is 1016 mm, 0.002" 0.0508 mm.
  const std::vector<TablePoint> typed = session->Inputs().shape().table;
  ASSERT_EQ(typed.size(), 3u);
  EXPECT_EQ(typed[0].x, -1016.0);
  EXPECT_DOUBLE_EQ(typed[0].depth, 0.0508);
  EXPECT_EQ(typed[1], (TablePoint{0, 0}));
  EXPECT_EQ(typed[2].x, 1016.0);
  EXPECT_DOUBLE_EQ(typed[2].depth, 0.0508);
  EXPECT_EQ(Text("lbShapePost"), QString());

  // Opened again: the cells as typed, in inches; OK changes nothing to the last bit.
  QString shown[3][2];
  QTimer::singleShot(0, [&] {
    auto* dialog = dynamic_cast<PointTableDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    QApplication::setActiveWindow(dialog);
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 2; ++c) shown[r][c] = dialog->tbPoints->item(r, c)->text();
    }
    dialog->tbPoints->setFocus();
    ASSERT_TRUE(PressOk(dialog));
  });
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_Space);
  const char* expected[3][2] = {{"-40", "0.002"}, {"0", "0"}, {"40", "0.002"}};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 2; ++c) EXPECT_EQ(shown[r][c], U(expected[r][c])) << r << c;
  }
  EXPECT_EQ(session->Inputs().shape().table, typed);
  // In millimetres the same table shows its millimetres.
  ChooseUnitsByKeyboard(Qt::Key_Up);
  EXPECT_EQ(session->Inputs().TableFigureText(typed[2].x), "1016");
}

// A polynomial's fields follow a switch of units made by keyboard: each shows its kept
// coefficient for x in inches, a refused one keeps what was typed, and back in
// millimetres each is what was typed to the last bit.
TEST_F(UnitsWindowTest, APolynomialsFieldsFollowTheUnits) {
  StartMeasuring(U("0.051"));
  QApplication::setActiveWindow(window.get());
  MeasuringPanel& panel = *Find<MeasuringPanel>(window, "pnMeasuring");
  auto* shape = Find<QComboBox>(&panel, "cbShape");
  shape->setFocus();
  QTRY_VERIFY(shape->hasFocus());
  for (int i = 0; i < 2; ++i) QTest::keyClick(shape, Qt::Key_Down);
  ASSERT_EQ(session->Inputs().shape().kind, ShapeKind::kPolynomial);
  QLineEdit* a2 = Find<QLineEdit>(&panel, "edShapeA2");
  QLineEdit* a4 = Find<QLineEdit>(&panel, "edShapeA4");
  QLineEdit* a5 = Find<QLineEdit>(&panel, "edShapeA5");
  for (auto [field, text] : {std::pair{a2, "-1e-7"}, {a4, "-2.54e-14"}, {a5, "e-8x"}}) {
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    Type(field, U(text));
    QTest::keyClick(field, Qt::Key_Tab);
  }
  ASSERT_EQ(a5->text(), U("e-8x"));
  ASSERT_EQ(Text("lbShapePost"), U("Not a number"));
  ChooseUnitsByKeyboard(Qt::Key_Down);
  ASSERT_EQ(session->units(), LengthUnits::kInch);
  // -1e-7 * 25.4 and -2.54e-14 * 25.4^3 = -254 * 16387064e-19.
  EXPECT_EQ(a2->text(), U("-2.54e-06"));
  EXPECT_EQ(a4->text(), U("-4.162314256e-10"));
  EXPECT_EQ(Find<QLineEdit>(&panel, "edShapeA1")->text(), U("0"));
  EXPECT_EQ(a5->text(), U("e-8x"));
  ChooseUnitsByKeyboard(Qt::Key_Up);
  EXPECT_EQ(a2->text(), U("-1e-07"));
  EXPECT_EQ(a4->text(), U("-2.54e-14"));
  EXPECT_EQ(session->Inputs().shape().coefficients[1], -1e-7);
  EXPECT_EQ(session->Inputs().shape().coefficients[3], -2.54e-14);
}

}  // namespace
}  // namespace brimtal::testing
