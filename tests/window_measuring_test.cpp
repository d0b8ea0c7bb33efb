// The measuring panel: the tolerance, the readings, copying and reopening.

#include <QClipboard>
#include <QFocusEvent>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <sstream>
#include <tuple>
#include <utility>
#include <vector>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "app/error_box.h"
#include "app/qt_translation.h"
#include "app/reading_table.h"
#include "app/settings_dialog.h"
#include "geometry/readings.h"
#include "history/history_store.h"
#include "platform/file_replacement.h"
#include "report/protocol.h"
#include "settings/preferences.h"
#include "settings/settings_record.h"
#include "settings_bytes.h"
#include "texts/text_table.h"
#include "window_fixture.h"

namespace brimtal::testing {
namespace {

TEST_F(MeasurementTest, TableAndToleranceComeAndGoWithTheCalculateButton) {
  WriteSettingsFile(SettingsBytes(1, "p.txt"));
  StartWindow();
  // Not made before they are needed: most starts show no measurement before the first paint.
  EXPECT_EQ(window->findChild<ReadingTable*>(QStringLiteral("tbReadings")), nullptr);
  EXPECT_EQ(window->findChild<QLineEdit*>(QStringLiteral("edTolerance")), nullptr);
  EXPECT_FALSE(Find<MeasuringPanel>(window, "pnMeasuring")->isVisible());
  for (auto [edit, text] : {std::pair{Find<QLineEdit>(window, "edL"), "2"},
                            {Find<QLineEdit>(window, "edS"), "100"},
                            {Find<QLineEdit>(window, "edV"), "0.1"},
                            {Find<QLineEdit>(window, "edM"), "300"}}) {
    Find<QLineEdit>(window, "edL")->setFocus();
    edit->setFocus();
    TypeAndEnter(edit, U(text));
  }
  ASSERT_NE(Find<ReadingTable>(window, "tbReadings"), nullptr);
  EXPECT_TRUE(Find<ReadingTable>(window, "tbReadings")->isVisible());
  EXPECT_TRUE(Find<QLineEdit>(window, "edTolerance")->isVisible());
  EXPECT_EQ(RowCount(Find<ReadingTable>(window, "tbReadings")), 5);
  EXPECT_EQ(Cell(1, 0), U("300"));
  EXPECT_EQ(Cell(1, 1), U("0.009"));
  Find<QLineEdit>(window, "edM")->setFocus();
  TypeAndEnter(Find<QLineEdit>(window, "edM"), U("5"));
  EXPECT_FALSE(Find<ReadingTable>(window, "tbReadings")->isVisible());
  EXPECT_FALSE(Find<QLineEdit>(window, "edTolerance")->isVisible());
}

TEST_F(MeasurementTest, ReadingsGoLeftRightRowByRowAndEndOnCalculate) {
  StartMeasuring(U("0,005"));
  EXPECT_EQ(Find<QLineEdit>(window, "edTolerance")->text(), U("0.005"));
  for (const char* reading :
       {"0.001", "-0,001", "0.012", "0.008", "0.036", "0.030", "0.121", "0.080", "0.100", "0.1"}) {
    Gauge(U(reading));
  }
  EXPECT_EQ(Focused(), Find<QPushButton>(window, "btVypocet"));
  EXPECT_EQ(Cell(0, kRightReadingColumn), U("-0.001"));
  EXPECT_EQ(Cell(3, 4), U("+0.040"));
  EXPECT_EQ(Cell(3, 6), U("✗"));
  EXPECT_EQ(Cell(0, 6), U("✓"));
  EXPECT_TRUE(Find<QLabel>(window, "lbVerdict")
                  ->text()
                  .startsWith(U("Out of tolerance: 900 mm left +0.040")));
  QTest::keyClick(Find<QPushButton>(window, "btVypocet"), Qt::Key_Space);
  EXPECT_EQ(Find<QLabel>(window, "lbHelp")->text(), U("Done!"));
  const std::string protocol = ReadFile(dir / "p.txt");
  EXPECT_NE(protocol.find("                           0.121   |        0.080\r\n"),
            std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(dir / "p.csv"));
}

// A reading typed or sent is evaluated once for its row, the verdict and the plot; one
// Calculate formats its protocol once for the file and the history, and evaluates once.
TEST_F(MeasurementTest, AReadingIsEvaluatedOnceAndACalculateFormatsItsProtocolOnce) {
  StartMeasuring(U("0.005"), U("W-4711"), U("812"), U("811.5"));
  for (const char* reading : {"0.001", "-0.001", "0.012"}) {
    const std::uint64_t before = EvaluationsMade();
    Gauge(U(reading));
    EXPECT_EQ(EvaluationsMade() - before, 1u) << reading;
  }
  EXPECT_EQ(Cell(1, kLeftReadingColumn), U("0.012"));
  const std::uint64_t formatted = ProtocolsFormatted();
  const std::uint64_t evaluated = EvaluationsMade();
  Find<QPushButton>(window, "btVypocet")->setFocus();
  QTest::keyClick(Find<QPushButton>(window, "btVypocet"), Qt::Key_Space);
  EXPECT_EQ(Find<QLabel>(window, "lbHelp")->text(), U("Done!"));
  EXPECT_EQ(ProtocolsFormatted() - formatted, 1u);
  // The protocol's summary, the CSV and the history's figures read one evaluation.
  EXPECT_EQ(EvaluationsMade() - evaluated, 1u);
  // And what went into the history is the file's bytes.
  std::vector<GrindSummary> grinds;
  ASSERT_TRUE(session->History()->RollGrinds("W-4711", 10, grinds).ok());
  ASSERT_EQ(grinds.size(), 1u);
  std::vector<GrindRecord> kept;
  ASSERT_TRUE(session->History()->LoadGrinds({grinds[0].uuid}, kept).ok());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].protocolBytes, ReadFile(dir / "p.txt"));
}

