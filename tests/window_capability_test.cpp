// The quality office's side of the history window, used from the keyboard: the Capability
// page over a grinder's last ninety days, its PDF, a roll's life forecast, and the listed
// grinds exported as a Q-DAS file, refused where the file cannot be.

#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <cmath>
#include <filesystem>

#include "app/capability_page.h"
#include "app/control_chart_painter.h"
#include "app/history_plot.h"
#include "app/history_window.h"
#include "dfq_reader.h"
#include "sample_grinds.h"
#include "shell_output.h"
#include "window_fixture.h"

namespace brimtal::testing {
namespace {

constexpr std::int64_t kDay = 86400;

class CapabilityWindowTest : public WindowTest {
 protected:
  void SetUp() override { Start(kEnglish); }
  void Start(Language language) {
    WriteSettingsFile(SettingsBytes(language, "old.txt"));
    StartWindow();
    now_ = QDateTime::currentSecsSinceEpoch();
  }

  void Record(GrindRecord record) { ASSERT_TRUE(session->History()->Record(record).ok()); }

  // Grinder WS 1: one grind a day for 26 days, crown errors of +0.1 and -0.1 of the
  // tolerance in turn and no taper, so Cp = 1.128 / 0.6 = 1.88 and Pp = 2 / (6 · 0.1 √(26/25));
  // three grinds that do not count and one before the period. WS 2: ten grinds.
  void RecordStudy() {
    for (int i = 0; i < 26; ++i) {
      GrindRecord r = FullRecord("W-" + std::to_string(i), now_ - i * kDay, Verdict::kWithin);
      r.grinder = "WS 1";
      r.achievedCrown = r.h + (i % 2 ? -0.001 : 0.001);
      r.taper = 0.0;
      Record(r);
    }
    GrindRecord old = FullRecord("W-old", now_ - 100 * kDay, Verdict::kOut);
    old.grinder = "WS 1";
    old.achievedCrown = old.h + 0.009;
    Record(old);
    for (int i = 0; i < 3; ++i) {
      GrindRecord r = FullRecord("X-" + std::to_string(i), now_ - i * kDay - 60, Verdict::kNone);
      r.grinder = "WS 1";
      if (i < 2) r.tolerance.reset();
      if (i == 2) r.achievedCrown.reset();
      Record(r);
    }
    for (int i = 0; i < 10; ++i) {
      GrindRecord r = FullRecord("V-" + std::to_string(i), now_ - i * kDay - 30, Verdict::kWithin);
      r.grinder = "WS 2";
      Record(r);
    }
  }

  HistoryWindow* OpenHistory() {
    Find<QLineEdit>(window, "edL")->setFocus();
    QTest::keyClick(Find<QLineEdit>(window, "edL"), Qt::Key_H, Qt::ControlModifier);
    auto* history = window->findChild<HistoryWindow*>();
    EXPECT_NE(history, nullptr);
    return history;
  }

  // Ctrl+Tab from the roll search to the second page.
  CapabilityPage* OpenCapability(HistoryWindow* history) {
    Find<QLineEdit>(history, "edSearch")->setFocus();
    QTest::keyClick(Find<QLineEdit>(history, "edSearch"), Qt::Key_Tab, Qt::ControlModifier);
    auto* tabs = history->findChild<QTabWidget*>(QStringLiteral("tbHistoryPages"));
    EXPECT_EQ(tabs->currentIndex(), 1);
    // By name: the page has no meta-object of its own to be told apart by.
    return history->findChild<CapabilityPage*>(QStringLiteral("pgCapability"));
  }

