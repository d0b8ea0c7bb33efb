// The protocol's other forms: the PDF and the print preview, and when they are refused.

#include <QClipboard>
#include <QFocusEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <sstream>

#include "app/error_box.h"
#include "app/history_window.h"
#include "app/qt_translation.h"
#include "app/reading_table.h"
#include "platform/file_replacement.h"
#include "settings/settings_record.h"
#include "settings_bytes.h"
#include "shell_output.h"
#include "window_fixture.h"

#ifndef _WIN32
namespace brimtal::testing {
namespace {

class PdfTest : public MeasurementTest {
 protected:
  // On a failure the pages stay as pictures for the person debugging.
  void TearDown() override {
    if (HasFailure() && std::filesystem::exists(dir / "p.pdf")) {
      const std::string keep = std::filesystem::temp_directory_path() / "brimtal-pdf-failure";
      std::filesystem::create_directories(keep);
      Shell("pdftoppm -png -r 60 '" + dir / "p.pdf" + "' '" + keep + "/page'");
      std::cerr << "PDF pages as pictures in " << keep << "\n";
    }
    MeasurementTest::TearDown();
  }
  std::string Text(int page = 0) const {
    const std::string pages =
        page > 0 ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
    return Shell("pdftotext -layout" + pages + " '" + dir / "p.pdf" + "' -");
  }
  // pdftotext lays columns out with any number of blanks: compare words, not spacing.
  static std::string Squeezed(const std::string& text) {
    std::string out;
    for (char c : text) {
      if (c == ' ' && !out.empty() && out.back() == ' ') continue;
      out += c;
    }
    return out;
  }
  static bool Has(const std::string& text, const std::string& what) {
    return Squeezed(text).find(what) != std::string::npos;
  }
};

struct PdfLanguage {
  Qt::Key button;  // pressed through the window: CZ, EN or DE
  const char* title;
  const char* verdict;
  const char* toleranceLine;
  const char* inspector;
  const char* length;
};

TEST_F(PdfTest, HoldsEveryValueAndLabelInEachLanguage) {
  StartMeasuring(U("0.005"));
  for (const char* reading : {"0.001", "-0.001", "0.012", "0.008"}) Gauge(U(reading));
  const PdfLanguage languages[] = {
      // Six readings are missing and none taken is out: incomplete, in every language.
      {Qt::Key_C, "Protokol měření převýšení válce", "Výsledek : Neúplné měření",
       "Tolerance ± [mm] = 0.005", "Kontrolor", "Délka válce"},
      {Qt::Key_E, "Roll crown measuring protocol", "Verdict : Incomplete",
       "Tolerance ± [mm] = 0.005", "Inspector", "Cylinder length"},
      {Qt::Key_D, "Messprotokoll Walzenbombierung", "Ergebnis : Unvollständig",
       "Toleranz ± [mm] = 0.005", "Prüfer", "Walzelänge"},
  };
  for (const PdfLanguage& l : languages) {
    QPushButton* button = l.button == Qt::Key_C   ? Find<QPushButton>(window, "btCZ")
                          : l.button == Qt::Key_E ? Find<QPushButton>(window, "btEN")
                                                  : Find<QPushButton>(window, "btD");
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::keyClick(Find<QPushButton>(window, "btVypocet"), Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(std::filesystem::exists(dir / "p.pdf"));
    const std::string text = Text();
    EXPECT_TRUE(Has(text, l.title)) << l.title;
    EXPECT_TRUE(Has(text, l.inspector));
    EXPECT_TRUE(Has(text, l.length));
    // Every input and derived value, S and VK included.
    for (const char* value :
         {"2.000 m", "100.000 mm", "0.100 mm", "300.000 mm", "10.000 km", "0.005 mm", "0.500 km"}) {
      EXPECT_TRUE(Has(text, value)) << value;
    }
    // The table row with its readings and deviations, and the summary.
    EXPECT_TRUE(Has(text, " 300 0.009 0.012 0.008 +0.003 -0.001 ✓ ✓")) << text;
    EXPECT_TRUE(Has(text, l.toleranceLine)) << text;
    EXPECT_TRUE(Has(text, l.verdict)) << text;
  }
  EXPECT_EQ(Find<QLabel>(window, "lbHelp")->text(), U("Erledigt!"));
}

// A signed page names its roll: the roll ID, the diameters, the stock removed, the grinder
// and the operator, on the PDF of the measurement and on the history's PDF of its grind.
TEST_F(PdfTest, ThePageOfARollsGrindNamesTheRollAndWhoGroundIt) {
  StartMeasuring(U("0.005"), U("W-4711"), U("812.5"), U("811.9"));
  session->Shop().SetNames("Jana Nov\u00e1kov\u00e1", "SB-2");
  for (const char* reading : {"0.001", "-0.001", "0.012", "0.008"}) Gauge(U(reading));
  const char* named[] = {"Roll ID : W-4711",
                         "Diameter before [mm] = 812.500",
                         "Diameter after [mm] = 811.900",
                         "Stock removed [mm] = 0.600",
                         "Grinder : SB-2",
                         "Operator : Jana Nováková"};
  QTest::keyClick(Find<QPushButton>(window, "btVypocet"), Qt::Key_E, Qt::ControlModifier);
  const std::string page = Text();
  for (const char* line : named) EXPECT_TRUE(Has(page, line)) << line << "\n" << page;
  // Recorded, then written again from the history, long after.
  Find<QPushButton>(window, "btVypocet")->setFocus();
  QTest::keyClick(Find<QPushButton>(window, "btVypocet"), Qt::Key_Space);
  ASSERT_EQ(Find<QLabel>(window, "lbHelp")->text(), U("Done!"));
  const std::string protocol = ReadFile(dir / "p.txt");
  EXPECT_NE(protocol.find("   Roll ID                       : W-4711\r\n"), std::string::npos);
  std::filesystem::remove(dir / "p.txt");
  QTest::keyClick(Find<QPushButton>(window, "btVypocet"), Qt::Key_H, Qt::ControlModifier);
  auto* history = window->findChild<HistoryWindow*>();
  ASSERT_NE(history, nullptr);
  ASSERT_EQ(RowCount(Find<QTableView>(history, "tbLastGrinds")), 1);
  Q_EMIT Find<QTableView>(history, "tbLastGrinds")
      ->activated(Find<QTableView>(history, "tbLastGrinds")->model()->index(0, 0));
  fileDialog->answer = QString::fromStdString(dir / "again.pdf");
  QTest::mouseClick(Find<QPushButton>(history, "btGrindPdf"), Qt::LeftButton);
  const std::string again = Shell("pdftotext -layout '" + dir / "again.pdf" + "' -");
  for (const char* line : named) EXPECT_TRUE(Has(again, line)) << line << "\n" << again;
}

TEST_F(PdfTest, ALongTableContinuesWithItsHeadingOnEmbeddedFonts) {
  WriteSettingsFile(SettingsBytes(1, dir / "p.txt"));
  StartWindow();
  for (auto [edit, text] : {std::pair{Find<QLineEdit>(window, "edL"), "6"},
                            {Find<QLineEdit>(window, "edS"), "100"},
                            {Find<QLineEdit>(window, "edV"), "1"},
                            {Find<QLineEdit>(window, "edM"), "10"}}) {
    edit->setFocus();
    TypeAndEnter(edit, U(text));
  }
  QTest::keyClick(Find<QLineEdit>(window, "edCSV"), Qt::Key_E, Qt::ControlModifier);
  ASSERT_EQ(Find<QLabel>(window, "lbHelp")->text(), U("Done!"));
  const std::string info = Shell("pdfinfo '" + dir / "p.pdf" + "'");
  EXPECT_TRUE(Has(info, "A4")) << info;
  const int pages = std::stoi(info.substr(info.find("Pages:") + 6));
  EXPECT_GE(pages, 6);
  for (int page = 2; page <= pages - 1; ++page) {
    EXPECT_TRUE(Has(Text(page), "Distance [mm]")) << "page " << page;
  }
  EXPECT_TRUE(Has(Text(pages), "Inspector"));
  EXPECT_TRUE(Has(Text(1), " 10 0.000\n"));
  EXPECT_TRUE(Has(Text(), " 3000 1.000\n"));
  // Every font is embedded, so the file prints the same anywhere.
  const std::string fonts = Shell("pdffonts '" + dir / "p.pdf" + "'");
  const std::size_t emb = fonts.find("emb");
  std::istringstream lines(fonts);
  std::string line;
  int checked = 0;
  while (std::getline(lines, line)) {
    if (line.size() < emb + 3 || line.find("---") == 0 || line.find("name") == 0) continue;
    EXPECT_EQ(line.substr(emb, 3), "yes") << line;
    ++checked;
  }
  EXPECT_GT(checked, 0) << fonts;
}

TEST_F(PdfTest, AFailedWriteIsAWriteErrorAndKeepsTheOldFile) {
  StartMeasuring(QString());
  std::filesystem::create_directory(dir / "p.pdf");
  QTest::keyClick(Find<ReadingTable>(window, "tbReadings"), Qt::Key_E, Qt::ControlModifier);
  EXPECT_EQ(Find<QLabel>(window, "lbHelp")->text(), U("Write error!"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "p.pdf"));
}

}  // namespace
}  // namespace brimtal::testing
#endif

namespace brimtal::testing {
namespace {

// The window's shortcuts work from inside every field, whatever the field takes for
// itself (a line edit on Linux takes Ctrl+E as "end of line").
TEST_F(MeasurementTest, ShortcutsWorkFromInsideEveryField) {
  StartMeasuring(U("0.005"));
  Gauge(U("0.001"));
  for (QLineEdit* field : {Find<QLineEdit>(window, "edL"), Find<QLineEdit>(window, "edCSV"),
                           Find<QLineEdit>(window, "edTolerance")}) {
    std::filesystem::remove(dir / "p.pdf");
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    QTest::keyClick(field, Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(std::filesystem::exists(dir / "p.pdf")) << field->objectName().toStdString();
    const std::size_t asked = fileDialog->requests.size();
    QTest::keyClick(field, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(fileDialog->requests.size(), asked + 1) << field->objectName().toStdString();
  }
}

// With a refused value on the screen, PDF and Print are off and their shortcuts only say why.
TEST_F(MeasurementTest, ARefusedValueTurnsPdfAndPrintOffAndTheirShortcutsSayWhy) {
  StartMeasuring(U("0.005"));
  Gauge(U("0.001"));
  ASSERT_TRUE(Find<QPushButton>(window, "btPdf")->isEnabled());
  Find<QLineEdit>(window, "edM")->setFocus();
  TypeAndEnter(Find<QLineEdit>(window, "edM"), U("5"));
  EXPECT_FALSE(Find<QPushButton>(window, "btPdf")->isEnabled());
  EXPECT_FALSE(Find<QPushButton>(window, "btPrint")->isEnabled());
  Find<QLineEdit>(window, "edM")->setFocus();
  QTest::keyClick(Find<QLineEdit>(window, "edM"), Qt::Key_E, Qt::ControlModifier);
  EXPECT_FALSE(std::filesystem::exists(dir / "p.pdf"));
  EXPECT_EQ(Find<QLabel>(window, "lbHelp")->text(), U("Correct the refused values first"));
  QTest::keyClick(Find<QLineEdit>(window, "edM"), Qt::Key_P,
                  Qt::ControlModifier);  // no preview opens
  EXPECT_EQ(Find<QLabel>(window, "lbHelp")->text(), U("Correct the refused values first"));
  // Mended, they come back.
  Find<QLineEdit>(window, "edM")->setFocus();
  TypeAndEnter(Find<QLineEdit>(window, "edM"), U("300"));
  EXPECT_TRUE(Find<QPushButton>(window, "btPdf")->isEnabled());
  EXPECT_TRUE(Find<QPushButton>(window, "btPrint")->isEnabled());
}

}  // namespace
}  // namespace brimtal::testing