TEST_F(MeasurementTest, ARefusedReadingKeepsTheCellAndEscPutsItBack) {
  StartMeasuring(QString());
  Gauge(U("0.002"));
  // Now in the right cell of row 0.
  Keys(U("abc"));
  QTest::keyClick(Find<ReadingTable>(window, "tbReadings"), Qt::Key_Return);
  // Still in that cell, with the text to correct.
  EXPECT_EQ(Find<ReadingTable>(window, "tbReadings")->CurrentColumn(), kRightReadingColumn);
  EXPECT_EQ(Cell(0, kRightReadingColumn), U("abc"));
  EXPECT_EQ(Find<QLabel>(window, "lbReadingsPost")->text(), U("Not a number"));
  QTest::keyClick(Find<ReadingTable>(window, "tbReadings"), Qt::Key_Escape);
  EXPECT_EQ(Cell(0, kRightReadingColumn), QString());
  EXPECT_EQ(Find<ReadingTable>(window, "tbReadings")->CurrentRow(), 1);
  EXPECT_EQ(Find<ReadingTable>(window, "tbReadings")->CurrentColumn(), kLeftReadingColumn);
  EXPECT_EQ(session->Measuring().measurements().readings[0].left, 0.002);
  EXPECT_EQ(session->Measuring().measurements().readings[0].right, std::nullopt);
  // Without a tolerance: deviations, no marks, no verdict.
  EXPECT_EQ(Cell(0, 6), QString());
  EXPECT_TRUE(Find<QLabel>(window, "lbVerdict")->text().startsWith(U("No tolerance")));
}

