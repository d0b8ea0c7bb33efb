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

namespace brimtal {
namespace {

using testing::ReadFile;
using testing::SettingsBytes;
using testing::WindowTest;

QString U(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// One past the last pixel, unlike QRect::right(), which is one less. A label at x 190 and 100 wide
// gives 290, the edge the captions are checked against.
int RightEdge(const QWidget* w) {
  return w->x() + w->width();
}

// Fixes the layout in pixels and the state before any input. The temporary directory has no
// settings file here, so this is also the test of the defaults: Czech, and the bare file name as
// the path.
TEST_F(WindowTest, FirstShownWithEveryControlInPlace) {
  StartWindow();
  TWmenu& w = *window;
  EXPECT_EQ(w.windowTitle(), U(" Brimtal  verze 1.04"));
  EXPECT_EQ(Focused(), w.edL);
  EXPECT_EQ(w.savedText(), QString());
  EXPECT_EQ(w.edCSV->text(), U("Brimtal.TXT"));
  EXPECT_EQ(w.edCSV->maxLength(), 999);
  EXPECT_EQ(w.lbHelp->text(), QString());
  EXPECT_FALSE(w.btVypocet->isVisible());
  EXPECT_EQ(w.btCZ->text(), U("CZ"));
  EXPECT_EQ(w.btEN->text(), U("EN"));
  EXPECT_EQ(w.btD->text(), U("DE"));
  EXPECT_EQ(w.btVypocet->geometry(), QRect(272, 480, 130, 50));
  EXPECT_EQ(w.edCSV->geometry(), QRect(40, 416, 681, 28));
  EXPECT_EQ(w.btCSV->geometry(), QRect(600, 384, 121, 25));
  EXPECT_EQ(w.lbCSV->pos(), QPoint(40, 392));
  EXPECT_EQ(w.lbHelp->pos(), QPoint(440, 496));

  // The rows come in the order L, S, V, R, VK, RK, M, spaced 40 pixels apart: the edit of row 0 is
  // at y 96 and that of row 6 at 96 + 240 = 336. Labels sit 8 pixels lower than their edits.
  const auto rows = w.rows();
  for (int i = 0; i < 7; ++i) {
    const auto& row = rows[static_cast<std::size_t>(i)];
    // Rows 3 to 5 are computed from L, S and V. They start hidden and read-only and are no Tab
    // stops, but a click can still focus them once they are shown.
    const bool derived = i >= 3 && i <= 5;
    EXPECT_EQ(row.ed->geometry(), QRect(392, 96 + 40 * i, 121, 28)) << i;
    EXPECT_EQ(row.pre->y(), 104 + 40 * i);
    EXPECT_EQ(RightEdge(row.pre), 290) << i;
    EXPECT_EQ(row.unit->pos(), QPoint(576, 104 + 40 * i));
    EXPECT_EQ(row.post->pos(), QPoint(700, 104 + 40 * i));
    EXPECT_EQ(row.post->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(row.ed->property("Tag").toInt(), i);
    EXPECT_EQ(row.ed->text(), QString());
    EXPECT_EQ(row.post->text(), QString());
    EXPECT_EQ(row.ed->isVisible(), !derived) << i;
    EXPECT_EQ(row.pre->isVisible(), !derived) << i;
    EXPECT_EQ(row.ed->isReadOnly(), derived) << i;
    EXPECT_EQ(bool(row.ed->focusPolicy() & Qt::TabFocus), !derived) << i;
  }
  // These tags are the language numbers used in the settings file as well: 0 Czech, 1 English, 2
  // German.
  EXPECT_EQ(w.btCZ->property("Tag").toInt(), 0);
  EXPECT_EQ(w.btEN->property("Tag").toInt(), 1);
  EXPECT_EQ(w.btD->property("Tag").toInt(), 2);
  // Czech without a settings file, and nothing written.
  EXPECT_EQ(w.lbLpre->text(), U("Délka válce  L ="));
  EXPECT_EQ(w.lbCSV->text(), U("Soubor výpočtu:"));
  EXPECT_FALSE(std::filesystem::exists(dir / "brimtal.CFG"));
}

TEST_F(WindowTest, StartsInTheStoredLanguageWithTheStoredPath) {
  // Stored paths are Windows-1250: 0x9E is ž.
  WriteSettingsFile(SettingsBytes(1, "/srv/protocols/p\x9E.txt"));
  // The settings have to be on disk by now, since the language and path are expected as soon as
  // the window is up.
  StartWindow();
  EXPECT_EQ(window->lbLpre->text(), U("Cylinder length  L ="));
  EXPECT_EQ(window->btVypocet->text(), U("Calculation"));
  EXPECT_EQ(window->edCSV->text(), U("/srv/protocols/pž.txt"));
}

// A settings file with an empty path gives the full path in the executable's directory, whereas no
// settings file at all gives just the name, as FirstShownWithEveryControlInPlace expects.
TEST_F(WindowTest, EmptyStoredPathShowsTheDefaultBesideTheExecutable) {
  WriteSettingsFile(SettingsBytes(2, ""));
  StartWindow();
  EXPECT_EQ(window->edCSV->text().toStdString(), dir / "Brimtal.TXT");
  EXPECT_EQ(window->lbMpre->text(), U("Messpunktenabstand ="));
}

// One button and the captions expected after clicking it. The button is a pointer to member, so
// the table names a control without needing a window.
struct LanguageCase {
  QPushButton* TWmenu::*button;
  const char* labelL;
  const char* labelRK;
  const char* dataFile;
  const char* folder;
  const char* calculate;
};

TEST_F(WindowTest, LanguageButtonsSwitchEveryCaptionAndKeepTheRightEdge) {
  StartWindow();
  // Czech, the starting language, comes last, so that all three clicks are real switches; a click
  // on the language already shown changes nothing.
  const LanguageCase cases[] = {
      {&TWmenu::btEN, "Cylinder length  L =", "Max. Wheel Diameter =", "Data file:", "Directory",
       "Calculation"},
      {&TWmenu::btD, "Walzelänge  L =", "Max. Scheibendurchmesser =", "Datendatei:", "Folder",
       "Berechnung"},
      {&TWmenu::btCZ, "Délka válce  L =", "Max. průměr orovnání kotouče =", "Soubor výpočtu:",
       "Složka", "Výpočet"},
  };
  for (const LanguageCase& c : cases) {
    // The get() is needed because std::unique_ptr has no ->* operator; the pointer to member has
    // to be applied to the raw pointer.
    QTest::mouseClick(window.get()->*c.button, Qt::LeftButton);
    EXPECT_EQ(window->lbLpre->text(), U(c.labelL));
    EXPECT_EQ(window->lbRKpre->text(), U(c.labelRK));
    EXPECT_EQ(window->lbCSV->text(), U(c.dataFile));
    EXPECT_EQ(window->btCSV->text(), U(c.folder));
    EXPECT_EQ(window->btVypocet->text(), U(c.calculate));
    for (const auto& row : window->rows()) {
      // The captions are right-aligned by position: each label takes exactly the width its text
      // needs and is moved so that it ends at 290. A longer translation therefore grows to the
      // left and never towards the edit.
      EXPECT_EQ(RightEdge(row.pre), 290) << row.pre->text().toStdString();
      EXPECT_EQ(row.pre->width(), row.pre->sizeHint().width());
    }
    const char* units[] = {"m", "mm", "mm", "km", "mm", "km", "mm"};
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(window->rows()[i].unit->text(), U(units[i]));
    EXPECT_EQ(window->windowTitle(), U(" Brimtal  verze 1.04"));
    EXPECT_EQ(window->btD->text(), U("DE"));
  }
}

// A switch drops the messages instead of translating them, but keeps the rejected 5 in M for
// correction. The message returns in the new language only when M is left and validated again.
TEST_F(WindowTest, SwitchingClearsMessagesButKeepsValuesAndRows) {
  StartWindow();
  TWmenu& w = *window;
  TypeAndEnter(w.edL, U("2"));
  TypeAndEnter(w.edS, U("100"));
  TypeAndEnter(w.edV, U("0.5"));
  TypeAndEnter(w.edM, U("5"));
  ASSERT_EQ(w.lbMpost->text(), U("Min. hodnota  >  10.000 mm"));
  QTest::mouseClick(w.btD, Qt::LeftButton);
  EXPECT_EQ(w.lbMpost->text(), QString());
  EXPECT_EQ(w.edM->text(), U("5"));
  EXPECT_EQ(w.edR->text(), U("2.000"));
  EXPECT_TRUE(w.edR->isVisible());
  // The next message comes in the new language.
  w.edM->setFocus();
  QTest::keyClick(w.edM, Qt::Key_Return);
  EXPECT_EQ(w.lbMpost->text(), U("Min. Wert  >  10.000 mm"));
}

// The 7 exceeds the 6 m limit and leaves a message. As a real switch would clear it, its survival
// shows that the click did nothing.
TEST_F(WindowTest, ClickingTheShownLanguageChangesNothing) {
  WriteSettingsFile(SettingsBytes(1, "p.txt"));
  StartWindow();
  TypeAndEnter(window->edL, U("7"));
  ASSERT_EQ(window->lbLpost->text(), U("Max. value  <  6.000 m"));
  QTest::mouseClick(window->btEN, Qt::LeftButton);
  EXPECT_EQ(window->lbLpost->text(), U("Max. value  <  6.000 m"));
}

// One key press, with the control that has the focus before it and the one that has it afterwards,
// both by object name.
struct KeyStep {
  const char* from;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  const char* to;
};

// Enter, Tab and Shift+Tab walk the same order and skip the derived rows, shown or not.
TEST_F(WindowTest, KeysFollowTheTabOrder) {
  StartWindow();
  // The steps form a chain: each starts where the previous one ended, so a step can't be moved or
  // removed without adjusting its neighbours. The fields stay empty all the way, which shows that
  // an empty field doesn't hold the focus.
  const KeyStep steps[] = {
      {"edL", Qt::Key_Return, Qt::NoModifier, "edS"},
      {"edS", Qt::Key_Return, Qt::NoModifier, "edV"},
      {"edV", Qt::Key_Return, Qt::NoModifier, "edM"},
      {"edM", Qt::Key_Return, Qt::NoModifier, "edCSV"},
      {"edCSV", Qt::Key_Return, Qt::NoModifier, "btCSV"},
      {"btCSV", Qt::Key_Tab, Qt::NoModifier, "btOpen"},
      // PDF and Print wait for accepted inputs: no stop there until then.
      {"btOpen", Qt::Key_Tab, Qt::NoModifier, "btCZ"},
      {"btCZ", Qt::Key_Tab, Qt::NoModifier, "btEN"},
      {"btEN", Qt::Key_Tab, Qt::NoModifier, "btD"},
      {"btD", Qt::Key_Tab, Qt::NoModifier, "edL"},
      {"edL", Qt::Key_Backtab, Qt::ShiftModifier, "btD"},
      {"btD", Qt::Key_Tab, Qt::NoModifier, "edL"},
      {"edL", Qt::Key_Tab, Qt::NoModifier, "edS"},
      {"edS", Qt::Key_Escape, Qt::NoModifier, "edV"},
  };
  for (const KeyStep& step : steps) {
    // An assertion rather than an expectation, because once the chain is broken the later steps
    // would only report follow-up errors.
    ASSERT_EQ(Focused()->objectName().toStdString(), step.from);
    QTest::keyClick(Focused(), step.key, step.modifiers);
    EXPECT_EQ(Focused()->objectName().toStdString(), step.to) << "from " << step.from;
  }
  // With the derived rows shown, Enter in edV still goes to edM.
  window->edL->setFocus();
  // L, S and V are enough to show the derived rows. Each TypeAndEnter moves the focus on to the
  // next edit, so the following call already finds its field focused.
  TypeAndEnter(window->edL, U("2"));
  TypeAndEnter(window->edS, U("100"));
  TypeAndEnter(window->edV, U("0.5"));
  ASSERT_TRUE(window->edR->isVisible());
  EXPECT_EQ(Focused(), window->edM);
  // ...and with the button shown, Tab from btCSV reaches it.
  TypeAndEnter(window->edM, U("300"));
  // Enter from edCSV and Tab from btCSV now lead to btVypocet, which was skipped in the steps
  // above while it was hidden.
  QTest::keyClick(window->edCSV, Qt::Key_Return);
  QTest::keyClick(window->btCSV, Qt::Key_Tab);
  EXPECT_EQ(Focused(), window->btVypocet);
  // Then the tolerance, where Enter leads to the first reading, and the table, which Tab
  // leaves for Open and the language buttons.
  QTest::keyClick(window->btVypocet, Qt::Key_Tab);
  EXPECT_EQ(Focused(), window->pnMeasuring->edTolerance);
  QTest::keyClick(window->pnMeasuring->edTolerance, Qt::Key_Return);
  ASSERT_EQ(Focused(), window->pnMeasuring->tbReadings);
  EXPECT_EQ(window->pnMeasuring->tbReadings->currentRow(), 0);
  EXPECT_EQ(window->pnMeasuring->tbReadings->currentColumn(), kLeftReadingColumn);
  QTest::keyClick(window->pnMeasuring->tbReadings, Qt::Key_Tab);
  EXPECT_EQ(Focused(), window->btOpen);
  QTest::keyClick(window->btOpen, Qt::Key_Tab);
  // With the inputs accepted, btPdf and btPrint have become stops between Open and the language
  // buttons.
  EXPECT_EQ(Focused(), window->btPdf);
  QTest::keyClick(window->btPdf, Qt::Key_Tab);
  EXPECT_EQ(Focused(), window->btPrint);
}

TEST_F(WindowTest, EnterOrSpacePressTheFocusedButton) {
  StartWindow();
  window->btEN->setFocus();
  QTest::keyClick(window->btEN, Qt::Key_Return);
  EXPECT_EQ(window->lbLpre->text(), U("Cylinder length  L ="));
  window->btD->setFocus();
  QTest::keyClick(window->btD, Qt::Key_Space);
  EXPECT_EQ(window->lbLpre->text(), U("Walzelänge  L ="));
  // Enter in an edit only moves on: the window has no default button.
  window->edL->setFocus();
  QTest::keyClick(window->edL, Qt::Key_Return);
  EXPECT_EQ(window->lbLpre->text(), U("Walzelänge  L ="));
  EXPECT_EQ(Focused(), window->edS);
}

// The trace holds the handler's name and the control it ran for; all edits share edLExit and
// edLEnter. It is compared directly after the key click, with no event processing in between, so a
// handler put off to the event loop would fail here.
TEST_F(WindowTest, ExitThenEnterRunInsideTheKeyHandler) {
  StartWindow();
  trace.clear();
  Type(window->edL, U("2"));
  QTest::keyClick(window->edL, Qt::Key_Return);
  EXPECT_EQ(trace, (std::vector<std::string>{"edLExit edL", "edLEnter edS"}));
  // The entry handler has saved the text of edS, which is still empty, in place of that of edL.
  EXPECT_EQ(window->savedText(), QString());
  trace.clear();
  QTest::keyClick(window->edS, Qt::Key_Tab);
  EXPECT_EQ(trace, (std::vector<std::string>{"edLExit edS", "edLEnter edV"}));
}

// On entry the window saves the field's text, and Esc writes it back before the normal exit runs.
// The 9 would be refused for exceeding 6 m, but the restored 2 is validated in its place, so no
// message appears and the value stays 2.000.
TEST_F(WindowTest, EscapeRestoresTheTextOfTheEntryAndValidatesIt) {
  StartWindow();
  TypeAndEnter(window->edL, U("2"));
  window->edL->setFocus();
  ASSERT_EQ(window->savedText(), U("2"));
  Type(window->edL, U("9"));
  QTest::keyClick(window->edL, Qt::Key_Escape);
  EXPECT_EQ(window->edL->text(), U("2"));
  EXPECT_EQ(window->lbLpost->text(), QString());
  EXPECT_EQ(Focused(), window->edS);
  EXPECT_EQ(session->Sheet().values[0].number, "2.000");
}

// A click is the only way into a derived edit. Esc there puts back the same computed text and
// moves on to M, past RK, as the derived rows are no stops.
TEST_F(WindowTest, EscapeInAClickedDerivedEditMovesToM) {
  StartWindow();
  TypeAndEnter(window->edL, U("2"));
  TypeAndEnter(window->edS, U("100"));
  TypeAndEnter(window->edV, U("0.5"));
  QTest::mouseClick(window->edVK, Qt::LeftButton);
  ASSERT_EQ(Focused(), window->edVK);
  QTest::keyClick(window->edVK, Qt::Key_Escape);
  EXPECT_EQ(window->edVK->text(), U("0.025"));
  EXPECT_EQ(Focused(), window->edM);
}

// Only edits save their text on entry. A button takes the focus without replacing the saved text,
// while the edit being left is still validated.
TEST_F(WindowTest, ButtonsLeaveTheSavedTextAlone) {
  StartWindow();
  Type(window->edL, U("3"));
  QTest::mouseClick(window->btEN, Qt::LeftButton);
  EXPECT_EQ(Focused(), window->btEN);
  EXPECT_EQ(window->savedText(), QString());
  // Leaving edL for the button validated it.
  EXPECT_EQ(session->Sheet().values[0].number, "3.000");
}

TEST_F(WindowTest, LeavingAndReturningToTheWindowRunsNoHandler) {
  StartWindow();
  // The 7 is over the limit on purpose: if losing the window's activation counted as leaving the
  // field, a message would appear in lbLpost.
  Type(window->edL, U("7"));
  trace.clear();
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  // A popup, such as a context menu, takes and returns the focus with PopupFocusReason. The two
  // events are sent directly, so no real popup is needed.
  QFocusEvent popupOut(QEvent::FocusOut, Qt::PopupFocusReason);
  QApplication::sendEvent(window->edL, &popupOut);
  QFocusEvent popupIn(QEvent::FocusIn, Qt::PopupFocusReason);
  QApplication::sendEvent(window->edL, &popupIn);
  EXPECT_TRUE(trace.empty());
  EXPECT_EQ(window->lbLpost->text(), QString());
  EXPECT_EQ(Focused(), window->edL);
}

// Enter has moved the focus to edS before the window is hidden. The initial focus on edL belongs
// to the first showing only, so edS must still have it afterwards.
TEST_F(WindowTest, ShowingAgainDoesNotMoveTheFocus) {
  StartWindow();
  QTest::keyClick(window->edL, Qt::Key_Return);
  window->hide();
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  EXPECT_EQ(window->focusWidget(), window->edS);
}

// The derived rows need accepted L, S and V; the calculate button needs M as well. For L 2 m, S
// 100 mm and V 0.5 mm, VK is 0.5 * 100 / 2000 = 0.025 mm, and RK is R in the same proportion:
// 2.000 * 0.05 = 0.100 km.
TEST_F(WindowTest, ResultRowsAndButtonFollowTheAcceptedInputs) {
  StartWindow();
  TWmenu& w = *window;
  TypeAndEnter(w.edL, U("2"));
  TypeAndEnter(w.edS, U("100"));
  EXPECT_FALSE(w.edR->isVisible());
  TypeAndEnter(w.edV, U("0,5"));
  EXPECT_TRUE(w.edR->isVisible());
  EXPECT_TRUE(w.lbRKpost->isVisible());
  EXPECT_EQ(w.edR->text(), U("2.000"));
  EXPECT_EQ(w.edVK->text(), U("0.025"));
  EXPECT_EQ(w.edRK->text(), U("0.100"));
  EXPECT_EQ(w.edV->text(), U("0,5"));  // the edit keeps what was typed
  EXPECT_FALSE(w.btVypocet->isVisible());
  TypeAndEnter(w.edM, U("300"));
  EXPECT_TRUE(w.btVypocet->isVisible());

  // Emptying S hides both; accepting it again shows the same texts.
  w.edS->setFocus();
  // An empty field is not an error, so there is no message, but it no longer counts as accepted
  // and everything that depends on it disappears.
  TypeAndEnter(w.edS, QString());
  EXPECT_FALSE(w.edR->isVisible());
  EXPECT_FALSE(w.btVypocet->isVisible());
  EXPECT_EQ(w.lbSpost->text(), QString());
  w.edS->setFocus();
  TypeAndEnter(w.edS, U("100"));
  EXPECT_TRUE(w.btVypocet->isVisible());
  EXPECT_EQ(w.edVK->text(), U("0.025"));
}

// M is bounded by the roll's half length. With L at 1 m that is 500 mm and 400 fits; with 0.5 m it
// is 250 mm, so M is emptied without a message. The derived rows don't depend on M and stay.
TEST_F(WindowTest, AcceptingAShorterLEmptiesM) {
  StartWindow();
  TWmenu& w = *window;
  TypeAndEnter(w.edL, U("1"));
  TypeAndEnter(w.edS, U("100"));
  TypeAndEnter(w.edV, U("0.5"));
  TypeAndEnter(w.edM, U("400"));
  ASSERT_TRUE(w.btVypocet->isVisible());
  w.edL->setFocus();
  TypeAndEnter(w.edL, U("0.5"));
  EXPECT_EQ(w.edM->text(), QString());
  EXPECT_EQ(w.lbMpost->text(), QString());
  EXPECT_FALSE(w.btVypocet->isVisible());
  EXPECT_TRUE(w.edR->isVisible());
}

// Adds the complete example to the window fixture: English, L 2 m, S 100 mm, V 0.1 mm, M 300 mm
// and a chosen protocol path.
class CalculateTest : public WindowTest {
 protected:
  // Ends with the focus on btVypocet and an empty status list, so a test can press Space at once
  // and compare the statuses exactly. It must return void because it uses ASSERT_EQ. Enter in
  // edCSV is what stores the path; the Tab after it reaches the button only if all four values
  // were accepted.
  void EnterExample(const QString& path) {
    WriteSettingsFile(SettingsBytes(1, "old.txt"));
    StartWindow();
    TypeAndEnter(window->edL, U("2"));
    TypeAndEnter(window->edS, U("100"));
    TypeAndEnter(window->edV, U("0.1"));
    TypeAndEnter(window->edM, U("300"));
    Type(window->edCSV, path);
    QTest::keyClick(window->edCSV, Qt::Key_Return);
    QTest::keyClick(window->btCSV, Qt::Key_Tab);
    ASSERT_EQ(Focused(), window->btVypocet);
    statuses.clear();
  }
};

TEST_F(CalculateTest, WritesTheProtocolShowsDoneAndSavesTheSettings) {
  // Neither out nor out/sub is created by the test, so writing the protocol has to create them.
  const std::string path = dir / "out/sub/protocol.txt";
  EnterExample(QString::fromStdString(path));
  QTest::keyClick(window->btVypocet, Qt::Key_Space);
  EXPECT_EQ(statuses, (std::vector<std::string>{"Calculating...", "Done!"}));
  EXPECT_EQ(window->lbHelp->text(), U("Done!"));
  EXPECT_EQ(ReadFile(path), ReadFile(std::string(BRIMTAL_FIXTURES) + "/protocol_en.txt"));
  // The path starts at byte 8 of the fixed-size record and ends with a zero byte, which is
  // included in the comparison so that no remains of a longer path can follow it. The stored
  // old.txt has been replaced.
  const std::string settings = ReadFile(dir / "brimtal.CFG");
  ASSERT_EQ(settings.size(), kSettingsFileSize);
  EXPECT_EQ(settings.substr(8, path.size() + 1), path + '\0');
  // Leaving the button clears the status line.
  QTest::keyClick(window->btVypocet, Qt::Key_Tab);
  EXPECT_EQ(window->lbHelp->text(), QString());
}

// One way for writing to fail. The path comes from a function because the parameters are created
// before any test has its temporary directory.
struct WriteFault {
  const char* name;
  // Prepares the fault in the test's directory and returns the protocol path to use.
  std::function<std::string(const testing::TempDir&)> prepare;
  // Faults injected into the file replacement itself; left at its defaults when the prepared
  // directory is already enough to make the write fail.
  ReplaceFileFaults seam;
};

// GoogleTest finds this by argument type and uses it to print the parameter; without it a failure
// would show the raw bytes of the struct.
void PrintTo(const WriteFault& fault, std::ostream* os) {
  *os << fault.name;
}

const std::string kOldProtocol = "the protocol of the last roll\r\n";

// Puts a previous protocol at the path and returns that path, so it can serve as the whole body of
// a prepare function.
std::string OldProtocolAt(const std::string& path) {
  testing::WriteFile(path, kOldProtocol);
  return path;
}

// The leading :: is needed: within brimtal, plain testing means brimtal::testing and not
// GoogleTest's namespace.
class CalculateFaultTest : public CalculateTest, public ::testing::WithParamInterface<WriteFault> {
 protected:
  // The faults are set through a free function and outlive the fixture. They are reset here rather
  // than in the test body, so that a test ending early can't make later writes fail.
  void TearDown() override {
    SetReplaceFileFaultsForTesting({});
    CalculateTest::TearDown();
  }
};

// The operator sees the error, keeps the previous protocol, and the settings stay as they
// were: a failed protocol is not a reason to remember its path.
TEST_P(CalculateFaultTest, ShowsTheErrorAndLosesNothing) {
  const std::string path = GetParam().prepare(dir);
  // False when the path is a directory, where there is no old content to compare.
  const bool hadProtocol = std::filesystem::is_regular_file(path);
  EnterExample(QString::fromStdString(path));
  const std::string settingsBefore = ReadFile(dir / "brimtal.CFG");
  // Set only now, after the example has been entered, so that the fault meets the write started by
  // Space and not the preparation.
  SetReplaceFileFaultsForTesting(GetParam().seam);
  QTest::keyClick(window->btVypocet, Qt::Key_Space);
  EXPECT_EQ(statuses, (std::vector<std::string>{"Calculating...", "Write error!"}));
  EXPECT_EQ(window->lbHelp->text(), U("Write error!"));
  EXPECT_EQ(ReadFile(dir / "brimtal.CFG"), settingsBefore);
  if (hadProtocol) {
    EXPECT_EQ(ReadFile(path), kOldProtocol);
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

// The mouse press moves the focus before the button acts. Leaving M validates the 5, which is
// under the 10 mm limit, and hides the button, so the click no longer starts a calculation. The
// status line staying empty shows that none was begun.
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

// The path is kept as typed, with the blanks at both ends and inside it; nothing trims or
// normalises it.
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
  // 0xE8 and 0xF8 are č and ř in Windows-1250, and 0x81 appears as U+0081. The dot also ends the
  // last hex escape; a hex digit in its place would be read as part of it.
  WriteSettingsFile(SettingsBytes(1, "/srv/\xE8\xF8\x81.txt"));
  StartWindow();
  EXPECT_EQ(window->edCSV->text(), U("/srv/čř\u0081.txt"));
  window->edCSV->setFocus();
  QTest::keyClick(window->edCSV, Qt::Key_Return);
  EXPECT_EQ(session->settings().DataFileView(), "/srv/\xE8\xF8\x81.txt");
}

// A refused path stays in the field to be corrected while the session keeps the last good one. The
// two refusals have different reasons: characters that Windows-1250 can't hold, and control
// characters such as a line feed. An accepted path clears the message.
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
  // The answer has to be in place before the click, as the dialog's result is used during it.
  fileDialog->answer = U("/srv/brimtal/Brimtal.TXT");
  QTest::mouseClick(window->btCSV, Qt::LeftButton);
  ASSERT_EQ(fileDialog->requests.size(), 1u);
  const FileDialogRequest& request = fileDialog->requests[0];
  EXPECT_EQ(request.title, U("Speichern DATEI.TXT"));
  // The proposed name is the default one, not the stored old.txt.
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
  // The switch to German is not saved: the record still holds language 0. The second file in the
  // directory is brimtal.ini, which holds the window's place.
  EXPECT_EQ(ReadFile(dir / "brimtal.CFG"), SettingsBytes(0, "p.txt"));
  EXPECT_EQ(testing::FilesIn(dir.path()), 2u);
  EXPECT_NE(ReadFile(dir / "brimtal.ini").find("window=40,30,1200,650\n"), std::string::npos);
  // The next start opens there; closing it unmoved writes nothing at all.
  window.reset();
  session.reset();
  // The ini file is replaced while neither window nor session exists, so nothing left from the
  // first run can write over it. The new content is known byte for byte, which lets the last check
  // notice any rewrite.
  std::filesystem::remove(dir / "brimtal.ini");
  testing::WriteFile(dir / "brimtal.ini", "[Brimtal]\ntolerance=\nwindow=40,30,1200,650\n");
  StartWindow();
  EXPECT_EQ(window->geometry(), QRect(40, 30, 1200, 650));
  window->close();
  EXPECT_EQ(ReadFile(dir / "brimtal.ini"), "[Brimtal]\ntolerance=\nwindow=40,30,1200,650\n");
}

// The file dialog's own texts follow the program's language while it is open.
TEST(QtTranslation, SpeaksTheProgramsLanguageOnlyWhileItLives) {
  const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
  EXPECT_EQ(cancel, U("Cancel"));
  {
    const ScopedQtTranslation czech(QtLanguageCode(0));
    ASSERT_TRUE(czech.installed());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), U("Zrušit"));
  }
  {
    const ScopedQtTranslation german(QtLanguageCode(2));
    ASSERT_TRUE(german.installed());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), U("Abbrechen"));
  }
  EXPECT_FALSE(ScopedQtTranslation(QtLanguageCode(1)).installed());
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), U("Cancel"));
}

