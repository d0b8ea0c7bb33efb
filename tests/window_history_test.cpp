// The grind history as the operator and the inspector use it: a grind recorded by
// Calculate, found by its roll, opened, written again as a PDF and exported as CSV.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <filesystem>

#include "app/history_plot.h"
#include "app/history_window.h"
#include "app/qt_text.h"
#include "session/measuring_sheet.h"
#include "texts/text_table.h"
#include "window_fixture.h"

namespace brimtal::testing {
namespace {

class HistoryWindowTest : public MeasurementTest {
 protected:
  // One grind of roll W-4711: readings on the first two rows, a fit and its next pass, then
  // Calculate.
  void GrindOnce() {
    StartMeasuring(U("0.005"), U("W-4711"), U("812"), U("811,5"));
    Gauge(U("0.001"));
    Gauge(U("-0.001"));
    Gauge(U("0.012"));
    Gauge(U("0.008"));
    Find<QPushButton>(window, "btVypocet")->setFocus();
    QTest::keyClick(Find<QPushButton>(window, "btVypocet"), Qt::Key_Space);
    ASSERT_EQ(Find<QLabel>(window, "lbHelp")->text(), U("Done!"));
  }
  HistoryWindow* OpenHistory(QWidget* from) {
    QTest::keyClick(from, Qt::Key_H, Qt::ControlModifier);
    auto* history = window->findChild<HistoryWindow*>();
    EXPECT_NE(history, nullptr);
    if (history != nullptr) {
      EXPECT_TRUE(history->isVisible());
    }
    return history;
  }
};

TEST_F(HistoryWindowTest, ARecordedGrindIsFoundOpenedWrittenAgainAndExported) {
  GrindOnce();
  HistoryWindow* history = OpenHistory(Find<QLineEdit>(window, "edL"));
  ASSERT_NE(history, nullptr);
  EXPECT_EQ(RowCount(Find<QTableView>(history, "tbLastGrinds")), 1);
  EXPECT_EQ(CellText(Find<QTableView>(history, "tbLastGrinds"), 0, 0), U("W-4711"));
  // The roll by the start of its ID: its grinds, the stock removed, the trend.
  Find<QLineEdit>(history, "edSearch")->setText(U("W-4"));
  ASSERT_EQ(Find<QListWidget>(history, "lsRolls")->count(), 1);
  Find<QListWidget>(history, "lsRolls")->setCurrentRow(0);
  ASSERT_EQ(RowCount(Find<QTableView>(history, "tbRollGrinds")), 1);
  EXPECT_EQ(CellText(Find<QTableView>(history, "tbRollGrinds"), 0, 4), U("811.500"));
  EXPECT_EQ(CellText(Find<QTableView>(history, "tbRollGrinds"), 0, 5), U("0.500"));
  EXPECT_EQ(CellText(Find<QTableView>(history, "tbRollGrinds"), 0, 9), U("Incomplete"));
  EXPECT_EQ(Find<HistoryPlot>(history, "pvHistory")->chart().grinds, 1u);
  Find<QLineEdit>(history, "edSearch")->setText(U("X"));
  EXPECT_EQ(Find<QListWidget>(history, "lsRolls")->count(), 0);
  // The scrap diameter is kept per roll.
  Find<QLineEdit>(history, "edSearch")->setText(U("W"));
  Find<QListWidget>(history, "lsRolls")->setCurrentRow(0);
  Find<QLineEdit>(history, "edScrap")->setText(U("780"));
  history->SetScrapDiameter();
  history->ShowRoll(U("W-4711"));
  EXPECT_EQ(Find<QLineEdit>(history, "edScrap")->text(), U("780.000"));
  // A scrap diameter no roll has is refused with the diameters' own words; the kept one stays.
  Find<QLineEdit>(history, "edScrap")->setText(U("-78"));
  history->SetScrapDiameter();
  EXPECT_EQ(Find<QLabel>(history, "lbProblem")->text(), U("Min. value  >  50.000 mm"));
  history->ShowRoll(U("W-4711"));
  EXPECT_EQ(Find<QLineEdit>(history, "edScrap")->text(), U("780.000"));
  Find<QLineEdit>(history, "edScrap")->setText(U("775,5"));
  history->SetScrapDiameter();
  EXPECT_EQ(Find<QLabel>(history, "lbProblem")->text(), QString());
  EXPECT_EQ(Find<QLineEdit>(history, "edScrap")->text(), U("775.500"));
  // Out of tolerance only: this grind is incomplete, not out.
  Find<QCheckBox>(history, "cbOutOnly")->setChecked(true);
  EXPECT_EQ(RowCount(Find<QTableView>(history, "tbLastGrinds")), 0);
  Find<QCheckBox>(history, "cbOutOnly")->setChecked(false);
  // Opened: its readings, read-only; its PDF written again; the list as CSV.
  Q_EMIT Find<QTableView>(history, "tbRollGrinds")
      ->activated(Find<QTableView>(history, "tbRollGrinds")->model()->index(0, 0));
  ASSERT_EQ(RowCount(Find<QTableView>(history, "tbGrindReadings")), 5);
  EXPECT_EQ(CellText(Find<QTableView>(history, "tbGrindReadings"), 0, kLeftReadingColumn),
            U("0.001"));
  // Its marks as the window's table shows them: the symbol on its colour.
  const auto markColumn = static_cast<int>(ColumnIndex(SheetColumn::kLeftMark));
  const ReadingTable* readings = Find<ReadingTable>(window, "tbReadings");
  EXPECT_EQ(CellText(Find<QTableView>(history, "tbGrindReadings"), 0, markColumn),
            CellText(readings, 0, markColumn));
  EXPECT_EQ(CellBackground(Find<QTableView>(history, "tbGrindReadings"), 0, markColumn),
            CellBackground(readings, 0, markColumn));
  EXPECT_NE(CellBackground(Find<QTableView>(history, "tbGrindReadings"), 0, markColumn), QBrush());
  EXPECT_EQ(Find<QTableView>(history, "tbGrindReadings")->editTriggers(),
            QAbstractItemView::NoEditTriggers);
  // Its next pass, as the panel said it when the grind was made.
  const QString nextPass = Find<QLabel>(window, "lbFit")->text().section(QLatin1Char('\n'), 1);
  EXPECT_TRUE(nextPass.startsWith(U("Next pass: "))) << nextPass.toStdString();
  EXPECT_EQ(Find<QLabel>(history, "lbGrindNextPass")->text(), nextPass);
  fileDialog->answer = QString::fromStdString(dir / "again.pdf");
  QTest::mouseClick(Find<QPushButton>(history, "btGrindPdf"), Qt::LeftButton);
  EXPECT_EQ(ReadFile(dir / "again.pdf").substr(0, 5), "%PDF-");
  fileDialog->answer = QString::fromStdString(dir / "history.csv");
  QTest::mouseClick(Find<QPushButton>(history, "btExport"), Qt::LeftButton);
  const std::string csv = ReadFile(dir / "history.csv");
  EXPECT_NE(csv.find("Roll,Date and time,Grinder"), std::string::npos) << csv;
  EXPECT_NE(csv.find("W-4711,"), std::string::npos) << csv;
  EXPECT_TRUE(Find<QLabel>(history, "lbProblem")->text().isEmpty());
}

// The keyboard alone: a roll ID typed into the search and Enter shows that roll's grinds;
// no dialog of the window's opens.
TEST_F(HistoryWindowTest, EnterInTheRollSearchChoosesTheRoll) {
  GrindOnce();
  HistoryWindow* history = OpenHistory(Find<QLineEdit>(window, "edL"));
  ASSERT_NE(history, nullptr);
  Find<QLineEdit>(history, "edSearch")->setFocus();
  Find<QLineEdit>(history, "edSearch")->selectAll();  // the panel's roll stands there: typed over
  QTest::keyClicks(Find<QLineEdit>(history, "edSearch"), U("W-47"));
  ASSERT_EQ(Find<QListWidget>(history, "lsRolls")->count(), 1);
  const std::size_t asked = fileDialog->requests.size();
  QTest::keyClick(Find<QLineEdit>(history, "edSearch"), Qt::Key_Return);
  EXPECT_EQ(fileDialog->requests.size(), asked);  // no Export CSV
  EXPECT_FALSE(std::filesystem::exists(dir / "history.csv"));
  EXPECT_EQ(Find<QListWidget>(history, "lsRolls")->currentRow(), 0);
  ASSERT_EQ(RowCount(Find<QTableView>(history, "tbRollGrinds")), 1);
  EXPECT_EQ(CellText(Find<QTableView>(history, "tbRollGrinds"), 0, 0), U("W-4711"));
  EXPECT_EQ(Find<HistoryPlot>(history, "pvHistory")->chart().grinds, 1u);
  QTest::keyClick(Find<QLineEdit>(history, "edSearch"), Qt::Key_Enter);  // the keypad's
  EXPECT_EQ(fileDialog->requests.size(), asked);
  EXPECT_TRUE(history->isVisible());
}

// One grind with a scrap diameter: both charts have their values, the diameter chart
// its labelled scrap line, and the lone grind stands inside its scale, not on its edge.
TEST_F(HistoryWindowTest, TheChartsHaveScalesAndALabelledScrapLine) {
  GrindOnce();
  HistoryWindow* history = OpenHistory(Find<QLineEdit>(window, "edL"));
  ASSERT_NE(history, nullptr);
  Find<QLineEdit>(history, "edSearch")->setText(U("W-4711"));
  Find<QListWidget>(history, "lsRolls")->setCurrentRow(0);
  Find<QLineEdit>(history, "edScrap")->setText(U("780"));
  history->SetScrapDiameter();
  const HistoryChart& chart = Find<HistoryPlot>(history, "pvHistory")->chart();
  ASSERT_EQ(chart.grinds, 1u);
  EXPECT_EQ(chart.scrapLabel, "Scrap diameter 780.000 mm");
  const ChartScale& d = chart.diameterScale;
  EXPECT_EQ(d.title, "Diameter after [mm]");
  ASSERT_GE(d.ticks.size(), 3u);
  EXPECT_LE(d.low, 780);
  EXPECT_GT(d.high, 811.5);
  EXPECT_EQ(d.ticks.front().value, d.low);
  EXPECT_EQ(d.ticks.back().value, d.high);
  ASSERT_GE(chart.crownScale.ticks.size(), 2u);
  EXPECT_GT(chart.crownScale.high, 0.1);  // h stands inside
  ASSERT_EQ(chart.grindTicks.size(), 1u);
  EXPECT_EQ(chart.grindTicks[0].text, "1");
  // Painted: the values left of the frame, the scrap line in red across it.
  Find<HistoryPlot>(history, "pvHistory")->resize(500, 260);
  const QImage image = Find<HistoryPlot>(history, "pvHistory")->grab().toImage();
  int dark = 0, red = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (x < 20 && c.value() < 120) ++dark;
      if (c.red() > 150 && c.green() < 90 && c.blue() < 90) ++red;
    }
  }
  EXPECT_GT(dark, 20);
  EXPECT_GT(red, 100);
}