// The mouse leaves a cell being typed in as the arrows do: a good reading is kept where it
// was typed, a bad one dropped, and what is typed next goes where the operator clicked.
TEST_F(MeasurementTest, AClickElsewhereWhileTypingKeepsAGoodReadingInItsOwnCell) {
  StartMeasuring(U("0.005"));
  ReadingTable* table = Find<ReadingTable>(window, "tbReadings");
  const auto click = [table](int row) {
    const QModelIndex cell = table->model()->index(row, kLeftReadingColumn);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell).center());
  };
  Keys(U("0.012"));
  click(2);
  EXPECT_EQ(Cell(0, kLeftReadingColumn), U("0.012"));
  EXPECT_EQ(session->Measuring().measurements().readings[0].left, 0.012);
  Gauge(U("0.02"));
  EXPECT_EQ(Cell(2, kLeftReadingColumn), U("0.020"));
  EXPECT_EQ(session->Measuring().measurements().readings[2].left, 0.02);
  EXPECT_EQ(Cell(0, kLeftReadingColumn), U("0.012"));

  // Not a number: dropped when the mouse leaves, nothing of it anywhere.
  click(3);
  Keys(U("x1"));
  click(4);
  EXPECT_EQ(Cell(3, kLeftReadingColumn), QString());
  EXPECT_EQ(session->Measuring().measurements().readings[3].left, std::nullopt);
  Keys(U("7"));
  EXPECT_EQ(Cell(4, kLeftReadingColumn), U("7"));
  EXPECT_EQ(Cell(3, kLeftReadingColumn), QString());
}

// A new tolerance remarks every row; the operator's place in the table stays, so that Tab
// back into it and the next reading go on where they were.
TEST_F(MeasurementTest, ANewToleranceKeepsTheOperatorsPlaceInTheTable) {
  StartMeasuring(U("0.005"));
  Gauge(U("0.001"));
  Gauge(U("0.002"));
  ReadingTable* table = Find<ReadingTable>(window, "tbReadings");
  ASSERT_EQ(table->CurrentRow(), 1);
  QLineEdit* tolerance = Find<QLineEdit>(window, "edTolerance");
  tolerance->setFocus();
  QTRY_VERIFY(tolerance->hasFocus());
  Type(tolerance, U("0.0015"));
  QTest::keyClick(tolerance, Qt::Key_Tab);
  ASSERT_EQ(Cell(0, 7), U("✗"));  // the right reading, 0.002, is out of the new tolerance
  table->setFocus(Qt::BacktabFocusReason);
  QTRY_VERIFY(table->hasFocus());
  EXPECT_EQ(table->CurrentRow(), 1);
  EXPECT_EQ(table->CurrentColumn(), kLeftReadingColumn);
  Gauge(U("0.003"));
  EXPECT_EQ(Cell(1, kLeftReadingColumn), U("0.003"));
}

// A reading typed where none goes (a distance, a mark, no cell at all) is said to be
// refused; it never lands anywhere, and the next reading cell works as before.
TEST_F(MeasurementTest, AReadingTypedWhereNoneGoesIsRefusedAloud) {
  StartMeasuring(U("0.005"));
  ReadingTable* table = Find<ReadingTable>(window, "tbReadings");
  for (int column : {0, 1, 6}) {
    table->setCurrentIndex(table->model()->index(1, column));
    Gauge(U("0.0123"));
    EXPECT_EQ(Find<QLabel>(window, "lbReadingsPost")->text(),
              U("Gauge reading refused: no cell is chosen for it: 0.0123"))
        << column;
  }
  // Noise without an end is kept short in the message; Backspace takes back a key.
  Keys(QString(500, QLatin1Char('7')));
  QTest::keyClick(table, Qt::Key_Backspace);
  QTest::keyClick(table, Qt::Key_Return);
  EXPECT_EQ(Find<QLabel>(window, "lbReadingsPost")->text(),
            U("Gauge reading refused: no cell is chosen for it: ") + QString(39, QLatin1Char('7')));
  for (const PointReadings& reading : session->Measuring().measurements().readings) {
    EXPECT_EQ(reading.left, std::nullopt);
    EXPECT_EQ(reading.right, std::nullopt);
  }
  // Keys typed, then the cell left: nothing is said at the next Enter.
  Keys(U("5"));
  table->setCurrentIndex(table->model()->index(2, kLeftReadingColumn));
  Gauge(U("0.004"));
  EXPECT_EQ(Cell(2, kLeftReadingColumn), U("0.004"));
  EXPECT_EQ(Find<QLabel>(window, "lbReadingsPost")->text(), QString());
}