  std::int64_t now_ = 0;
};

TEST_F(CapabilityWindowTest, AGrindersCrownIsStudiedOverTheLastNinetyDays) {
  RecordStudy();
  HistoryWindow* history = OpenHistory();
  ASSERT_NE(history, nullptr);
  CapabilityPage* page = OpenCapability(history);
  ASSERT_NE(page, nullptr);
  auto* summary = Find<QLabel>(page, "lbCapabilitySummary");
  auto* figures = Find<QLabel>(page, "lbCapabilityFigures");
  auto* characteristic = Find<QComboBox>(page, "cbCapabilityCharacteristic");
  auto* grinder = Find<QComboBox>(page, "cbCapabilityGrinder");
  auto* from = Find<QDateEdit>(page, "deCapabilityFrom");
  auto* grinders = Find<QTableView>(page, "tbCapabilityGrinders");
  ASSERT_TRUE(summary && figures && characteristic && grinder && from && grinders);
  EXPECT_EQ(from->date(), QDate::currentDate().addDays(-90));
  EXPECT_EQ(Find<QLabel>(page, "lbCapabilityScope")->text(), U("This PC's history"));
  // Every grinder at first: a table of the two, each studied apart, and the charts of the
  // first; the grind of 100 days ago is outside.
  ASSERT_EQ(RowCount(grinders), 2);
  EXPECT_TRUE(grinders->isVisibleTo(page));
  EXPECT_EQ(CellText(grinders, 0, 0), U("WS 1"));
  EXPECT_EQ(CellText(grinders, 0, 1), U("26"));
  EXPECT_EQ(CellText(grinders, 1, 0), U("WS 2"));
  EXPECT_EQ(CellText(grinders, 1, 1), U("10"));
  EXPECT_TRUE(summary->text().startsWith(U("n = 26"))) << summary->text().toStdString();
  // The second row from the keyboard: its charts.
  grinders->setFocus();
  QTest::keyClick(grinders, Qt::Key_Down);
  EXPECT_TRUE(summary->text().startsWith(U("n = 10"))) << summary->text().toStdString();
  ASSERT_EQ(grinder->count(), 3);
  // The grinder chosen from the keyboard.
  grinder->setFocus();
  QTest::keyClick(grinder, Qt::Key_Down);
  ASSERT_EQ(grinder->currentText(), U("WS 1"));
  EXPECT_FALSE(grinders->isVisibleTo(page));
  EXPECT_EQ(summary->text(), U("n = 26   Left out: 2 without a tolerance, 1 without a fit   "
                               "Rules: Western Electric rules 1–4"));
  // Two values only are no normal sample: the percentile method, and the page says so.
  EXPECT_TRUE(figures->text().contains(U("Cp -   Cpk -   Pp 10.00   Ppk 10.00   n = 26")))
      << figures->text().toStdString();
  EXPECT_TRUE(figures->text().contains(U("percentile method"))) << figures->text().toStdString();
  EXPECT_TRUE(figures->text().contains(U("In mm, tolerance ±0.010 mm: mean +0.0000")))
      << figures->text().toStdString();
  characteristic->setFocus();
  QTest::keyClick(characteristic, Qt::Key_Down);
  EXPECT_TRUE(figures->text().contains(U("Cp -   Cpk -   Pp -   Ppk -   n = 26")))
      << figures->text().toStdString();
  EXPECT_TRUE(figures->text().contains(U("no spread: every value the same")));
  QTest::keyClick(characteristic, Qt::Key_Up);
  auto* leftOut = Find<QListWidget>(page, "lsCapabilityLeftOut");
  ASSERT_EQ(leftOut->count(), 3);
  // In time order, each with its roll and why.
  EXPECT_TRUE(leftOut->item(0)->text().endsWith(U("X-2   without a fit")))
      << leftOut->item(0)->text().toStdString();
  EXPECT_TRUE(leftOut->item(2)->text().endsWith(U("X-0   without a tolerance")));
  EXPECT_EQ(page->view().characteristics[0].individuals.values.size(), 26u);

  // Two days fewer: 24 grinds, and no index.
  from->setFocus();
  from->setDate(QDate::currentDate().addDays(-23));
  EXPECT_TRUE(summary->text().contains(U("too few grinds for capability: 24 of 25")))
      << summary->text().toStdString();
  EXPECT_FALSE(figures->text().contains(U("Pp")));
  // A period that ends before it begins is made to begin where it ends.
  Find<QDateEdit>(page, "deCapabilityTo")->setDate(QDate::currentDate().addDays(-30));
  EXPECT_EQ(from->date(), QDate::currentDate().addDays(-30));
  EXPECT_TRUE(summary->text().startsWith(U("n = 0"))) << summary->text().toStdString();
}

// Tab follows the page as drawn: the first row to its PDF at the end, then the second
// row; and a study that finds nothing says which choice left nothing.
// How much the corrections helped shows under the grinders' table, for the period's
// corrected grinds a next grind followed, and goes with a grinder chosen that had none.
TEST_F(CapabilityWindowTest, TheCorrectionsThatHelpedAreSaidPerGrinder) {
  RecordStudy();
  LocalHistory* local = session->Local();
  ASSERT_NE(local, nullptr);
  for (int i = 0; i < 3; ++i) {
    GrindRecord corrected =
        FullRecord("C-" + std::to_string(i), now_ - 5 * kDay + i, Verdict::kOut);
    corrected.grinder = "WS 2";
    Record(corrected);
    ASSERT_TRUE(local
                    ->RecordCorrection(
                        {corrected.uuid, corrected.time, "csv", 1.0, 0.05, 50, "circle", 0.010})
                    .ok());
    GrindRecord next = FullRecord("C-" + std::to_string(i), now_ - 4 * kDay + i, Verdict::kWithin);
    next.grinder = "WS 2";
    Record(next);
    ASSERT_TRUE(local->FollowCorrection(next, "circle", 0.004 + 0.0005 * i).ok());
  }
  HistoryWindow* history = OpenHistory();
  ASSERT_NE(history, nullptr);
  CapabilityPage* page = OpenCapability(history);
  ASSERT_NE(page, nullptr);
  auto* corrections = Find<QLabel>(page, "lbCapabilityCorrections");
  EXPECT_TRUE(corrections->isVisibleTo(page));
  EXPECT_EQ(corrections->text(),
            U("Corrections on WS 2 left 0.45 of the residual; 3 grinds; a gain of 0.91 would have "
              "halved it"));
  auto* grinder = Find<QComboBox>(page, "cbCapabilityGrinder");
  grinder->setFocus();
  QTest::keyClick(grinder, Qt::Key_Down);
  ASSERT_EQ(grinder->currentText(), U("WS 1"));
  EXPECT_FALSE(corrections->isVisibleTo(page));
}

TEST_F(CapabilityWindowTest, TabFollowsThePageAsDrawnAndAnEmptyStudyNamesItsChoice) {
  RecordStudy();
  HistoryWindow* history = OpenHistory();
  ASSERT_NE(history, nullptr);
  CapabilityPage* page = OpenCapability(history);
  ASSERT_NE(page, nullptr);
  QApplication::setActiveWindow(history);
  ASSERT_TRUE(QTest::qWaitForWindowActive(history));
  const char* const walk[] = {
      "cbCapabilityGrinder", "cbCapabilityShape", "deCapabilityFrom",          "deCapabilityTo",
      "btCapabilityPdf",     "cbCapabilityRules", "cbCapabilityCharacteristic"};
  Find<QComboBox>(page, walk[0])->setFocus();
  for (std::size_t i = 1; i < std::size(walk); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget()->objectName().toStdString(), walk[i]);
  }
  // A grinder that ground no cosine crown in the period.
  auto* grinder = Find<QComboBox>(page, "cbCapabilityGrinder");
  grinder->setCurrentIndex(grinder->findData(U("WS 2")));
  auto* shape = Find<QComboBox>(page, "cbCapabilityShape");
  shape->setCurrentIndex(shape->findData(U("cosine")));
  EXPECT_NE(Find<QLabel>(page, "lbCapabilitySummary")
                ->text()
                .indexOf(U("No grinds in this period for Grinder WS 2, Shape cosine.")),
            -1)
      << Find<QLabel>(page, "lbCapabilitySummary")->text().toStdString();
}

TEST_F(CapabilityWindowTest, ThePageSpeaksTheWindowsLanguage) {
  window->close();
  window.reset();
  session.reset();
  Start(kCzech);
  RecordStudy();
  HistoryWindow* history = OpenHistory();
  ASSERT_NE(history, nullptr);
  auto* tabs = Find<QTabWidget>(history, "tbHistoryPages");
  EXPECT_EQ(tabs->tabText(0), U("Broušení"));
  EXPECT_EQ(tabs->tabText(1), U("Způsobilost"));
  CapabilityPage* page = OpenCapability(history);
  ASSERT_NE(page, nullptr);
  Find<QComboBox>(page, "cbCapabilityShape")->setCurrentIndex(2);  // cosine: none ground
  EXPECT_EQ(Find<QLabel>(page, "lbCapabilitySummary")->text(),
            U("n = 0   V tomto období nejsou žádná broušení pro Tvar kosinus.   "
              "příliš málo broušení pro způsobilost: 0 z 25   "
              "Pravidla: pravidla Western Electric 1–4"));
}

// A million grinds paint as columns: the drift's marked point still shows in red.
TEST_F(CapabilityWindowTest, AMillionPointsPaintAsColumnsAndKeepTheirMarks) {
  ControlChartView chart;
  chart.scale = MakeChartScale(-1, 1, 4, "%.2f");
  chart.timeScale = MakeTimeScale(0, 1'000'000, 5);
  for (int i = 0; i < 1'000'000; ++i) {
    chart.values.push_back(0.3 * std::sin(i * 0.37));
    chart.times.push_back(i);
  }
  chart.marked.assign(chart.values.size(), false);
  chart.values[777'777] = 0.95;
  chart.marked[777'777] = true;
  QImage image(600, 300, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    PaintControlChart(painter, QRectF(0, 0, 600, 300), chart);
  }
  int red = 0, blue = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() > 150 && c.green() < 90 && c.blue() < 90) ++red;
      if (c.blue() > 120 && c.red() < 80) ++blue;
    }
  }
  EXPECT_GT(red, 10);     // the marked point
  EXPECT_GT(blue, 2000);  // the columns' envelope across the chart
}

