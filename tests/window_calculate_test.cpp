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

TEST_F(CalculateTest, WritesTheProtocolShowsDoneAndSavesTheSettings) {
  const std::string path = dir / "out/sub/protocol.txt";
  EnterExample(QString::fromStdString(path));
  QTest::keyClick(window->btVypocet, Qt::Key_Space);
  EXPECT_EQ(statuses, (std::vector<std::string>{"Calculating...", "Done!"}));
  EXPECT_EQ(window->lbHelp->text(), U("Done!"));
  EXPECT_EQ(ReadFile(path), ReadFile(std::string(BRIMTAL_FIXTURES) + "/protocol_en.txt"));
  const std::string settings = ReadFile(dir / "brimtal.CFG");
  ASSERT_EQ(settings.size(), kSettingsFileSize);
  EXPECT_EQ(settings.substr(8, path.size() + 1), path + '\0');
  // Leaving the button clears the status line.
  QTest::keyClick(window->btVypocet, Qt::Key_Tab);
  EXPECT_EQ(window->lbHelp->text(), QString());
}

class CalculateFaultTest : public CalculateTest, public ::testing::WithParamInterface<WriteFault> {
 protected:
  void TearDown() override {
    SetReplaceFileFaultsForTesting({});
    CalculateTest::TearDown();
  }
};

// The operator sees the error, keeps the previous protocol, and the settings stay as they
// were: a failed protocol is not a reason to remember its path.
TEST_P(CalculateFaultTest, ShowsTheErrorAndLosesNothing) {
  const std::string path = GetParam().prepare(dir);
  const bool hadProtocol = std::filesystem::is_regular_file(path);
  EnterExample(QString::fromStdString(path));
  const std::string settingsBefore = ReadFile(dir / "brimtal.CFG");
  SetReplaceFileFaultsForTesting(GetParam().seam);
  QTest::keyClick(window->btVypocet, Qt::Key_Space);
  EXPECT_EQ(statuses, (std::vector<std::string>{"Calculating...", "Write error!"}));
  EXPECT_EQ(window->lbHelp->text(), U("Write error!"));
  EXPECT_EQ(ReadFile(dir / "brimtal.CFG"), settingsBefore);
  if (hadProtocol) {
    EXPECT_EQ(ReadFile(path), testing::kOldProtocol);
  }
}

