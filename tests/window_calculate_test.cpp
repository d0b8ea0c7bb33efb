// Calculate and the path: the protocol written, the faults shown, the path kept.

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

#include "app/error_box.h"
#include "app/qt_translation.h"
#include "app/reading_table.h"
#include "platform/file_replacement.h"
#include "settings/settings_record.h"
#include "settings_bytes.h"
#include "window_fixture.h"

namespace brimtal::testing {
namespace {

// Enters the worked example, presses Calculate from the keyboard and then compares three results:
// the statuses reported, the protocol against a stored fixture and the settings file's bytes. The
// path lies two folders deep, out/sub, and the test makes neither of them itself.
TEST_F(CalculateTest, WritesTheProtocolShowsDoneAndSavesTheSettings) {
  const std::string path = dir / "out/sub/protocol.txt";
  EnterExample(QString::fromStdString(path));
  QTest::keyClick(Find<QPushButton>(window, "btVypocet"), Qt::Key_Space);
  // The whole list is compared, so a status that is missing, repeated or out of order fails, not
  // just a wrong last one.
  EXPECT_EQ(statuses, (std::vector<std::string>{"Calculating...", "Done!"}));
  EXPECT_EQ(Find<QLabel>(window, "lbHelp")->text(), U("Done!"));
  EXPECT_EQ(ReadFile(path), ReadFile(std::string(BRIMTAL_FIXTURES) + "/protocol_en.txt"));
  const std::string settings = ReadFile(dir / "brimtal.CFG");
  // Asserted rather than expected, because the next line reads from offset 8, and substr throws
  // when the string is shorter than that.
  ASSERT_EQ(settings.size(), kSettingsFileSize);
  // The path starts at byte 8 and ends with a zero byte. One byte more than the path is compared
  // so that the terminator counts: a path of 20 characters checks bytes 8 to 28.
  EXPECT_EQ(settings.substr(8, path.size() + 1), path + '\0');
  // Leaving the button clears the status line.
  QTest::keyClick(Find<QPushButton>(window, "btVypocet"), Qt::Key_Tab);
  EXPECT_EQ(Find<QLabel>(window, "lbHelp")->text(), QString());
}

// Each WriteFault carries a prepare function, which sets up the folder and returns the path to
// write to, and a seam, the faults to inject. A case can fail through the real file system,
// through the seam, or through both.
class CalculateFaultTest : public CalculateTest, public ::testing::WithParamInterface<WriteFault> {
 protected:
  // The faults are set through a free function, not on the window or the session, so they would
  // outlast this test. They are cleared before the base class tears down, which keeps its own work
  // and the tests that follow free of them.
  void TearDown() override {
    SetReplaceFileFaultsForTesting({});
    CalculateTest::TearDown();
  }
};

// The operator sees the error, keeps the previous protocol, and the settings stay as they
// were: a failed protocol is not a reason to remember its path.
TEST_P(CalculateFaultTest, ShowsTheErrorAndLosesNothing) {
  const std::string path = GetParam().prepare(dir);
  // Tells the two kinds of case apart: a folder at the path gives false, an earlier protocol there
  // gives true and has its content compared at the end.
  const bool hadProtocol = std::filesystem::is_regular_file(path);
  EnterExample(QString::fromStdString(path));
  const std::string settingsBefore = ReadFile(dir / "brimtal.CFG");
  // Set after the folder is prepared and the settings are read, so that the injected fault meets
  // the calculation and not the test's own preparation.
  SetReplaceFileFaultsForTesting(GetParam().seam);
  QTest::keyClick(Find<QPushButton>(window, "btVypocet"), Qt::Key_Space);
  EXPECT_EQ(statuses, (std::vector<std::string>{"Calculating...", "Write error!"}));
  EXPECT_EQ(Find<QLabel>(window, "lbHelp")->text(), U("Write error!"));
  // Compared byte for byte with the copy taken before the click, so a changed path or any other
  // changed field would show.
  EXPECT_EQ(ReadFile(dir / "brimtal.CFG"), settingsBefore);
  if (hadProtocol) {
    EXPECT_EQ(ReadFile(path), testing::kOldProtocol);
  }
}

// Every fault is a unit test of the session; these prove the window shows what it says.
INSTANTIATE_TEST_SUITE_P(Faults, CalculateFaultTest,
                         ::testing::Values(WriteFault{"DirectoryAtThePath",
                                                      [](const testing::TempDir& d) {
                                                        // The obstacle is real: a folder already has the
                                                        // name the protocol needs. The seam therefore stays
                                                        // empty.
                                                        std::filesystem::create_directory(d /
                                                                                          "taken");
                                                        return d / "taken";
                                                      },
                                                      {}},
                                           WriteFault{"DiskFullHalfWay",
                                                      [](const testing::TempDir& d) {
                                                        // Here the path itself is usable and holds an old
                                                        // protocol; the failure comes from failWrite alone.
                                                        return OldProtocolAt(d / "p.txt");
                                                      },
                                                      {.failWrite = true}}),
                         [](const auto& info) { return info.param.name; });

// No Tab or Return comes between typing and the click, so the click itself has to get the value
// checked. 5 is below the 10.000 mm the message names, and by the end the button is hidden and no
// file exists.
TEST_F(CalculateTest, ClickingStraightFromARejectedValueWritesNothing) {
  const std::string path = dir / "p.txt";
  EnterExample(QString::fromStdString(path));
  Find<QLineEdit>(window, "edM")->setFocus();
  Type(Find<QLineEdit>(window, "edM"), U("5"));
  QTest::mouseClick(Find<QPushButton>(window, "btVypocet"), Qt::LeftButton);
  EXPECT_FALSE(Find<QPushButton>(window, "btVypocet")->isVisible());
  EXPECT_EQ(Find<QLabel>(window, "lbMpost")->text(), U("Min. value  >  10.000 mm"));
  EXPECT_FALSE(std::filesystem::exists(path));
  // An empty status shows that the click left neither "Calculating..." nor a result behind.
  EXPECT_EQ(Find<QLabel>(window, "lbHelp")->text(), QString());
}

// The spaces at both ends and in the middle are the point: trimming the text anywhere between
// field and settings would fail the comparison.
TEST_F(WindowTest, LeavingThePathStoresItExactly) {
  StartWindow();
  Find<QLineEdit>(window, "edCSV")->setFocus();
  Type(Find<QLineEdit>(window, "edCSV"), U(" /tmp/a b/p.txt "));
  QTest::keyClick(Find<QLineEdit>(window, "edCSV"), Qt::Key_Return);
  EXPECT_EQ(session->settings().DataFileView(), " /tmp/a b/p.txt ");
  EXPECT_EQ(Find<QLineEdit>(window, "edCSV")->text(), U(" /tmp/a b/p.txt "));
  // Esc puts back the path held on entry, and that is stored.
  Find<QLineEdit>(window, "edCSV")->setFocus();
  Type(Find<QLineEdit>(window, "edCSV"), U("/other.txt"));
  QTest::keyClick(Find<QLineEdit>(window, "edCSV"), Qt::Key_Escape);
  EXPECT_EQ(Find<QLineEdit>(window, "edCSV")->text(), U(" /tmp/a b/p.txt "));
  // Had the typed text been stored on the way out, this would read "/other.txt".
  EXPECT_EQ(session->settings().DataFileView(), " /tmp/a b/p.txt ");
  EXPECT_EQ(Focused(), Find<QPushButton>(window, "btCSV"));
}

// The stored Windows-1250 bytes come back unchanged, the undefined 0x81 included.
TEST_F(WindowTest, AStoredPathSurvivesTheFieldByteForByte) {
  // Written before StartWindow, so that the window starts from these bytes. 0xE8 and 0xF8 are č
  // and ř in Windows-1250.
  WriteSettingsFile(SettingsBytes(1, "/srv/\xE8\xF8\x81.txt"));
  StartWindow();
  EXPECT_EQ(Find<QLineEdit>(window, "edCSV")->text(), U("/srv/čř\u0081.txt"));
  Find<QLineEdit>(window, "edCSV")->setFocus();
  // Return on the untouched text sends it back through the conversion, from Unicode to bytes, so
  // both directions are covered.
  QTest::keyClick(Find<QLineEdit>(window, "edCSV"), Qt::Key_Return);
  EXPECT_EQ(session->settings().DataFileView(), "/srv/\xE8\xF8\x81.txt");
}

// A refused path stays in the field for correction while the settings keep the last good one. The
// test goes through two refusals with different reasons, then a valid path that clears the message
// and is stored.
TEST_F(WindowTest, APathThatCannotBeKeptSaysWhyBesideTheField) {
  WriteSettingsFile(SettingsBytes(1, "/srv/p.txt"));
  StartWindow();
  Find<QLineEdit>(window, "edCSV")->setFocus();
  Find<QLineEdit>(window, "edCSV")
      ->setText(U("/srv/漢字.txt"));  // pasted: QTest types only Latin-1
  QTest::keyClick(Find<QLineEdit>(window, "edCSV"), Qt::Key_Return);
  EXPECT_EQ(Find<QLabel>(window, "lbCSVpost")->text(),
            U("The path holds an unsupported character"));
  EXPECT_TRUE(Find<QLabel>(window, "lbCSVpost")->isVisible());
  EXPECT_EQ(Find<QLineEdit>(window, "edCSV")->text(), U("/srv/漢字.txt"));
  EXPECT_EQ(session->settings().DataFileView(), "/srv/p.txt");
  // Switching the language empties it with the other messages.
  QTest::mouseClick(Find<QPushButton>(window, "btD"), Qt::LeftButton);
  EXPECT_EQ(Find<QLabel>(window, "lbCSVpost")->text(), QString());
  // A pasted line feed is refused the same way.
  Find<QLineEdit>(window, "edCSV")->setText(U("/srv/a\nb.txt"));
  Find<QLineEdit>(window, "edCSV")->setFocus();
  QTest::keyClick(Find<QLineEdit>(window, "edCSV"), Qt::Key_Return);
  // In German, because the click on btD above switched the language.
  EXPECT_EQ(Find<QLabel>(window, "lbCSVpost")->text(), U("Der Pfad enthält ein Steuerzeichen"));
  Find<QLineEdit>(window, "edCSV")->setFocus();
  Type(Find<QLineEdit>(window, "edCSV"), U("/srv/q.txt"));
  QTest::keyClick(Find<QLineEdit>(window, "edCSV"), Qt::Key_Return);
  EXPECT_EQ(Find<QLabel>(window, "lbCSVpost")->text(), QString());
  EXPECT_EQ(session->settings().DataFileView(), "/srv/q.txt");
}

TEST_F(WindowTest, SaveDialogConfirmedStoresThePath) {
  WriteSettingsFile(SettingsBytes(2, "old.txt"));
  StartWindow();
  // The answer has to be in place before the click, since the click is handled before mouseClick
  // returns.
  fileDialog->answer = U("/srv/brimtal/Brimtal.TXT");
  QTest::mouseClick(Find<QPushButton>(window, "btCSV"), Qt::LeftButton);
  // Guards the access to the first request below, which would be out of bounds if the dialog had
  // not been asked for.
  ASSERT_EQ(fileDialog->requests.size(), 1u);
  const FileDialogRequest& request = fileDialog->requests[0];
  EXPECT_EQ(request.title, U("Speichern DATEI.TXT"));
  // The proposed name is not taken from the stored path, which is old.txt here.
  EXPECT_EQ(request.proposedName, U("Brimtal.TXT"));
  EXPECT_EQ(request.filters, (QStringList{U("Alle Dateien (*)"), U("Dateien TXT (*.TXT)")}));
  EXPECT_EQ(request.selectedFilter, 0);
  EXPECT_EQ(request.language, U("de"));
  EXPECT_EQ(Find<QLineEdit>(window, "edCSV")->text(), U("/srv/brimtal/Brimtal.TXT"));
  EXPECT_EQ(session->settings().DataFileView(), "/srv/brimtal/Brimtal.TXT");
  // Nothing reaches the settings file until a protocol is written.
  EXPECT_EQ(ReadFile(dir / "brimtal.CFG"), SettingsBytes(2, "old.txt"));
}

// No answer is given to the dialog, which stands for cancelling. The path is checked in both the
// field and the settings.
TEST_F(WindowTest, SaveDialogCancelledOnlyClearsTheStatus) {
  StartWindow();
  // Drops what starting the window reported, so the list at the end holds just what the click
  // caused.
  statuses.clear();
  QTest::mouseClick(Find<QPushButton>(window, "btCSV"), Qt::LeftButton);
  EXPECT_EQ(fileDialog->requests.at(0).title, U("Uložit SOUBOR.TXT"));
  EXPECT_EQ(Find<QLineEdit>(window, "edCSV")->text(), U("Brimtal.TXT"));
  EXPECT_EQ(session->settings().DataFileView(), "Brimtal.TXT");
  // One empty text means the status was cleared once and nothing else was said.
  EXPECT_EQ(statuses, (std::vector<std::string>{""}));
}

// Closing keeps the window's size and place in the preferences, and nothing else: the
// settings record is written only after a protocol.
TEST_F(WindowTest, ClosingKeepsOnlyTheWindowsPlace) {
  WriteSettingsFile(SettingsBytes(0, "p.txt"));
  StartWindow();
  // Changes the language first, so there is a difference that would show in brimtal.CFG if closing
  // wrote the settings record.
  QTest::mouseClick(Find<QPushButton>(window, "btD"), Qt::LeftButton);
  window->setGeometry(40, 30, 1200, 650);
  window->close();
  EXPECT_EQ(ReadFile(dir / "brimtal.CFG"), SettingsBytes(0, "p.txt"));
  // The two files are brimtal.CFG and brimtal.ini; a temporary file left behind would raise the
  // count.
  EXPECT_EQ(testing::FilesIn(dir.path()), 2u);
  // The order is x, y, width, height, as in setGeometry. The line feed is part of the search, so
  // 6500 would not pass for 650.
  EXPECT_NE(ReadFile(dir / "brimtal.ini").find("window=40,30,1200,650\n"), std::string::npos);
  // The next start opens there; closing it unmoved writes nothing at all.
  window.reset();
  // Both objects are dropped so that the next StartWindow reads the preferences from disk instead
  // of reusing what is in memory.
  session.reset();
  std::filesystem::remove(dir / "brimtal.ini");
  testing::WriteFile(dir / "brimtal.ini", "[Brimtal]\ntolerance=\nwindow=40,30,1200,650\n");
  StartWindow();
  EXPECT_EQ(window->geometry(), QRect(40, 30, 1200, 650));
  window->close();
  // The whole file is compared this time, so an added key or a changed place fails.
  EXPECT_EQ(ReadFile(dir / "brimtal.ini"), "[Brimtal]\ntolerance=\nwindow=40,30,1200,650\n");
}

}  // namespace
}  // namespace brimtal::testing
