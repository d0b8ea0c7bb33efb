// The window on a shop panel's screen: a logical 1280 x 720 (1920 x 1080 at 150 %). It
// opens at the rows' own size, makes room for the measuring panel within the screen, and
// nothing the operator needs lies off the window or under another control.

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>

#include "app/captions.h"
#include "app/plot_view.h"
#include "app/reading_table.h"
#include "window_fixture.h"

namespace brimtal::testing {
namespace {

// Checks the main window's geometry on a 1280 x 720 logical screen, from a plain start through a
// filled measurement, each language and each shape to a stored place that does not fit. Tests
// bring the window up through the fixture, drive it with keys and clicks, let pending events run
// where the layout may have changed, and only then read sizes. Two coordinate systems are in play:
// the window's frame is compared with the screen's rectangle, while controls are first mapped by
// InWindow into the window's own coordinates, where its rect() starts at 0,0. That mapping needs
// the window to be an ancestor of the control.
QRect InWindow(const QWidget* window, const QWidget* control) {
  return QRect(control->mapTo(window, QPoint(0, 0)), control->size());
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class LayoutTest : public MeasurementTest {};

// The fixed sizes in the tests below presume this screen, so a failure here explains failures
// there.
TEST_F(LayoutTest, TheScreenIsAShopPanels) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(screen.size(), QSize(1280, 720));
}

TEST_F(LayoutTest, OpensAtTheRowsOwnSizeOnTheScreen) {
  StartWindow();
  const QRect screen = window->screen()->availableGeometry();
  // An exact size, frame included: on 1280 x 720 it leaves 244 px across and 45 px down.
  EXPECT_EQ(window->frameGeometry().size(), QSize(1036, 675));
  EXPECT_TRUE(screen.contains(window->frameGeometry())) << "the seed's place is moved onto it";
  // The panel already exists at the start but is hidden, so it can be found before there is
  // anything to measure.
  EXPECT_FALSE(Find<MeasuringPanel>(window, "pnMeasuring")->isVisible());
}

TEST_F(LayoutTest, EverythingTheOperatorUsesIsOnTheWindowAndNothingOverlaps) {
  // Six readings go left, right, row by row, so rows 0 to 2 are filled on both sides.
  StartMeasuring(U("0.005"));
  for (const char* reading : {"0.001", "-0.001", "0.012", "0.008", "0.035", "0.047"}) {
    Gauge(U(reading));
  }
  // Waiting runs the event loop, so timers and layout work set off by the readings can finish
  // before any geometry is read. The time follows the plot's own constant.
  QTest::qWait(2 * PlotView::kGatherMilliseconds);
  const QRect screen = window->screen()->availableGeometry();
  EXPECT_TRUE(screen.contains(window->frameGeometry()))
      << window->frameGeometry().width() << "x" << window->frameGeometry().height();
  MeasuringPanel& panel = *Find<MeasuringPanel>(window, "pnMeasuring");
  ASSERT_NE(Find<PlotView>(&panel, "pvCrown"), nullptr);
  // One plot, however it was made.
  EXPECT_EQ(window->findChildren<QWidget*>(QStringLiteral("pvCrown")).size(), 1);
  // Every number whole, never elided; the table scrolls instead.
  for (int column = 0; column < 6; ++column) {
    const ReadingTable* table = Find<ReadingTable>(&panel, "tbReadings");
    // Empty text has no width and would pass the next check for nothing. Row 0 has both readings,
    // so its distance, target, readings and deviations all have text; the two mark columns, 6 and
    // 7, are left out here.
    ASSERT_FALSE(CellText(table, 0, column).isEmpty()) << column;
    EXPECT_GE(table->columnWidth(column),
              table->fontMetrics().horizontalAdvance(CellText(table, 0, column)))
        << column;
  }
  const QRect client = window->rect();
  // These are compared pairwise further down, so none may contain another: a container always
  // intersects what it holds.
  const std::vector<QWidget*> parts = {
      Find<QWidget>(window, "pnRows"),          Find<QLineEdit>(&panel, "edTolerance"),
      Find<QLabel>(&panel, "lbVerdict"),        Find<QLabel>(&panel, "lbFit"),
      Find<ReadingTable>(&panel, "tbReadings"), Find<PlotView>(&panel, "pvCrown")};
  for (QWidget* part : parts) {
    ASSERT_TRUE(part->isVisible()) << part->objectName().toStdString();
    EXPECT_TRUE(client.contains(InWindow(window.get(), part))) << part->objectName().toStdString();
  }
  for (QWidget* control : window->findChildren<QWidget*>()) {
    // The cast picks the line edits out of all descendants, at whatever depth; hidden ones are
    // passed over.
    if (!control->isVisible() || qobject_cast<QLineEdit*>(control) == nullptr) continue;
    EXPECT_TRUE(client.contains(InWindow(window.get(), control)))
        << control->objectName().toStdString();
  }
  for (QPushButton* button :
       {Find<QPushButton>(window, "btOpen"), Find<QPushButton>(window, "btPdf"),
        Find<QPushButton>(window, "btPrint"), Find<QPushButton>(window, "btVypocet")}) {
    EXPECT_TRUE(client.contains(InWindow(window.get(), button)))
        << button->objectName().toStdString();
  }
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // Starting at i + 1 takes each pair once and never a part with itself: six parts make 15
    // pairs. Neighbours that only touch pass, as one covering x 0 to 9 beside one starting at x
    // 10.
    for (std::size_t j = i + 1; j < parts.size(); ++j) {
      EXPECT_FALSE(InWindow(window.get(), parts[i]).intersects(InWindow(window.get(), parts[j])))
          << parts[i]->objectName().toStdString() << " over "
          << parts[j]->objectName().toStdString();
    }
  }
  // The verdict, the fit and the next pass below it are whole: wrapped, never cut.
  EXPECT_NE(Find<QLabel>(&panel, "lbFit")->text().indexOf(U("\nNext pass: ")), -1);
  for (QLabel* label : {Find<QLabel>(&panel, "lbVerdict"), Find<QLabel>(&panel, "lbFit")}) {
    EXPECT_FALSE(label->text().isEmpty()) << label->objectName().toStdString();
    // heightForWidth is the height the wrapped text needs at the label's present width, so a
    // narrower panel demands a taller label.
    EXPECT_GE(label->height(), label->heightForWidth(label->width()))
        << label->objectName().toStdString();
  }
  // Where room is short the plot shrinks; the rows keep their size.
  EXPECT_EQ(Find<QWidget>(window, "pnRows")->size(), QSize(950, 600));
  // This position is relative to the field's parent widget, not to the window.
  EXPECT_EQ(Find<QLineEdit>(window, "edL")->geometry(), QRect(392, 96, 121, 28));
}

// On a shop panel's 1280 px every column of the reading table shows without scrolling
// sideways, its heading whole and its numbers whole, in each language, whether the
// table has a few rows or a scroll bar for a hundred; the headings' whole words are
// their tooltips.
TEST_F(LayoutTest, EveryColumnOfTheReadingTableShowsWithoutScrollingSideways) {
  for (const char* spacing : {"2000", "50"}) {  // 5 rows; 121 rows under a scroll bar
    WriteSettingsFile(SettingsBytes(1, "old.txt"));
    StartWindow();
    TypeAndEnter(Find<QLineEdit>(window, "edL"), U("6"));
    TypeAndEnter(Find<QLineEdit>(window, "edS"), U("100"));
    TypeAndEnter(Find<QLineEdit>(window, "edV"), U("0.1"));
    TypeAndEnter(Find<QLineEdit>(window, "edM"), U(spacing));
    TypeAndEnter(Find<QLineEdit>(window, "edCSV"), QString::fromStdString(dir / "p.txt"));
    QTest::keyClick(Find<QPushButton>(window, "btCSV"), Qt::Key_Tab);
    QTest::keyClick(Find<QPushButton>(window, "btVypocet"), Qt::Key_Tab);
    MeasuringPanel& panel = *Find<MeasuringPanel>(window, "pnMeasuring");
    for (QLineEdit* edit :
         {Find<QLineEdit>(&panel, "edTolerance"), Find<QLineEdit>(&panel, "edRoll"),
          Find<QLineEdit>(&panel, "edDiameterBefore"),
          Find<QLineEdit>(&panel, "edDiameterAfter")}) {
      // Only the tolerance gets a value; the other three are passed with an empty entry, which
      // leads the focus on to the table.
      TypeAndEnter(edit, edit->objectName() == QLatin1String("edTolerance") ? U("0.005") : U(""));
    }
    ReadingTable* table = Find<ReadingTable>(&panel, "tbReadings");
    // Gauge names no widget, so the focus must already be in the table before the readings are
    // sent.
    ASSERT_EQ(Focused(), table);
    // Fills row 0 on both sides and row 1 on the left; -10.047 is the longest text of the three
    // and puts the column width to the test.
    for (const char* reading : {"-0.012", "0.008", "-10.047"}) Gauge(U(reading));
    for (const Language each : kLanguages) {
      const std::string button = LanguageButtonName(each);
      // Points into button, which has to live as long as this is used.
      const char* language = button.c_str();
      QTest::mouseClick(Find<QPushButton>(window, language), Qt::LeftButton);
      // Lets the new captions be laid out before any width is read.
      QApplication::processEvents();
      const std::string name = std::string(spacing) + " mm, " + language;
      ASSERT_TRUE(window->screen()->availableGeometry().contains(window->frameGeometry())) << name;
      // Proves that the two spacings really give the two cases: all rows in view for 2000, a
      // scroll range for 50.
      EXPECT_EQ(table->verticalScrollBar()->maximum() > 0, std::string(spacing) == "50") << name;
      EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0) << name;
      int columns = 0;
      for (int column = 0; column < 8; ++column) {
        columns += table->columnWidth(column);
        // The size hint follows the heading's text, so it changes with the language.
        EXPECT_GE(table->columnWidth(column), table->horizontalHeader()->sectionSizeHint(column))
            << name << ": heading " << column;
        for (int row = 0; row < 2; ++row) {
          EXPECT_GE(table->columnWidth(column),
                    table->fontMetrics().horizontalAdvance(CellText(table, row, column)))
              << name << ": row " << row << ", column " << column;
        }
        EXPECT_FALSE(table->model()
                         ->headerData(column, Qt::Horizontal, Qt::ToolTipRole)
                         .toString()
                         .isEmpty())
            << name << ": heading " << column;
      }
      // The viewport leaves out the vertical scroll bar, so the long table has less width for the
      // same eight columns.
      EXPECT_LE(columns, table->viewport()->width()) << name;
    }
    // The next round writes new settings and starts another window. The panel and table pointers
    // belong to this one and must not be used after it.
    window.reset();
  }
}