TEST_F(CapabilityWindowTest, ThePagesPdfHasItsChartsIndicesAndTheGrindsLeftOut) {
  RecordStudy();
  HistoryWindow* history = OpenHistory();
  ASSERT_NE(history, nullptr);
  CapabilityPage* page = OpenCapability(history);
  ASSERT_NE(page, nullptr);
  auto* grinder = Find<QComboBox>(page, "cbCapabilityGrinder");
  grinder->setCurrentIndex(grinder->findText(U("WS 1")));
  fileDialog->answer = QString::fromStdString(dir / "capability.pdf");
  auto* pdf = Find<QPushButton>(page, "btCapabilityPdf");
  pdf->setFocus();
  QTest::keyClick(pdf, Qt::Key_Space);
  const std::string bytes = ReadFile(dir / "capability.pdf");
  ASSERT_EQ(bytes.substr(0, 5), "%PDF-");
  EXPECT_EQ(Find<QLabel>(page, "lbCapabilityProblem")->text(), QString());
#ifndef _WIN32
  const std::string text = Shell("pdftotext -layout '" + dir / "capability.pdf" + "' -");
  for (const char* expected : {"Capability",
                               "Grinder: WS 1",
                               "Shape: All shapes",
                               "This PC's history",
                               "n = 26",
                               "Pp 10.00",
                               "percentile method",
                               "Crown error (achieved - h): individuals",
                               "moving range",
                               "UCL",
                               "USL",
                               "Histogram",
                               "Taper",
                               "Largest |deviation|",
                               "Left out: 2 without a tolerance, 1 without a fit",
                               "X-2",
                               "without a fit",
                               "Page 1 of 5",
                               "Page 5 of 5",
                               "Prepared by",
                               "Approved by",
                               "Brimtal 1.04"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  }
  // The charts are vectors: the page holds no picture.
  EXPECT_EQ(Shell("pdfimages -list '" + dir / "capability.pdf" + "' | tail -n +3 | wc -l"), "0\n");
#endif
  // A folder where the file should go: refused and said, nothing else changes.
  std::filesystem::create_directory(dir / "taken.pdf");
  fileDialog->answer = QString::fromStdString(dir / "taken.pdf");
  QTest::keyClick(pdf, Qt::Key_Space);
  EXPECT_FALSE(Find<QLabel>(page, "lbCapabilityProblem")->text().isEmpty());
  EXPECT_TRUE(std::filesystem::is_directory(dir / "taken.pdf"));
}

TEST_F(CapabilityWindowTest, ARollsLifeIsForecastToItsScrapDiameter) {
  // Four grinds a month apart, 0.5 mm each, the last leaving 798.0 mm.
  for (int i = 0; i < 4; ++i) {
    GrindRecord r = FullRecord("R-9", now_ - (3 - i) * 30 * kDay, Verdict::kWithin);
    r.diameterBefore = 800.0 - 0.5 * i;
    r.diameterAfter = 799.5 - 0.5 * i;
    Record(r);
  }
  ASSERT_TRUE(session->History()->SetScrapDiameter("R-9", 792.2).ok());
  HistoryWindow* history = OpenHistory();
  ASSERT_NE(history, nullptr);
  Find<QLineEdit>(history, "edSearch")->setFocus();
  QTest::keyClicks(Find<QLineEdit>(history, "edSearch"), U("R-9"));
  QTest::keyClick(Find<QLineEdit>(history, "edSearch"), Qt::Key_Return);
  const QString life = Find<QLabel>(history, "lbRollLife")->text();
  EXPECT_TRUE(life.contains(U("stock per grind (last 5): 0.500 mm"))) << life.toStdString();
  EXPECT_TRUE(life.contains(U("grinds left: 11"))) << life.toStdString();
  EXPECT_TRUE(life.contains(U("scrap expected: "))) << life.toStdString();
  const HistoryChart& chart = Find<HistoryPlot>(history, "pvHistory")->chart();
  ASSERT_TRUE(chart.forecast);
  EXPECT_EQ(chart.forecast->toDiameter, 792.2);
  EXPECT_EQ(chart.bands, 4u + 11u);
  // Without the scrap diameter it says what is missing, and draws no forecast.
  Find<QLineEdit>(history, "edScrap")->setFocus();
  Find<QLineEdit>(history, "edScrap")->clear();
  QTest::keyClick(Find<QLineEdit>(history, "edScrap"), Qt::Key_Return);
  ASSERT_TRUE(session->History()->SetScrapDiameter("R-9", std::nullopt).ok());
  history->ShowRoll(U("R-9"));
  EXPECT_TRUE(Find<QLabel>(history, "lbRollLife")->text().contains(U("no scrap diameter is set")));
  EXPECT_FALSE(Find<HistoryPlot>(history, "pvHistory")->chart().forecast);
}

TEST_F(CapabilityWindowTest, TheListedGrindsAreExportedAsOneQDasFile) {
  for (int i = 0; i < 3; ++i) {
    GrindRecord r = FullRecord("R-5", now_ - (3 - i) * kDay, Verdict::kWithin);
    r.diameterAfter = 611.995 - i;
    Record(r);
  }
  Record(FullRecord("OTHER", now_, Verdict::kWithin));
  ASSERT_TRUE(session->History()->SetScrapDiameter("R-5", 600.0).ok());
  HistoryWindow* history = OpenHistory();
  ASSERT_NE(history, nullptr);
  Find<QLineEdit>(history, "edSearch")->setFocus();
  QTest::keyClicks(Find<QLineEdit>(history, "edSearch"), U("R-5"));
  QTest::keyClick(Find<QLineEdit>(history, "edSearch"), Qt::Key_Return);
  ASSERT_EQ(RowCount(Find<QTableView>(history, "tbRollGrinds")), 3);
  fileDialog->answer = QString::fromStdString(dir / "r5.dfq");
  Find<QPushButton>(history, "btExportQDas")->setFocus();
  QTest::keyClick(Find<QPushButton>(history, "btExportQDas"), Qt::Key_Space);
  const DfqFields dfq = ReadDfq(ReadFile(dir / "r5.dfq"));
  EXPECT_TRUE(dfq.problems.empty()) << dfq.problems.front();
  EXPECT_EQ(dfq.one("K1001", 1), "ROLL");
  // Three grinds of one part, oldest first, each naming its roll; the stock removed grows
  // as the diameter after falls.
  EXPECT_EQ(dfq.one("K0100", 0), "4");
  EXPECT_EQ(dfq.at("K0014", 1), (std::vector<std::string>{"R-5", "R-5", "R-5"}));
  EXPECT_EQ(dfq.at("K0001", 4), (std::vector<std::string>{"0.350", "1.350", "2.350"}));
  // The file cannot be written: said, and nothing is left behind.
  std::filesystem::create_directory(dir / "taken.dfq");
  fileDialog->answer = QString::fromStdString(dir / "taken.dfq");
  QTest::keyClick(Find<QPushButton>(history, "btExportQDas"), Qt::Key_Space);
  EXPECT_EQ(Find<QLabel>(history, "lbProblem")->text(), U("Write error! taken.dfq is a folder"));
}

}  // namespace
}  // namespace brimtal::testing