TEST_F(HistoryWindowTest, SpeaksTheWindowsLanguageAndSurvivesARestart) {
  GrindOnce();
  window->close();
  window.reset();
  session.reset();
  StartWindow();
  QTest::mouseClick(Find<QPushButton>(window, "btD"), Qt::LeftButton);
  HistoryWindow* history = OpenHistory(Find<QPushButton>(window, "btD"));
  ASSERT_NE(history, nullptr);
  EXPECT_EQ(history->windowTitle(), U("Verlauf"));
  EXPECT_EQ(
      Find<QTableView>(history, "tbLastGrinds")->model()->headerData(0, Qt::Horizontal).toString(),
      U("Walze"));
  ASSERT_EQ(RowCount(Find<QTableView>(history, "tbLastGrinds")), 1);
  EXPECT_EQ(CellText(Find<QTableView>(history, "tbLastGrinds"), 0, 9), U("Unvollständig"));
}

// The history window stays open beside the measurement: a language chosen meanwhile
// reaches every word of it, the lists, the grind opened and the Capability page included.
TEST_F(HistoryWindowTest, ALanguageChosenWhileItIsOpenReachesEveryWordOfIt) {
  GrindOnce();
  HistoryWindow* history = OpenHistory(Find<QLineEdit>(window, "edL"));
  ASSERT_NE(history, nullptr);
  Find<QLineEdit>(history, "edSearch")->setText(U("W-4"));
  Find<QListWidget>(history, "lsRolls")->setCurrentRow(0);
  auto* lastGrinds = Find<QTableView>(history, "tbLastGrinds");
  Q_EMIT lastGrinds->activated(lastGrinds->model()->index(0, 0));
  auto* pages = Find<QTabWidget>(history, "tbHistoryPages");
  pages->setCurrentIndex(1);
  const QString summary = Find<QLabel>(history, "lbCapabilitySummary")->text();
  const QString life = Find<QLabel>(history, "lbRollLife")->text();
  ASSERT_FALSE(summary.isEmpty());
  ASSERT_FALSE(life.isEmpty());

  QTest::mouseClick(Find<QPushButton>(window, "btD"), Qt::LeftButton);
  const auto heading = [](QTableView* table, int column) {
    return table->model()->headerData(column, Qt::Horizontal).toString();
  };
  EXPECT_EQ(history->windowTitle(), U("Verlauf"));
  EXPECT_EQ(pages->tabText(0), U("Schliffe"));
  EXPECT_EQ(heading(lastGrinds, 0), U("Walze"));
  EXPECT_EQ(CellText(lastGrinds, 0, 9), U("Unvollständig"));
  EXPECT_EQ(CellText(Find<QTableView>(history, "tbRollGrinds"), 0, 9), U("Unvollständig"));
  // The readings' headings short, on two lines, and whole as their tooltips.
  QTableView* readings = Find<QTableView>(history, "tbGrindReadings");
  EXPECT_EQ(heading(readings, 0), U("Abst.\n[mm]"));
  EXPECT_EQ(readings->model()->headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(),
            FromCp1250(SheetHeadings(kGerman, false, LengthUnits::kMetric)[0]));
  EXPECT_EQ(Find<QPushButton>(history, "btExport")->text(),
            FromCp1250(TextTable(txExportCsv, kGerman)));
  bool scrapCaption = false;
  for (const QLabel* label : history->findChildren<QLabel*>()) {
    scrapCaption |= label->text() == U("Ausmusterungsdurchmesser [mm]");
  }
  EXPECT_TRUE(scrapCaption);
  EXPECT_EQ(Find<QComboBox>(history, "cbCapabilityShape")->itemText(0), U("Alle Formen"));
  QTRY_VERIFY(Find<QLabel>(history, "lbCapabilitySummary")->text() != summary);
  QTRY_VERIFY(Find<QLabel>(history, "lbRollLife")->text() != life);
  // And back: nothing German is left.
  QTest::mouseClick(Find<QPushButton>(window, "btEN"), Qt::LeftButton);
  EXPECT_EQ(CellText(lastGrinds, 0, 9), U("Incomplete"));
  QTRY_COMPARE(Find<QLabel>(history, "lbCapabilitySummary")->text(), summary);
  QTRY_COMPARE(Find<QLabel>(history, "lbRollLife")->text(), life);
}

