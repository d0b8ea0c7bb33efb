// The history window's Grinds page on a shop panel's logical 1280 x 720, at its first
// size and filling the screen, in the three languages: charts tall enough to read, the
// columns an inspector reads without scrolling sideways, and no word over another or
// over the data.

#include <QComboBox>
#include <QDateTime>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTableView>
#include <cstdlib>
#include <filesystem>

#include "app/captions.h"
#include "app/history_plot.h"
#include "app/history_window.h"
#include "sample_grinds.h"
#include "session/history_texts.h"
#include "window_fixture.h"

namespace brimtal::testing {
namespace {

constexpr std::int64_t kDay = 86400;

class HistoryLayoutTest : public WindowTest {
 protected:
  void SetUp() override {
    WriteSettingsFile(SettingsBytes(kEnglish, "old.txt"));
    StartWindow();
    now_ = QDateTime::currentSecsSinceEpoch();
  }
  void Record(const GrindRecord& record) { ASSERT_TRUE(session->History()->Record(record).ok()); }
  // Roll W-4705: this many grinds a month apart, 0.6 mm each, toward a scrap diameter
  // that leaves a forecast; a grinder's and an operator's names as long as a shop's.
  void RecordRoll(int grinds) {
    for (int i = 0; i < grinds; ++i) {
      GrindRecord r = FullRecord("W-4705", now_ - (grinds - i) * 30 * kDay, Verdict::kWithin);
      r.grinder = "Herkules WS 3";
      r.operatorName = "Jana Nováková";
      r.diameterBefore = 812.0 - 0.6 * i;
      r.diameterAfter = 811.5 - 0.6 * i;
      r.achievedCrown = 0.1 + 0.002 * (i % 3);
      r.taper = -0.004;
      Record(r);
    }
    ASSERT_TRUE(session->History()->SetScrapDiameter("W-4705", 790.0).ok());
  }
  HistoryWindow* OpenRoll() {
    Find<QLineEdit>(window, "edL")->setFocus();
    QTest::keyClick(Find<QLineEdit>(window, "edL"), Qt::Key_H, Qt::ControlModifier);
    auto* history = window->findChild<HistoryWindow*>();
    if (history == nullptr) return nullptr;
    Find<QLineEdit>(history, "edSearch")->setFocus();
    QTest::keyClicks(Find<QLineEdit>(history, "edSearch"), U("W-4705"));
    QTest::keyClick(Find<QLineEdit>(history, "edSearch"), Qt::Key_Return);
    return history;
  }

  // What each size and language must hold; name says which it is.
  static void CheckGrindsPage(HistoryWindow* history, const std::string& name) {
    QApplication::processEvents();
    const QRect screen = history->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(history->frameGeometry())) << name;
    const HistoryPlot* plot = Find<HistoryPlot>(history, "pvHistory");
    const HistoryPlotLayout layout = plot->Layout();
    EXPECT_GE(layout.diameters.height(), HistoryPlot::kLeastChartHeight) << name;
    EXPECT_GE(layout.crowns.height(), HistoryPlot::kLeastChartHeight) << name;
    const QRectF inside = QRectF(plot->rect());
    for (std::size_t i = 0; i < layout.texts.size(); ++i) {
      const PlacedText& a = layout.texts[i];
      const std::string word = name + ": \"" + a.text.toStdString() + "\"";
      EXPECT_TRUE(inside.contains(a.rect)) << word;
      EXPECT_GE(a.rect.width() + 0.5, plot->fontMetrics().horizontalAdvance(a.text)) << word;
      if (!a.atPoint) {
        EXPECT_FALSE(a.rect.intersects(layout.diameters)) << word << " over the diameters";
        EXPECT_FALSE(a.rect.intersects(layout.crowns)) << word << " over the crowns";
      }
      for (std::size_t j = i + 1; j < layout.texts.size(); ++j) {
        EXPECT_FALSE(a.rect.intersects(layout.texts[j].rect))
            << word << " over \"" << layout.texts[j].text.toStdString() << "\"";
      }
    }
    // The columns an inspector reads, whole within the table's view.
    const int inspectorColumns[] = {1, 2, 4, 5, 7, 8, 9};  // time, grinder, diameter, stock,
                                                           // crown, taper, verdict
    for (const char* name2 : {"tbRollGrinds", "tbLastGrinds"}) {
      const QTableView* table = Find<QTableView>(history, name2);
      const QHeaderView& header = *table->horizontalHeader();
      for (int column : inspectorColumns) {
        EXPECT_LE(header.sectionViewportPosition(column) + header.sectionSize(column),
                  table->viewport()->width())
            << name << ", " << name2 << ": column " << column << " off the table";
        EXPECT_GE(header.sectionSize(column), header.sectionSizeHint(column)) << name2;
      }
      EXPECT_GE(table->viewport()->height(), 4 * table->verticalHeader()->defaultSectionSize())
          << name << ", " << name2;
    }
  }