namespace brimtal::testing {
namespace {

// The shop's rolls for the manager: soonest at scrap first, those below scrap at the top,
// those due within the months asked marked; the months from the keyboard; a CSV and PDF.
TEST_F(CapabilityWindowTest, TheRollsPageListsEveryRollByItsScrapDate) {
  // R-FAST loses 1 mm a grind, R-SLOW 0.1 mm, a grind each ten days; R-GONE is below scrap.
  for (int i = 0; i < 6; ++i) {
    for (auto [roll, fall] : {std::pair{"R-FAST", 1.0}, {"R-SLOW", 0.1}, {"R-GONE", 0.5}}) {
      GrindRecord r = FullRecord(roll, now_ - (60 - 10 * i) * kDay, Verdict::kWithin);
      r.diameterAfter = 800.0 - fall * i;
      r.diameterBefore = *r.diameterAfter + 0.2;
      Record(r);
    }
  }
  ASSERT_TRUE(session->History()->SetScrapDiameter("R-FAST", 780.0).ok());
  ASSERT_TRUE(session->History()->SetScrapDiameter("R-SLOW", 780.0).ok());
  ASSERT_TRUE(session->History()->SetScrapDiameter("R-GONE", 799.0).ok());
  HistoryWindow* history = OpenHistory();
  ASSERT_NE(history, nullptr);
  auto* tabs = Find<QTabWidget>(history, "tbHistoryPages");
  EXPECT_EQ(tabs->tabText(2), U("Rolls"));
  tabs->setCurrentIndex(2);
  auto* table = Find<QTableView>(history, "tbRolls");
  ASSERT_EQ(RowCount(table), 3);
  EXPECT_EQ(CellText(table, 0, 0), U("R-GONE"));
  EXPECT_TRUE(CellText(table, 0, 4).startsWith(U("below scrap since")));
  EXPECT_EQ(CellText(table, 1, 0), U("R-FAST"));
  EXPECT_EQ(CellText(table, 1, 3), U("15"));  // (795 - 780) / 1
  EXPECT_EQ(CellText(table, 2, 0), U("R-SLOW"));
  EXPECT_EQ(CellText(table, 2, 3), U("195"));  // (799.5 - 780) / 0.1
  // R-FAST: 15 grinds at 6 in 180 days, some 450 days: due within 24 months, not within 6.
  auto* summary = Find<QLabel>(history, "lbRollsSummary");
  EXPECT_EQ(summary->text(), U("3 rolls, 1 due within 6 months"));
  auto* months = Find<QSpinBox>(history, "sbDueMonths");
  months->setFocus();
  months->setValue(24);
  EXPECT_EQ(summary->text(), U("3 rolls, 2 due within 24 months"));
  fileDialog->answer = QString::fromStdString(dir / "rolls.csv");
  QTest::keyClick(Find<QPushButton>(history, "btRollsCsv"), Qt::Key_Space);
  const std::string csv = ReadFile(dir / "rolls.csv");
  EXPECT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_NE(csv.find("R-FAST,795.000,780.000,15,"), std::string::npos) << csv;
  fileDialog->answer = QString::fromStdString(dir / "rolls.pdf");
  QTest::keyClick(Find<QPushButton>(history, "btRollsPdf"), Qt::Key_Space);
#ifndef _WIN32
  const std::string text = Shell("pdftotext -layout '" + dir / "rolls.pdf" + "' -");
  for (const char* expected : {"Rolls", "Page 1 of 1", "R-GONE", "R-FAST", "R-SLOW",
                               "3 rolls, 2 due within 24 months", "Grinds left"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  }
#endif
}

}  // namespace
}  // namespace brimtal::testing