// Every fault is a unit test of the session; these prove the window shows what it says.
INSTANTIATE_TEST_SUITE_P(Faults, CalculateFaultTest,
                         ::testing::Values(WriteFault{"DirectoryAtThePath",
                                                      [](const testing::TempDir& d) {
                                                        std::filesystem::create_directory(d /
                                                                                          "taken");
                                                        return d / "taken";
                                                      },
                                                      {}},
                                           WriteFault{"DiskFullHalfWay",
                                                      [](const testing::TempDir& d) {
                                                        return OldProtocolAt(d / "p.txt");
                                                      },
                                                      {.failWrite = true}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(CalculateTest, ClickingStraightFromARejectedValueWritesNothing) {
  const std::string path = dir / "p.txt";
  EnterExample(QString::fromStdString(path));
  window->edM->setFocus();
  Type(window->edM, U("5"));
  QTest::mouseClick(window->btVypocet, Qt::LeftButton);
  EXPECT_FALSE(window->btVypocet->isVisible());
  EXPECT_EQ(window->lbMpost->text(), U("Min. value  >  10.000 mm"));
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(window->lbHelp->text(), QString());
}

TEST_F(WindowTest, LeavingThePathStoresItExactly) {
  StartWindow();
  window->edCSV->setFocus();
  Type(window->edCSV, U(" /tmp/a b/p.txt "));
  QTest::keyClick(window->edCSV, Qt::Key_Return);
  EXPECT_EQ(session->settings().DataFileView(), " /tmp/a b/p.txt ");
  EXPECT_EQ(window->edCSV->text(), U(" /tmp/a b/p.txt "));
  // Esc puts back the path held on entry, and that is stored.
  window->edCSV->setFocus();
  Type(window->edCSV, U("/other.txt"));
  QTest::keyClick(window->edCSV, Qt::Key_Escape);
  EXPECT_EQ(window->edCSV->text(), U(" /tmp/a b/p.txt "));
  EXPECT_EQ(session->settings().DataFileView(), " /tmp/a b/p.txt ");
  EXPECT_EQ(Focused(), window->btCSV);
}

// The stored Windows-1250 bytes come back unchanged, the undefined 0x81 included.
TEST_F(WindowTest, AStoredPathSurvivesTheFieldByteForByte) {
  WriteSettingsFile(SettingsBytes(1, "/srv/\xE8\xF8\x81.txt"));
  StartWindow();
  EXPECT_EQ(window->edCSV->text(), U("/srv/čř\u0081.txt"));
  window->edCSV->setFocus();
  QTest::keyClick(window->edCSV, Qt::Key_Return);
  EXPECT_EQ(session->settings().DataFileView(), "/srv/\xE8\xF8\x81.txt");
}

TEST_F(WindowTest, APathThatCannotBeKeptSaysWhyBesideTheField) {
  WriteSettingsFile(SettingsBytes(1, "/srv/p.txt"));
  StartWindow();
  window->edCSV->setFocus();
  window->edCSV->setText(U("/srv/漢字.txt"));  // pasted: QTest types only Latin-1
  QTest::keyClick(window->edCSV, Qt::Key_Return);
  EXPECT_EQ(window->lbCSVpost->text(), U("The path holds an unsupported character"));
  EXPECT_TRUE(window->lbCSVpost->isVisible());
  EXPECT_EQ(window->edCSV->text(), U("/srv/漢字.txt"));
  EXPECT_EQ(session->settings().DataFileView(), "/srv/p.txt");
  // Switching the language empties it with the other messages.
  QTest::mouseClick(window->btD, Qt::LeftButton);
  EXPECT_EQ(window->lbCSVpost->text(), QString());
  // A pasted line feed is refused the same way.
  window->edCSV->setText(U("/srv/a\nb.txt"));
  window->edCSV->setFocus();
  QTest::keyClick(window->edCSV, Qt::Key_Return);
  EXPECT_EQ(window->lbCSVpost->text(), U("Der Pfad enthält ein Steuerzeichen"));
  window->edCSV->setFocus();
  Type(window->edCSV, U("/srv/q.txt"));
  QTest::keyClick(window->edCSV, Qt::Key_Return);
  EXPECT_EQ(window->lbCSVpost->text(), QString());
  EXPECT_EQ(session->settings().DataFileView(), "/srv/q.txt");
}

TEST_F(WindowTest, SaveDialogConfirmedStoresThePath) {
  WriteSettingsFile(SettingsBytes(2, "old.txt"));
  StartWindow();
  fileDialog->answer = U("/srv/brimtal/Brimtal.TXT");
  QTest::mouseClick(window->btCSV, Qt::LeftButton);
  ASSERT_EQ(fileDialog->requests.size(), 1u);
  const FileDialogRequest& request = fileDialog->requests[0];
  EXPECT_EQ(request.title, U("Speichern DATEI.TXT"));
  EXPECT_EQ(request.proposedName, U("Brimtal.TXT"));
  EXPECT_EQ(request.filters, (QStringList{U("Alle Dateien (*)"), U("Dateien TXT (*.TXT)")}));
  EXPECT_EQ(request.selectedFilter, 0);
  EXPECT_EQ(request.language, U("de"));
  EXPECT_EQ(window->edCSV->text(), U("/srv/brimtal/Brimtal.TXT"));
  EXPECT_EQ(session->settings().DataFileView(), "/srv/brimtal/Brimtal.TXT");
  // Nothing reaches the settings file until a protocol is written.
  EXPECT_EQ(ReadFile(dir / "brimtal.CFG"), SettingsBytes(2, "old.txt"));
}

TEST_F(WindowTest, SaveDialogCancelledOnlyClearsTheStatus) {
  StartWindow();
  statuses.clear();
  QTest::mouseClick(window->btCSV, Qt::LeftButton);
  EXPECT_EQ(fileDialog->requests.at(0).title, U("Uložit SOUBOR.TXT"));
  EXPECT_EQ(window->edCSV->text(), U("Brimtal.TXT"));
  EXPECT_EQ(session->settings().DataFileView(), "Brimtal.TXT");
  EXPECT_EQ(statuses, (std::vector<std::string>{""}));
}

// Closing keeps the window's size and place in the preferences, and nothing else: the
// settings record is written only after a protocol.
TEST_F(WindowTest, ClosingKeepsOnlyTheWindowsPlace) {
  WriteSettingsFile(SettingsBytes(0, "p.txt"));
  StartWindow();
  QTest::mouseClick(window->btD, Qt::LeftButton);
  window->setGeometry(40, 30, 1200, 650);
  window->close();
  EXPECT_EQ(ReadFile(dir / "brimtal.CFG"), SettingsBytes(0, "p.txt"));
  EXPECT_EQ(testing::FilesIn(dir.path()), 2u);
  EXPECT_NE(ReadFile(dir / "brimtal.ini").find("window=40,30,1200,650\n"), std::string::npos);
  // The next start opens there; closing it unmoved writes nothing at all.
  window.reset();
  session.reset();
  std::filesystem::remove(dir / "brimtal.ini");
  testing::WriteFile(dir / "brimtal.ini", "[Brimtal]\ntolerance=\nwindow=40,30,1200,650\n");
  StartWindow();
  EXPECT_EQ(window->geometry(), QRect(40, 30, 1200, 650));
  window->close();
  EXPECT_EQ(ReadFile(dir / "brimtal.ini"), "[Brimtal]\ntolerance=\nwindow=40,30,1200,650\n");
}

}  // namespace
}  // namespace brimtal::testing