TEST_F(HistoryWindowTest, ABrokenHistorySaysWhatIsWrongAndTheProtocolIsWritten) {
  std::filesystem::create_directory(dir / "brimtal-history.sqlite");
  StartMeasuring(U("0.005"), U("W-4711"));
  Gauge(U("0.001"));
  Find<QPushButton>(window, "btVypocet")->setFocus();
  QTest::keyClick(Find<QPushButton>(window, "btVypocet"), Qt::Key_Space);
  EXPECT_EQ(Find<QLabel>(window, "lbHelp")->text(),
            U("Protocol written, history not: the history file cannot be opened"));
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / "p.txt"));
  HistoryWindow* history = OpenHistory(Find<QPushButton>(window, "btVypocet"));
  ASSERT_NE(history, nullptr);
  EXPECT_EQ(Find<QLabel>(history, "lbProblem")->text(), U("the history file cannot be opened"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "brimtal-history.sqlite"));
}

TEST_F(HistoryWindowTest, ARefusedRollIdSaysWhyAndHoldsTheDocuments) {
  StartMeasuring(U("0.005"));
  Find<QLineEdit>(window, "edRoll")->setFocus();
  TypeAndEnter(Find<QLineEdit>(window, "edRoll"), U("x'); DROP TABLE grind;--"));
  EXPECT_EQ(Find<QLabel>(window, "lbReadingsPost")->text(),
            U("Letters, digits and -_./ only, at most 32"));
  EXPECT_FALSE(Find<QPushButton>(window, "btPdf")->isEnabled());
}