// An escaping exception is shown in a critical box; a value that is no standard
// exception shows an empty message. Then the program goes on.
TEST(ErrorBox, ShowsTheMessageAndReturns) {
  for (const bool standard : {true, false}) {
    // A starting text that no box shows, so a box that never appeared can be told from one with an
    // empty message.
    QString shown = U("untouched");
    // The message box blocks in its own event loop, so the check has to be queued beforehand; it
    // runs once that loop is going and closes the box. Capturing by reference works because
    // Guarded returns only after the box is closed.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      shown = box->text();
      EXPECT_EQ(box->icon(), QMessageBox::Critical);
      box->accept();
    });
    Guarded(nullptr, [standard] {
      if (standard) throw std::runtime_error("broken");
      throw 42;
    });
    EXPECT_EQ(shown, standard ? U("broken") : QString());
  }
}

}  // namespace
}  // namespace brimtal

namespace brimtal::testing {
namespace {

// Takes the example into the readings table. The targets follow from V 0.1 mm over a half length
// of 1000 mm: 0.1 * (x / 1000)², so 0.009 at 300, 0.036 at 600 and 0.081 at 900.
class MeasurementTest : public CalculateTest {
 protected:
  // Example inputs (points 0, 300, 600, 900, 1000), then into the first reading.
  void StartMeasuring(const QString& tolerance) {
    // EnterExample leaves the focus on btVypocet, from which one Tab reaches the tolerance. An
    // empty tolerance is allowed and means that deviations are shown but not judged.
    EnterExample(QString::fromStdString(dir / "p.txt"));
    QTest::keyClick(window->btVypocet, Qt::Key_Tab);
    Type(window->pnMeasuring->edTolerance, tolerance);
    QTest::keyClick(window->pnMeasuring->edTolerance, Qt::Key_Return);
    ASSERT_EQ(Focused(), window->pnMeasuring->tbReadings);
  }
  // What a gauge does: the reading's keys, each to whatever has the focus, then Enter.
  static void Keys(const QString& text) {
    // The focus widget is looked up again for each key, because the first key can open an editor
    // in the cell and the rest must go there. Only Latin-1 characters can be sent this way.
    for (QChar c : text) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
  }
  static void Gauge(const QString& reading) {
    Keys(reading);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  }
  // Gives an empty text for a cell without an item. The table itself must exist, which it does
  // only after the inputs have been accepted once.
  QString Cell(int row, int column) const {
    const QTableWidgetItem* item = window->pnMeasuring->tbReadings->item(row, column);
    return item ? item->text() : QString();
  }
};

TEST_F(MeasurementTest, TableAndToleranceComeAndGoWithTheCalculateButton) {
  WriteSettingsFile(SettingsBytes(1, "p.txt"));
  StartWindow();
  EXPECT_EQ(window->pnMeasuring->tbReadings, nullptr);  // not made before it is needed
  EXPECT_FALSE(window->pnMeasuring->edTolerance->isVisible());
  for (auto [edit, text] : {std::pair{window->edL, "2"},
                            {window->edS, "100"},
                            {window->edV, "0.1"},
                            {window->edM, "300"}}) {
    // Going through edL first means that edS, edV and edM are entered afresh, wherever the
    // previous Enter left the focus.
    window->edL->setFocus();
    edit->setFocus();
    TypeAndEnter(edit, U(text));
  }
  ASSERT_NE(window->pnMeasuring->tbReadings, nullptr);
  EXPECT_TRUE(window->pnMeasuring->tbReadings->isVisible());
  EXPECT_TRUE(window->pnMeasuring->edTolerance->isVisible());
  // The points are 0, 300, 600, 900 and 1000 mm: multiples of M, then the end of the roll, even
  // though it is not a multiple.
  EXPECT_EQ(window->pnMeasuring->tbReadings->rowCount(), 5);
  EXPECT_EQ(Cell(1, 0), U("300"));
  EXPECT_EQ(Cell(1, 1), U("0.009"));
  window->edM->setFocus();
  TypeAndEnter(window->edM, U("5"));
  // The table is hidden, not destroyed, when the inputs stop being valid.
  EXPECT_FALSE(window->pnMeasuring->tbReadings->isVisible());
  EXPECT_FALSE(window->pnMeasuring->edTolerance->isVisible());
}

TEST_F(MeasurementTest, ReadingsGoLeftRightRowByRowAndEndOnCalculate) {
  StartMeasuring(U("0,005"));
  EXPECT_EQ(window->pnMeasuring->edTolerance->text(), U("0.005"));
  // Ten readings for five rows, left before right. The comma in -0,001 is accepted and shown as a
  // point. Enter after the last one leaves the table for the calculate button.
  for (const char* reading :
       {"0.001", "-0,001", "0.012", "0.008", "0.036", "0.030", "0.121", "0.080", "0.100", "0.1"}) {
    Gauge(U(reading));
  }
  EXPECT_EQ(Focused(), window->btVypocet);
  EXPECT_EQ(Cell(0, kRightReadingColumn), U("-0.001"));
  // At 900 mm the left reading 0.121 is 0.040 above its target of 0.081, beyond the tolerance of
  // 0.005. Row 0 is off by 0.001 on each side and passes.
  EXPECT_EQ(Cell(3, 4), U("+0.040"));
  EXPECT_EQ(Cell(3, 6), U("✗"));
  EXPECT_EQ(Cell(0, 6), U("✓"));
  // The right side at 600 mm is out as well, with 0.030 - 0.036 = -0.006. The verdict nevertheless
  // names 900 mm first, so it goes by the size of the deviation and not by row order.
  EXPECT_TRUE(
      window->pnMeasuring->lbVerdict->text().startsWith(U("Out of tolerance: 900 mm left +0.040")));
  QTest::keyClick(window->btVypocet, Qt::Key_Space);
  EXPECT_EQ(window->lbHelp->text(), U("Done!"));
  const std::string protocol = ReadFile(dir / "p.txt");
  EXPECT_NE(protocol.find("                           0.121   |        0.080\r\n"),
            std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(dir / "p.csv"));
}

// A refused reading holds the focus in its cell, unlike the input fields, which let the operator
// go on and only show a message. Esc restores the cell's former text, here none, and moves on to
// the next cell; the session never receives the refused text.
TEST_F(MeasurementTest, ARefusedReadingKeepsTheCellAndEscPutsItBack) {
  StartMeasuring(QString());
  Gauge(U("0.002"));
  // Now in the right cell of row 0.
  Keys(U("abc"));
  QTest::keyClick(window->pnMeasuring->tbReadings, Qt::Key_Return);
  // Still in that cell, with the text to correct.
  EXPECT_EQ(window->pnMeasuring->tbReadings->currentColumn(), kRightReadingColumn);
  EXPECT_EQ(Cell(0, kRightReadingColumn), U("abc"));
  EXPECT_EQ(window->pnMeasuring->lbReadingsPost->text(), U("Not a number"));
  QTest::keyClick(window->pnMeasuring->tbReadings, Qt::Key_Escape);
  EXPECT_EQ(Cell(0, kRightReadingColumn), QString());
  EXPECT_EQ(window->pnMeasuring->tbReadings->currentRow(), 1);
  EXPECT_EQ(window->pnMeasuring->tbReadings->currentColumn(), kLeftReadingColumn);
  EXPECT_EQ(session->measurements().readings[0].left, 0.002);
  EXPECT_EQ(session->measurements().readings[0].right, std::nullopt);
  // Without a tolerance: deviations, no marks, no verdict.
  EXPECT_EQ(Cell(0, 6), QString());
  EXPECT_TRUE(window->pnMeasuring->lbVerdict->text().startsWith(U("No tolerance")));
}

// Readings belong to measuring points, and another M moves the points. They are dropped from both
// the table and the session, so none ends up beside the wrong target.
TEST_F(MeasurementTest, AnotherSpacingClearsTheReadings) {
  StartMeasuring(QString());
  Gauge(U("0.002"));
  window->edM->setFocus();
  TypeAndEnter(window->edM, U("250"));
  EXPECT_EQ(Cell(0, kLeftReadingColumn), QString());
  EXPECT_EQ(session->measurements().readings[0].left, std::nullopt);
}

TEST_F(MeasurementTest, CopyGivesTheRowsTabSeparated) {
  StartMeasuring(U("0.005"));
  Gauge(U("0.001"));
  QTest::keySequence(window->pnMeasuring->tbReadings, QKeySequence::Copy);
  const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
  // A heading and five points make at least six lines; a trailing line feed may add an empty one.
  ASSERT_GE(lines.size(), 6);
  EXPECT_EQ(lines[0].split(QLatin1Char('\t')).size(), 8);
  EXPECT_TRUE(lines[1].startsWith(U("0.000\t0.000\t0.001\t\t+0.001").left(12)));
}

TEST_F(MeasurementTest, OpenRestoresAProtocolAndRefusesAnythingElse) {
  StartMeasuring(U("0.005"));
  Gauge(U("0.001"));
  // Esc leaves the right cell of row 0 empty, so the protocol is written with a single reading and
  // must be readable in that form.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  window->btVypocet->setFocus();
  QTest::keyClick(window->btVypocet, Qt::Key_Space);
  ASSERT_EQ(window->lbHelp->text(), U("Done!"));
  // Another measurement, then the protocol is opened again.
  window->edM->setFocus();
  // A spacing of 100 gives eleven points and clears the reading, so the five rows and the 0.001
  // found below can only have come from the file.
  TypeAndEnter(window->edM, U("100"));
  fileDialog->answer = QString::fromStdString(dir / "p.txt");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::ControlModifier);
  ASSERT_TRUE(fileDialog->requests.back().openExisting);
  // The restored value has three decimals because it comes from the protocol and not from typing.
  EXPECT_EQ(window->edM->text(), U("300.000"));
  EXPECT_EQ(window->pnMeasuring->tbReadings->rowCount(), 5);
  EXPECT_EQ(Cell(0, kLeftReadingColumn), U("0.001"));
  EXPECT_EQ(window->pnMeasuring->edTolerance->text(), U("0.005"));
  // A refused file changes nothing: the message appears and the values of the protocol opened
  // before stay in place.
  WriteFile(dir / "notes.txt", "hello\r\n");
  fileDialog->answer = QString::fromStdString(dir / "notes.txt");
  QTest::mouseClick(window->btOpen, Qt::LeftButton);
  EXPECT_EQ(window->lbHelp->text(), U("Not a Brimtal protocol"));
  EXPECT_EQ(window->edM->text(), U("300.000"));
}

}  // namespace
}  // namespace brimtal::testing