// Every shape's fields lie on the window, in every language, and no shape widens the
// window past the screen: the angle, a1 to a5 and Import CSV... are there to be used.
TEST_F(LayoutTest, EveryShapesFieldsFitTheScreen) {
  StartMeasuring(U("0.005"));
  MeasuringPanel& panel = *Find<MeasuringPanel>(window, "pnMeasuring");
  const QRect screen = window->screen()->availableGeometry();
  for (QPushButton* language : {Find<QPushButton>(window, "btCZ"), Find<QPushButton>(window, "btD"),
                                Find<QPushButton>(window, "btEN")}) {
    QTest::mouseClick(language, Qt::LeftButton);
    for (int kind = 0; kind < kShapeKindCount; ++kind) {
      Find<QComboBox>(&panel, "cbShape")->setCurrentIndex(kind);
      // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
      // the test emits it to act as the operator would.
      Q_EMIT Find<QComboBox>(&panel, "cbShape")->activated(kind);
      QApplication::processEvents();
      const std::string name = language->objectName().toStdString() + " " + std::to_string(kind);
      EXPECT_TRUE(screen.contains(window->frameGeometry()))
          << name << ": " << window->frameGeometry().width() << "x"
          << window->frameGeometry().height();
      std::vector<QWidget*> fields = {
          Find<QComboBox>(&panel, "cbShape"), Find<QLineEdit>(&panel, "edShapeAngle"),
          Find<QPushButton>(&panel, "btShapeTable"), Find<QPushButton>(&panel, "btShapeImport"),
          Find<QLabel>(&panel, "lbShapePost")};
      for (QLineEdit* field : FindRow<QLineEdit>(&panel, "edShapeA", 5)) fields.push_back(field);
      for (QWidget* field : fields) {
        // Which fields show depends on the shape; only those in view need a place on the window.
        if (!field->isVisible()) continue;
        // The window's rectangle is read afresh each time, because a language or shape may have
        // resized it.
        EXPECT_TRUE(window->rect().contains(InWindow(window.get(), field)))
            << name << ": " << field->objectName().toStdString();
      }
      // A button's caption whole, never cut.
      for (QPushButton* button : {Find<QPushButton>(&panel, "btShapeTable"),
                                  Find<QPushButton>(&panel, "btShapeImport")}) {
        if (!button->isVisible()) continue;
        EXPECT_GE(button->width(), button->sizeHint().width()) << name;
      }
    }
  }
}

// The stored place has to be on disk before the window starts. Whether 2400 and 1300 are taken as
// a size or as far edges, they exceed 1280 and 720, so the place cannot be used as it stands.
TEST_F(LayoutTest, AStoredPlaceLargerThanTheScreenIsBroughtOntoIt) {
  WriteSettingsFile(SettingsBytes(1, "p.txt"));
  WriteFile(dir / "brimtal.ini", "[Brimtal]\ntolerance=\nwindow=900,500,2400,1300\n");
  StartWindow();
  const QRect screen = window->screen()->availableGeometry();
  // Containment asks for position as well as size: a window made smaller but left partly off the
  // screen would fail.
  EXPECT_TRUE(screen.contains(window->frameGeometry()))
      << window->frameGeometry().x() << "," << window->frameGeometry().y() << " "
      << window->frameGeometry().width() << "x" << window->frameGeometry().height();
}

}  // namespace
}  // namespace brimtal::testing