  std::int64_t now_ = 0;
};

TEST_F(HistoryLayoutTest, TheGrindsPageGivesItsChartsHeightAndItsTablesTheInspectorsColumns) {
  RecordRoll(14);
  HistoryWindow* history = OpenRoll();
  ASSERT_NE(history, nullptr);
  const HistoryChart& chart = Find<HistoryPlot>(history, "pvHistory")->chart();
  ASSERT_EQ(chart.grinds, 14u);
  ASSERT_TRUE(chart.forecast);
  ASSERT_FALSE(chart.scrapLabel.empty());
  const QRect screen = history->screen()->availableGeometry();
  const QSize frame = history->frameGeometry().size() - history->size();
  for (const QSize size : {QSize(1100, 680), screen.size() - frame}) {
    history->resize(size);
    history->move(screen.topLeft());
    QApplication::processEvents();
    EXPECT_EQ(history->size(), size) << "the page fits the window's size";
    for (const Language each : kLanguages) {
      const std::string button = LanguageButtonName(each);
      const char* language = button.c_str();
      QTest::mouseClick(Find<QPushButton>(window, language), Qt::LeftButton);
      const std::string name =
          std::to_string(size.width()) + "x" + std::to_string(size.height()) + " " + language;
      CheckGrindsPage(history, name);
      if (const char* shots = std::getenv("BRIMTAL_SCREENSHOTS")) {
        history->grab().save(QString::fromStdString(std::string(shots) + "/history-" +
                                                    std::to_string(size.width()) + "-" + language +
                                                    ".png"));
      }
    }
  }
}

// One grind: its crown's number and h's stand apart, above and below their points.
TEST_F(HistoryLayoutTest, ALoneGrindsCrownAndHAreNumberedApart) {
  RecordRoll(1);
  HistoryWindow* history = OpenRoll();
  ASSERT_NE(history, nullptr);
  const HistoryPlotLayout layout = Find<HistoryPlot>(history, "pvHistory")->Layout();
  std::vector<QRectF> atPoints;
  for (const PlacedText& text : layout.texts) {
    if (text.atPoint) atPoints.push_back(text.rect);
  }
  ASSERT_EQ(atPoints.size(), 3u);  // the diameter, the crown and h
  EXPECT_FALSE(atPoints[1].intersects(atPoints[2]));
  history->move(history->screen()->availableGeometry().topLeft());  // as the desktop places it
  CheckGrindsPage(history, "one grind");
}

// The Capability page's choices are the program's own words: each shows whole in its box,
// in every language, at the window's first size and on the whole screen.
TEST_F(HistoryLayoutTest, TheCapabilityPagesChoicesShowWholeInEveryLanguage) {
  HistoryWindow* history = OpenRoll();
  ASSERT_NE(history, nullptr);
  auto* tabs = Find<QTabWidget>(history, "tbHistoryPages");
  tabs->setCurrentIndex(1);
  const QRect screen = history->screen()->availableGeometry();
  const QSize frame = history->frameGeometry().size() - history->size();
  for (const QSize size : {history->size(), screen.size() - frame}) {
    history->resize(size);
    history->move(screen.topLeft());
    for (const Language each : kLanguages) {
      const std::string button = LanguageButtonName(each);
      QTest::mouseClick(Find<QPushButton>(window, button.c_str()), Qt::LeftButton);
      QApplication::processEvents();
      EXPECT_TRUE(screen.contains(history->frameGeometry())) << button;
      // The grinders' box lists the shop's names too: only its first choice is ours.
      for (const auto& [name, ours] :
           {std::pair{"cbCapabilityGrinder", 1}, std::pair{"cbCapabilityShape", -1},
            std::pair{"cbCapabilityRules", -1}, std::pair{"cbCapabilityCharacteristic", -1}}) {
        QComboBox* box = Find<QComboBox>(history, name);
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = false;
        const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                         QStyle::SC_ComboBoxEditField, box);
        const int count = ours < 0 ? box->count() : ours;
        for (int i = 0; i < count; ++i) {
          EXPECT_LE(box->fontMetrics().horizontalAdvance(box->itemText(i)), field.width())
              << button << " " << size.width() << ": " << name << " cuts \""
              << box->itemText(i).toStdString() << "\"";
        }
      }
    }
  }
}

}  // namespace
}  // namespace brimtal::testing