// The PDF is read back with poppler's tools, which are Linux programs.
#ifndef _WIN32
namespace brimtal::testing {
namespace {

// Returns what the command writes to its standard output. If it can't be started the result is
// empty, so callers have to check for expected content and not merely for the absence of
// something.
std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

class PdfTest : public MeasurementTest {
 protected:
  // On a failure the pages stay as pictures for the person debugging.
  void TearDown() override {
    // Runs before the base TearDown, while p.pdf can still be read. The pictures go outside the
    // test's own directory, so they outlast it.
    if (HasFailure() && std::filesystem::exists(dir / "p.pdf")) {
      const std::string keep = std::filesystem::temp_directory_path() / "brimtal-pdf-failure";
      std::filesystem::create_directories(keep);
      // The / binds tighter than the +, so the path is joined first and then put between the
      // quotes.
      Shell("pdftoppm -png -r 60 '" + dir / "p.pdf" + "' '" + keep + "/page'");
      std::cerr << "PDF pages as pictures in " << keep << "\n";
    }
    MeasurementTest::TearDown();
  }
  // Pages count from 1; 0 stands for the whole document. Page 3 gives -f 3 -l 3, first and last
  // page alike. The closing dash sends the text to standard output, where Shell picks it up.
  std::string Text(int page = 0) const {
    const std::string pages =
        page > 0 ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
    return Shell("pdftotext -layout" + pages + " '" + dir / "p.pdf" + "' -");
  }
  // pdftotext lays columns out with any number of blanks: compare words, not spacing.
  static std::string Squeezed(const std::string& text) {
    // Runs of blanks shrink to one, so "300    0.009" becomes "300 0.009". Line feeds are kept,
    // which lets a caller match the end of a row. Leading blanks also shrink to one, hence the
    // searches that begin with a blank.
    std::string out;
    for (char c : text) {
      if (c == ' ' && !out.empty() && out.back() == ' ') continue;
      out += c;
    }
    return out;
  }
  // The text searched for must itself be single-spaced, as only the PDF's text is squeezed.
  static bool Has(const std::string& text, const std::string& what) {
    return Squeezed(text).find(what) != std::string::npos;
  }
};

struct PdfLanguage {
  Qt::Key button;  // pressed through the window: CZ, EN or DE
  const char* title;
  const char* verdict;
  const char* inspector;
  const char* length;
};

// Four readings fill the rows at 0 and 300 mm and leave the others empty, so an incomplete
// measurement can be exported too.
TEST_F(PdfTest, HoldsEveryValueAndLabelInEachLanguage) {
  StartMeasuring(U("0.005"));
  for (const char* reading : {"0.001", "-0.001", "0.012", "0.008"}) Gauge(U(reading));
  const PdfLanguage languages[] = {
      {Qt::Key_C, "Protokol měření převýšení válce", "Mimo toleranci", "Kontrolor", "Délka válce"},
      {Qt::Key_E, "Roll crown measuring protocol", "Incomplete", "Inspector", "Cylinder length"},
      {Qt::Key_D, "Messprotokoll Walzenbombierung", "Unvollständig", "Prüfer", "Walzelänge"},
  };
  for (const PdfLanguage& l : languages) {
    QPushButton* button = l.button == Qt::Key_C   ? window->btCZ
                          : l.button == Qt::Key_E ? window->btEN
                                                  : window->btD;
    QTest::mouseClick(button, Qt::LeftButton);
    // Ctrl+E exports without a calculation first. The same p.pdf is written again for each
    // language, so it is the title check that shows the new export replaced the old one.
    QTest::keyClick(window->btVypocet, Qt::Key_E, Qt::ControlModifier);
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
    EXPECT_TRUE(Has(text, "0.005")) << "tolerance";
  }
  EXPECT_EQ(window->lbHelp->text(), U("Erledigt!"));
}

// L 6 m and M 10 mm are the very numbers that the range messages give as limits, and both are
// accepted. The half length of 3000 mm in steps of 10 gives 301 rows, enough for several pages.
TEST_F(PdfTest, ALongTableContinuesWithItsHeadingOnEmbeddedFonts) {
  WriteSettingsFile(SettingsBytes(1, dir / "p.txt"));
  StartWindow();
  for (auto [edit, text] : {std::pair{window->edL, "6"},
                            {window->edS, "100"},
                            {window->edV, "1"},
                            {window->edM, "10"}}) {
    edit->setFocus();
    TypeAndEnter(edit, U(text));
  }
  QTest::keyClick(window->edCSV, Qt::Key_E, Qt::ControlModifier);
  ASSERT_EQ(window->lbHelp->text(), U("Done!"));
  const std::string info = Shell("pdfinfo '" + dir / "p.pdf" + "'");
  EXPECT_TRUE(Has(info, "A4")) << info;
  // The 6 is the length of "Pages:"; std::stoi skips the blanks that follow it.
  const int pages = std::stoi(info.substr(info.find("Pages:") + 6));
  EXPECT_GE(pages, 6);
  // Page 1 is left out because it holds the start of the table, and the last page because it may
  // carry only the closing part with the inspector's line.
  for (int page = 2; page <= pages - 1; ++page) {
    EXPECT_TRUE(Has(Text(page), "Distance [mm]")) << "page " << page;
  }
  EXPECT_TRUE(Has(Text(pages), "Inspector"));
  // Without readings a row ends after its target, so the line feed directly follows. At 10 mm the
  // target is 1 * (10 / 3000)², about 0.00001, which rounds to 0.000; at 3000 mm it is the full V.
  EXPECT_TRUE(Has(Text(1), " 10 0.000\n"));
  EXPECT_TRUE(Has(Text(), " 3000 1.000\n"));
  // Every font is embedded, so the file prints the same anywhere.
  const std::string fonts = Shell("pdffonts '" + dir / "p.pdf" + "'");
  // The position of the "emb" heading gives the column in which each font's line says yes or no.
  const std::size_t emb = fonts.find("emb");
  std::istringstream lines(fonts);
  std::string line;
  int checked = 0;
  while (std::getline(lines, line)) {
    // Skips the heading, the line of dashes and lines too short to reach the column, on which
    // substr could throw.
    if (line.size() < emb + 3 || line.find("---") == 0 || line.find("name") == 0) continue;
    EXPECT_EQ(line.substr(emb, 3), "yes") << line;
    ++checked;
  }
  // Keeps the test from passing on empty output, where the loop would have compared nothing.
  EXPECT_GT(checked, 0) << fonts;
}

TEST_F(PdfTest, AFailedWriteIsAWriteErrorAndKeepsTheOldFile) {
  StartMeasuring(QString());
  // A directory in the place of the PDF makes the write fail without any injected fault, and it
  // must still be there afterwards.
  std::filesystem::create_directory(dir / "p.pdf");
  QTest::keyClick(window->pnMeasuring->tbReadings, Qt::Key_E, Qt::ControlModifier);
  EXPECT_EQ(window->lbHelp->text(), U("Write error!"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "p.pdf"));
}

}  // namespace
}  // namespace brimtal::testing
#endif