TEST_F(MeasurementTest, AnotherSpacingClearsTheReadings) {
  StartMeasuring(QString());
  Gauge(U("0.002"));
  Find<QLineEdit>(window, "edM")->setFocus();
  TypeAndEnter(Find<QLineEdit>(window, "edM"), U("250"));
  EXPECT_EQ(Cell(0, kLeftReadingColumn), QString());
  EXPECT_EQ(session->Measuring().measurements().readings[0].left, std::nullopt);
}

TEST_F(MeasurementTest, CopyGivesTheRowsTabSeparated) {
  StartMeasuring(U("0.005"));
  Gauge(U("0.001"));
  QTest::keySequence(Find<ReadingTable>(window, "tbReadings"), QKeySequence::Copy);
  const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
  ASSERT_GE(lines.size(), 6);
  EXPECT_EQ(lines[0].split(QLatin1Char('\t')).size(), 8);
  // The whole row: distance, target, the reading, no right one, its deviation and its mark.
  EXPECT_EQ(lines[1], U("0.000\t0.000\t0.001\t\t0.001\t\t✓\t"));
}

TEST_F(MeasurementTest, OpenRestoresAProtocolAndRefusesAnythingElse) {
  StartMeasuring(U("0.005"));
  Gauge(U("0.001"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  Find<QPushButton>(window, "btVypocet")->setFocus();
  QTest::keyClick(Find<QPushButton>(window, "btVypocet"), Qt::Key_Space);
  ASSERT_EQ(Find<QLabel>(window, "lbHelp")->text(), U("Done!"));
  // Another measurement, then the protocol is opened again.
  Find<QLineEdit>(window, "edM")->setFocus();
  TypeAndEnter(Find<QLineEdit>(window, "edM"), U("100"));
  fileDialog->answer = QString::fromStdString(dir / "p.txt");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::ControlModifier);
  ASSERT_TRUE(fileDialog->requests.back().openExisting);
  EXPECT_EQ(Find<QLineEdit>(window, "edM")->text(), U("300.000"));
  EXPECT_EQ(RowCount(Find<ReadingTable>(window, "tbReadings")), 5);
  EXPECT_EQ(Cell(0, kLeftReadingColumn), U("0.001"));
  EXPECT_EQ(Find<QLineEdit>(window, "edTolerance")->text(), U("0.005"));
  WriteFile(dir / "notes.txt", "hello\r\n");
  fileDialog->answer = QString::fromStdString(dir / "notes.txt");
  QTest::mouseClick(Find<QPushButton>(window, "btOpen"), Qt::LeftButton);
  EXPECT_EQ(Find<QLabel>(window, "lbHelp")->text(), U("Not a Brimtal protocol"));
  EXPECT_EQ(Find<QLineEdit>(window, "edM")->text(), U("300.000"));
}

// A folder or a FIFO chosen to open is named for what it is on the status line, in the
// window's language, and the words stay within the rows' panel that holds the line.
TEST_F(MeasurementTest, OpenSaysWhatStandsWhereNoProtocolCanBeRead) {
  WriteSettingsFile(SettingsBytes(1, "p.txt"));
  StartWindow();
  // A long name keeps its start and its end: the longest words fit with it.
  const std::string folder = dir / "Walze W-4711 2026-12-17.TXT";
  std::filesystem::create_directory(Utf8(folder));
  std::vector<std::tuple<const char*, std::string, QString>> cases{
      {"btCZ", folder, U("Walze W-4…-12-17.TXT je složka")},
      {"btD", folder, U("Walze W-4…-12-17.TXT ist ein Ordner")},
      {"btEN", folder, U("Walze W-4…-12-17.TXT is a folder")}};
#ifndef _WIN32
  const std::string fifo = dir / "Walze W-4711 2026-12-18.TXT";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  WriteFile(dir / "file", "x");
  cases.insert(cases.end(),
               {{"btCZ", fifo, U("Walze W-4…-12-18.TXT není obyčejný soubor (FIFO, zařízení)")},
                {"btD", fifo, U("Walze W-4…-12-18.TXT ist keine normale Datei (FIFO, Gerät)")},
                {"btEN", fifo, U("Walze W-4…-12-18.TXT is not a plain file (a FIFO, a device)")},
                {"btD", dir / "file/Walze W-4711 2026-12-19.TXT",
                 U("Walze W-4…-12-19.TXT ist nicht lesbar: Pfad führt durch eine Datei")},
                {"btEN", dir / "file/Walze W-4711 2026-12-19.TXT",
                 U("Walze W-4…-12-19.TXT cannot be read: part of the path is a file")}});
#endif
  for (const auto& [language, path, message] : cases) {
    SCOPED_TRACE(message.toStdString());
    QTest::mouseClick(Find<QPushButton>(window, language), Qt::LeftButton);
    fileDialog->answer = QString::fromStdString(path);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::ControlModifier);
    const QLabel* status = Find<QLabel>(window, "lbHelp");
    EXPECT_EQ(status->text(), message);
    EXPECT_GE(status->width(), status->sizeHint().width());
#ifndef _WIN32
    // Measured in the shop's fonts: Wine's MS Sans Serif, a bitmap font, is twice as wide.
    EXPECT_LE(status->geometry().right(), Find<QWidget>(window, "pnRows")->width() - 1);
#endif
  }
}