// The keyboard alone in the history window: Tab leaves each table, Ctrl+Tab goes to the
// next page from inside one, and passing through the roll list chooses no roll.
TEST_F(HistoryWindowTest, TabLeavesEveryTableAndPassingThroughTheListChoosesNoRoll) {
  GrindOnce();
  // No roll on the panel: the window opens with none chosen.
  Find<QLineEdit>(window, "edRoll")->setFocus();
  Find<QLineEdit>(window, "edRoll")->clear();
  QTest::keyClick(Find<QLineEdit>(window, "edRoll"), Qt::Key_Return);
  HistoryWindow* history = OpenHistory(Find<QLineEdit>(window, "edL"));
  ASSERT_NE(history, nullptr);
  QApplication::setActiveWindow(history);
  ASSERT_TRUE(QTest::qWaitForWindowActive(history));
  auto* search = Find<QLineEdit>(history, "edSearch");
  auto* rolls = Find<QListWidget>(history, "lsRolls");
  auto* rollGrinds = Find<QTableView>(history, "tbRollGrinds");
  search->setFocus();
  search->clear();
  ASSERT_EQ(rolls->count(), 1);
  QTest::keyClick(search, Qt::Key_Tab);
  ASSERT_EQ(Focused(), rolls) << (Focused() ? Focused()->objectName().toStdString() : "none");
  EXPECT_EQ(RowCount(rollGrinds), 0);  // passed into, not chosen
  QTest::keyClick(rolls, Qt::Key_Return);
  EXPECT_EQ(RowCount(rollGrinds), 1);
  // A grind opened, so that its readings' table has rows too.
  Q_EMIT rollGrinds->activated(rollGrinds->model()->index(0, 0));
  auto* pages = Find<QTabWidget>(history, "tbHistoryPages");
  for (const char* name : {"tbRollGrinds", "tbLastGrinds", "tbGrindReadings"}) {
    auto* table = Find<QTableView>(history, name);
    ASSERT_GT(RowCount(table), 0) << name;
    table->setFocus();
    table->setCurrentIndex(table->model()->index(0, 0));
    QTest::keyClick(table, Qt::Key_Tab);
    EXPECT_NE(Focused(), table) << name << ": Tab moved a cell";
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_NE(Focused(), table) << name << ": Shift+Tab moved a cell";
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(pages->currentIndex(), 1) << name << ": Ctrl+Tab moved a cell";
    pages->setCurrentIndex(0);
  }
  // Back from a choice box, which would take the keys as a search for an item.
  pages->setCurrentIndex(1);
  auto* shape = Find<QComboBox>(history, "cbCapabilityShape");
  shape->setFocus();
  QTest::keyClick(shape, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(pages->currentIndex(), 0);
}

// A grind recorded while the window is open is in its lists at once, the roll's own too.
TEST_F(HistoryWindowTest, AGrindRecordedWhileItIsOpenIsShownAtOnce) {
  GrindOnce();
  HistoryWindow* history = OpenHistory(Find<QLineEdit>(window, "edL"));
  ASSERT_NE(history, nullptr);
  ASSERT_EQ(RowCount(Find<QTableView>(history, "tbRollGrinds")), 1);
  // The roll ground again: another reading, Calculate, the window left open.
  QApplication::setActiveWindow(window.get());
  Find<ReadingTable>(window, "tbReadings")->setFocus();
  Gauge(U("0.003"));
  Find<QPushButton>(window, "btVypocet")->setFocus();
  QTest::keyClick(Find<QPushButton>(window, "btVypocet"), Qt::Key_Space);
  ASSERT_EQ(Find<QLabel>(window, "lbHelp")->text(), U("Done!"));
  EXPECT_EQ(RowCount(Find<QTableView>(history, "tbRollGrinds")), 2)
      << Find<QLabel>(history, "lbProblem")->text().toStdString();
  EXPECT_EQ(RowCount(Find<QTableView>(history, "tbLastGrinds")), 2);
}

// Export Q-DAS opens in the Q-DAS folder with the roll's name, and a path it cannot write
// says why, not just that it failed.
TEST_F(HistoryWindowTest, AQDasExportStartsInTheQDasFolderAndSaysWhyItWasNotWritten) {
  GrindOnce();
  std::filesystem::create_directories(dir / "spc");
  QualityChoice quality = session->Shop().Quality();
  quality.qdasFolder = dir / "spc";
  ASSERT_TRUE(session->Shop().SetQuality(quality));
  HistoryWindow* history = OpenHistory(Find<QLineEdit>(window, "edL"));
  ASSERT_NE(history, nullptr);
  WriteFile(dir / "a-file", "x");
  fileDialog->answer = QString::fromStdString(dir / "a-file/grinds.dfq");
  QTest::mouseClick(Find<QPushButton>(history, "btExportQDas"), Qt::LeftButton);
  ASSERT_FALSE(fileDialog->requests.empty());
  EXPECT_EQ(fileDialog->requests.back().directory, QString::fromStdString(dir / "spc"));
  EXPECT_EQ(fileDialog->requests.back().proposedName, U("W-4711.dfq"));
  EXPECT_EQ(Find<QLabel>(history, "lbProblem")->text(),
            U("Write error! grinds.dfq: part of the path is a file"));
}

}  // namespace
}  // namespace brimtal::testing