// A preferences file too large to be written over is said at the start, where nothing else
// is being said, and again in the settings, where the preferences are changed: in the
// window's language, within the rows' panel.
class UnsavedPreferencesTest
    : public MeasurementTest,
      public ::testing::WithParamInterface<std::pair<std::uint32_t, const char*>> {};

TEST_P(UnsavedPreferencesTest, AreSaidAtTheStartAndInTheSettings) {
  const auto [language, note] = GetParam();
  WriteSettingsFile(SettingsBytes(language, "p.txt"));
  std::string preferences = "[Brimtal]\ntolerance=0.010\n";
  preferences.resize(kLargestPreferencesFile + 1, ';');
  WriteFile(dir / "brimtal.ini", preferences);
  StartWindow();
  const QLabel* status = Find<QLabel>(window, "lbHelp");
  EXPECT_EQ(status->text(), U(note));
#ifndef _WIN32
  // Measured in the shop's fonts: Wine's MS Sans Serif, a bitmap font, is twice as wide.
  EXPECT_LE(status->geometry().right(), Find<QWidget>(window, "pnRows")->width() - 1);
#endif
  QString shown;
  QTimer::singleShot(0, [&] {
    auto* dialog = dynamic_cast<SettingsDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    shown = dialog->lbQualityProblem->text();
    dialog->accept();
  });
  QTest::mouseClick(Find<QPushButton>(window, "btSettings"), Qt::LeftButton);
  EXPECT_EQ(shown, U(note));
  EXPECT_TRUE(ReadFile(dir / "brimtal.ini") == preferences);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, UnsavedPreferencesTest,
    ::testing::Values(std::pair{kCzech, "brimtal.ini je větší než 16 MiB: změny se neukládají"},
                      std::pair{kEnglish,
                                "brimtal.ini is larger than 16 MiB: changes are not saved"},
                      std::pair{kGerman, "brimtal.ini ist größer als 16 MiB: nicht gespeichert"}));

}  // namespace
}  // namespace brimtal::testing
