// The window as the operator first meets it: the controls, the languages, and the
// keyboard and focus rules of the rows.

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

// One past the widget's last pixel, unlike QRect::right(), which is x + width - 1. A label at x
// 200 and 90 wide therefore ends at 290, the edge the row captions are checked against.
int RightEdge(const QWidget* w) {
  return w->x() + w->width();
}

TEST_F(WindowTest, FirstShownWithEveryControlInPlace) {
  StartWindow();
  TWmenu& w = *window;
  EXPECT_EQ(w.windowTitle(), U(" Brimtal  verze 1.04"));
  EXPECT_EQ(Focused(), Find<QLineEdit>(&w, "edL"));
  EXPECT_EQ(w.savedText(), QString());
  EXPECT_EQ(Find<QLineEdit>(&w, "edCSV")->text(), U("Brimtal.TXT"));
  EXPECT_EQ(Find<QLineEdit>(&w, "edCSV")->maxLength(), 999);
  EXPECT_EQ(Find<QLabel>(&w, "lbHelp")->text(), QString());
  EXPECT_FALSE(Find<QPushButton>(&w, "btVypocet")->isVisible());
  EXPECT_EQ(Find<QPushButton>(&w, "btCZ")->text(), U("CZ"));
  EXPECT_EQ(Find<QPushButton>(&w, "btEN")->text(), U("EN"));
  EXPECT_EQ(Find<QPushButton>(&w, "btD")->text(), U("DE"));
  // These are absolute pixels in the window's own coordinates, so a deliberate move of a control
  // has to be carried into these numbers.
  EXPECT_EQ(Find<QPushButton>(&w, "btVypocet")->geometry(), QRect(272, 480, 130, 50));
  EXPECT_EQ(Find<QLineEdit>(&w, "edCSV")->geometry(), QRect(40, 416, 681, 28));
  EXPECT_EQ(Find<QPushButton>(&w, "btCSV")->geometry(), QRect(600, 384, 121, 25));
  EXPECT_EQ(Find<QLabel>(&w, "lbCSV")->pos(), QPoint(40, 392));
  EXPECT_EQ(Find<QLabel>(&w, "lbHelp")->pos(), QPoint(440, 496));

  const auto rows = w.rows();
  for (int i = 0; i < 7; ++i) {
    const auto& row = rows[static_cast<std::size_t>(i)];
    // Rows 3 to 5 show calculated values. They start hidden, stay read-only and are no Tab stop,
    // which the checks at the end of the loop state by comparing with derived or its opposite.
    const bool derived = i >= 3 && i <= 5;
    // Rows are 40 pixels apart: the edit of row 0 is at y 96, that of row 6 at 96 + 240 = 336,
    // ending at 364, above the path's label at 392. The labels sit 8 pixels lower than their edit.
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
    // This tests the Tab bit alone. A derived edit may still take the focus by a click, which
    // EscapeInAClickedDerivedEditMovesToM relies on.
    EXPECT_EQ(bool(row.ed->focusPolicy() & Qt::TabFocus), !derived) << i;
  }
  EXPECT_EQ(Find<QPushButton>(&w, "btCZ")->property("Tag").toInt(), 0);
  EXPECT_EQ(Find<QPushButton>(&w, "btEN")->property("Tag").toInt(), 1);
  EXPECT_EQ(Find<QPushButton>(&w, "btD")->property("Tag").toInt(), 2);
  // Czech without a settings file, and nothing written.
  EXPECT_EQ(Find<QLabel>(&w, "lbLpre")->text(), U("Délka válce  L ="));
  EXPECT_EQ(Find<QLabel>(&w, "lbCSV")->text(), U("Soubor výpočtu:"));
  EXPECT_FALSE(std::filesystem::exists(dir / "brimtal.CFG"));
}

TEST_F(WindowTest, StartsInTheStoredLanguageWithTheStoredPath) {
  // Stored paths are Windows-1250: 0x9E is ž.
  WriteSettingsFile(SettingsBytes(1, "/srv/protocols/p\x9E.txt"));
  // The settings file has to be in place before this call, which builds the session and the
  // window. The language number 1 in it gives English captions.
  StartWindow();
  EXPECT_EQ(Find<QLabel>(window, "lbLpre")->text(), U("Cylinder length  L ="));
  EXPECT_EQ(Find<QPushButton>(window, "btVypocet")->text(), U("Calculation"));
  EXPECT_EQ(Find<QLineEdit>(window, "edCSV")->text(), U("/srv/protocols/pž.txt"));
}

TEST_F(WindowTest, EmptyStoredPathShowsTheDefaultBesideTheExecutable) {
  WriteSettingsFile(SettingsBytes(2, ""));
  StartWindow();
  // With a settings file present the default is the full path in the executable's directory.
  // FirstShownWithEveryControlInPlace, which has no such file, expects the bare name instead.
  EXPECT_EQ(Find<QLineEdit>(window, "edCSV")->text().toStdString(), dir / "Brimtal.TXT");
  // The label is German because the settings file carries the language number 2.
  EXPECT_EQ(Find<QLabel>(window, "lbMpre")->text(), U("Messpunktenabstand ="));
}

// The button to click and the captions expected after it. The texts are UTF-8 and go through U()
// before they are compared.
struct LanguageCase {
  const char* button;
  const char* labelL;
  const char* labelRK;
  const char* dataFile;
  const char* folder;
  const char* calculate;
  const char* open;
  const char* print;
};

TEST_F(WindowTest, LanguageButtonsSwitchEveryCaptionAndKeepTheRightEdge) {
  StartWindow();
  // The window starts in Czech, so English comes first and Czech last: each click then really
  // changes the language, and the last one proves the way back. With btCZ first, its click would
  // change nothing and its checks would prove nothing.
  const LanguageCase cases[] = {
      {"btEN", "Cylinder length  L =", "Max. Wheel Diameter =", "Data file:", "Directory",
       "Calculation", "Open", "Print"},
      {"btD", "Walzelänge  L =", "Max. Scheibendurchmesser =", "Datendatei:", "Folder",
       "Berechnung", "Öffnen", "Drucken"},
      {"btCZ", "Délka válce  L =", "Max. průměr orovnání kotouče =", "Soubor výpočtu:", "Složka",
       "Výpočet", "Otevřít", "Tisk"},
  };
  for (const LanguageCase& c : cases) {
    QTest::mouseClick(Find<QPushButton>(window, c.button), Qt::LeftButton);
    EXPECT_EQ(Find<QLabel>(window, "lbLpre")->text(), U(c.labelL));
    EXPECT_EQ(Find<QLabel>(window, "lbRKpre")->text(), U(c.labelRK));
    EXPECT_EQ(Find<QLabel>(window, "lbCSV")->text(), U(c.dataFile));
    EXPECT_EQ(Find<QPushButton>(window, "btCSV")->text(), U(c.folder));
    EXPECT_EQ(Find<QPushButton>(window, "btVypocet")->text(), U(c.calculate));
    EXPECT_EQ(Find<QPushButton>(window, "btOpen")->text(), U(c.open));
    EXPECT_EQ(Find<QPushButton>(window, "btPdf")->text(), U("PDF"));
    EXPECT_EQ(Find<QPushButton>(window, "btPrint")->text(), U(c.print));
    for (const auto& row : window->rows()) {
      // The right edge stays put while the width follows the text, so a longer caption grows to
      // the left and keeps its distance from the edit. This holds for the hidden derived rows too.
      EXPECT_EQ(RightEdge(row.pre), 290) << row.pre->text().toStdString();
      EXPECT_EQ(row.pre->width(), row.pre->sizeHint().width());
    }
    // Units do not depend on the language, and there must be one for each of the seven rows, in
    // row order.
    const char* units[] = {"m", "mm", "mm", "km", "mm", "km", "mm"};
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(window->rows()[i].unit->text(), U(units[i]));
    // The title is not translated: it keeps the Czech word in English and German too.
    EXPECT_EQ(window->windowTitle(), U(" Brimtal  verze 1.04"));
    EXPECT_EQ(Find<QPushButton>(window, "btD")->text(), U("DE"));
  }
}

TEST_F(WindowTest, SwitchingClearsMessagesButKeepsValuesAndRows) {
  StartWindow();
  TWmenu& w = *window;
  TypeAndEnter(Find<QLineEdit>(&w, "edL"), U("2"));
  TypeAndEnter(Find<QLineEdit>(&w, "edS"), U("100"));
  TypeAndEnter(Find<QLineEdit>(&w, "edV"), U("0.5"));
  TypeAndEnter(Find<QLineEdit>(&w, "edM"), U("5"));
  // The 5 is refused because M must be above 10 mm. The test needs this message on screen, or the
  // switch below would have nothing to clear.
  ASSERT_EQ(Find<QLabel>(&w, "lbMpost")->text(), U("Min. hodnota  >  10.000 mm"));
  QTest::mouseClick(Find<QPushButton>(&w, "btD"), Qt::LeftButton);
  EXPECT_EQ(Find<QLabel>(&w, "lbMpost")->text(), QString());
  EXPECT_EQ(Find<QLineEdit>(&w, "edM")->text(), U("5"));
  EXPECT_EQ(Find<QLineEdit>(&w, "edR")->text(), U("2.000"));
  EXPECT_TRUE(Find<QLineEdit>(&w, "edR")->isVisible());
  // The next message comes in the new language.
  Find<QLineEdit>(&w, "edM")->setFocus();
  // Enter without typing is enough: leaving the edit validates its text again, and the 5 kept
  // through the switch is still below the limit.
  QTest::keyClick(Find<QLineEdit>(&w, "edM"), Qt::Key_Return);
  EXPECT_EQ(Find<QLabel>(&w, "lbMpost")->text(), U("Min. Wert  >  10.000 mm"));
}

TEST_F(WindowTest, ClickingTheShownLanguageChangesNothing) {
  WriteSettingsFile(SettingsBytes(1, "p.txt"));
  StartWindow();
  TypeAndEnter(Find<QLineEdit>(window, "edL"), U("7"));
  ASSERT_EQ(Find<QLabel>(window, "lbLpost")->text(), U("Max. value  <  6.000 m"));
  QTest::mouseClick(Find<QPushButton>(window, "btEN"), Qt::LeftButton);
  // A real switch clears the messages, as the test above shows. The refusal of 7 against the limit
  // of 6 m is still there, so the click was taken as no switch at all.
  EXPECT_EQ(Find<QLabel>(window, "lbLpost")->text(), U("Max. value  <  6.000 m"));
}

// One key press: the control that must have the focus before it, the key with its modifiers, and
// the control that must have it afterwards, both by object name.
struct KeyStep {
  const char* from;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  const char* to;
};

// Enter, Tab and Shift+Tab walk the same order and skip the derived rows, shown or not.
TEST_F(WindowTest, KeysFollowTheTabOrder) {
  StartWindow();
  // The steps form one chain: the end of a step is the start of the next, so a new step must fit
  // both neighbours. The edits are left empty on the way, which shows that moving on needs no
  // accepted value.
  const KeyStep steps[] = {
      {"edL", Qt::Key_Return, Qt::NoModifier, "edS"},
      {"edS", Qt::Key_Return, Qt::NoModifier, "edV"},
      {"edV", Qt::Key_Return, Qt::NoModifier, "edM"},
      {"edM", Qt::Key_Return, Qt::NoModifier, "edCSV"},
      {"edCSV", Qt::Key_Return, Qt::NoModifier, "btCSV"},
      {"btCSV", Qt::Key_Tab, Qt::NoModifier, "btOpen"},
      // PDF, Correction and Print wait for accepted inputs: no stop there until then.
      {"btOpen", Qt::Key_Tab, Qt::NoModifier, "btHistory"},
      {"btHistory", Qt::Key_Tab, Qt::NoModifier, "btSettings"},
      {"btSettings", Qt::Key_Tab, Qt::NoModifier, "btCZ"},
      {"btCZ", Qt::Key_Tab, Qt::NoModifier, "btEN"},
      {"btEN", Qt::Key_Tab, Qt::NoModifier, "btD"},
      {"btD", Qt::Key_Tab, Qt::NoModifier, "btSK"},
      {"btSK", Qt::Key_Tab, Qt::NoModifier, "btPL"},
      {"btPL", Qt::Key_Tab, Qt::NoModifier, "edL"},
      {"edL", Qt::Key_Backtab, Qt::ShiftModifier, "btPL"},
      {"btPL", Qt::Key_Backtab, Qt::ShiftModifier, "btSK"},
      {"btSK", Qt::Key_Tab, Qt::NoModifier, "btPL"},
      {"btPL", Qt::Key_Tab, Qt::NoModifier, "edL"},
      {"edL", Qt::Key_Tab, Qt::NoModifier, "edS"},
      {"edS", Qt::Key_Escape, Qt::NoModifier, "edV"},
  };
  for (const KeyStep& step : steps) {
    // This stops the test where the chain breaks, since the later keys would go to the wrong
    // control and report failures that mean nothing.
    ASSERT_EQ(Focused()->objectName().toStdString(), step.from);
    QTest::keyClick(Focused(), step.key, step.modifiers);
    EXPECT_EQ(Focused()->objectName().toStdString(), step.to) << "from " << step.from;
  }
  // With the derived rows shown, Enter in edV still goes to edM.
  Find<QLineEdit>(window, "edL")->setFocus();
  // Type() insists on the focus, and the chain above ended in edV, hence the setFocus before this.
  // From here Enter carries the focus from edit to edit by itself.
  TypeAndEnter(Find<QLineEdit>(window, "edL"), U("2"));
  TypeAndEnter(Find<QLineEdit>(window, "edS"), U("100"));
  TypeAndEnter(Find<QLineEdit>(window, "edV"), U("0.5"));
  ASSERT_TRUE(Find<QLineEdit>(window, "edR")->isVisible());
  EXPECT_EQ(Focused(), Find<QLineEdit>(window, "edM"));
  // ...and with the button shown, Tab from btCSV reaches it.
  TypeAndEnter(Find<QLineEdit>(window, "edM"), U("300"));
  QTest::keyClick(Find<QLineEdit>(window, "edCSV"), Qt::Key_Return);
  QTest::keyClick(Find<QPushButton>(window, "btCSV"), Qt::Key_Tab);
  EXPECT_EQ(Focused(), Find<QPushButton>(window, "btVypocet"));
  // Then the tolerance, where Enter leads to the first reading, and the table, which Tab
  // leaves for Open and the language buttons.
  // Calculate, the tolerance, the roll, the diameters before and after, the first reading.
  QTest::keyClick(Find<QPushButton>(window, "btVypocet"), Qt::Key_Tab);
  EXPECT_EQ(Focused(), Find<QLineEdit>(window, "edTolerance"));
  QTest::keyClick(Find<QLineEdit>(window, "edTolerance"), Qt::Key_Return);
  EXPECT_EQ(Focused(), Find<QLineEdit>(window, "edRoll"));
  QTest::keyClick(Find<QLineEdit>(window, "edRoll"), Qt::Key_Return);
  EXPECT_EQ(Focused(), Find<QLineEdit>(window, "edDiameterBefore"));
  // Tab here and Enter in the fields around it: both lead to the next field of the panel.
  QTest::keyClick(Find<QLineEdit>(window, "edDiameterBefore"), Qt::Key_Tab);
  EXPECT_EQ(Focused(), Find<QLineEdit>(window, "edDiameterAfter"));
  QTest::keyClick(Find<QLineEdit>(window, "edDiameterAfter"), Qt::Key_Return);
  ASSERT_EQ(Focused(), Find<ReadingTable>(window, "tbReadings"));
  // Entering from the last diameter puts the cursor on the first left reading, so a gauge can
  // start sending keys at once.
  EXPECT_EQ(Find<ReadingTable>(window, "tbReadings")->CurrentRow(), 0);
  EXPECT_EQ(Find<ReadingTable>(window, "tbReadings")->CurrentColumn(), kLeftReadingColumn);
  // Tab leaves the table as a whole instead of stepping through its cells.
  QTest::keyClick(Find<ReadingTable>(window, "tbReadings"), Qt::Key_Tab);
  EXPECT_EQ(Focused(), Find<QPushButton>(window, "btOpen"));
  QTest::keyClick(Find<QPushButton>(window, "btOpen"), Qt::Key_Tab);
  // PDF, Correction and Print are stops now that the inputs are accepted. In the chain above, with
  // nothing accepted, Tab went from btOpen straight to btHistory.
  EXPECT_EQ(Focused(), Find<QPushButton>(window, "btPdf"));
  QTest::keyClick(Find<QPushButton>(window, "btPdf"), Qt::Key_Tab);
  EXPECT_EQ(Focused(), Find<QPushButton>(window, "btCorrection"));
  QTest::keyClick(Find<QPushButton>(window, "btCorrection"), Qt::Key_Tab);
  EXPECT_EQ(Focused(), Find<QPushButton>(window, "btPrint"));
  QTest::keyClick(Find<QPushButton>(window, "btPrint"), Qt::Key_Tab);
  EXPECT_EQ(Focused(), Find<QPushButton>(window, "btHistory"));
}

TEST_F(WindowTest, EnterOrSpacePressTheFocusedButton) {
  StartWindow();
  Find<QPushButton>(window, "btEN")->setFocus();
  // Space presses any Qt push button, but Enter does so only under conditions such as
  // auto-default, so the two keys are tested apart. Each gets its own language button, so that the
  // caption shows which press worked.
  QTest::keyClick(Find<QPushButton>(window, "btEN"), Qt::Key_Return);
  EXPECT_EQ(Find<QLabel>(window, "lbLpre")->text(), U("Cylinder length  L ="));
  Find<QPushButton>(window, "btD")->setFocus();
  QTest::keyClick(Find<QPushButton>(window, "btD"), Qt::Key_Space);
  EXPECT_EQ(Find<QLabel>(window, "lbLpre")->text(), U("Walzelänge  L ="));
  // Enter in an edit only moves on: the window has no default button.
  Find<QLineEdit>(window, "edL")->setFocus();
  QTest::keyClick(Find<QLineEdit>(window, "edL"), Qt::Key_Return);
  // Still German: had Enter pressed a button, one of the language buttons could have changed this
  // caption.
  EXPECT_EQ(Find<QLabel>(window, "lbLpre")->text(), U("Walzelänge  L ="));
  EXPECT_EQ(Focused(), Find<QLineEdit>(window, "edS"));
}

TEST_F(WindowTest, ExitThenEnterRunInsideTheKeyHandler) {
  StartWindow();
  // Taking the focus at the start may already have left entries, and the comparison below is with
  // the whole trace.
  trace.clear();
  Type(Find<QLineEdit>(window, "edL"), U("2"));
  QTest::keyClick(Find<QLineEdit>(window, "edL"), Qt::Key_Return);
  // An entry is the handler's name and then the control it ran for; the edits share handlers, so
  // edLExit appears for edS as well. The exit comes first, and both are there when keyClick
  // returns, without another turn of the event loop.
  EXPECT_EQ(trace, (std::vector<std::string>{"edLExit edL", "edLEnter edS"}));
  // The saved text is now that of edS as it was entered, which is empty, and no longer anything of
  // edL.
  EXPECT_EQ(window->savedText(), QString());
  trace.clear();
  QTest::keyClick(Find<QLineEdit>(window, "edS"), Qt::Key_Tab);
  EXPECT_EQ(trace, (std::vector<std::string>{"edLExit edS", "edLEnter edV"}));
}

TEST_F(WindowTest, EscapeRestoresTheTextOfTheEntryAndValidatesIt) {
  StartWindow();
  TypeAndEnter(Find<QLineEdit>(window, "edL"), U("2"));
  Find<QLineEdit>(window, "edL")->setFocus();
  // The text is saved on entering the edit. This is what Escape brings back, so it has to be 2
  // before the 9 is typed.
  ASSERT_EQ(window->savedText(), U("2"));
  Type(Find<QLineEdit>(window, "edL"), U("9"));
  QTest::keyClick(Find<QLineEdit>(window, "edL"), Qt::Key_Escape);
  EXPECT_EQ(Find<QLineEdit>(window, "edL")->text(), U("2"));
  // The 9 is over the limit of 6 m and would leave a message here. None appears, so the text was
  // restored before the exit validated it.
  EXPECT_EQ(Find<QLabel>(window, "lbLpost")->text(), QString());
  EXPECT_EQ(Focused(), Find<QLineEdit>(window, "edS"));
  // Entry 0 belongs to L and holds the number with three decimals, whatever the operator typed.
  EXPECT_EQ(session->Measuring().Sheet().values[0].number, "2.000");
}

TEST_F(WindowTest, EscapeInAClickedDerivedEditMovesToM) {
  StartWindow();
  TypeAndEnter(Find<QLineEdit>(window, "edL"), U("2"));
  TypeAndEnter(Find<QLineEdit>(window, "edS"), U("100"));
  TypeAndEnter(Find<QLineEdit>(window, "edV"), U("0.5"));
  QTest::mouseClick(Find<QLineEdit>(window, "edVK"), Qt::LeftButton);
  ASSERT_EQ(Focused(), Find<QLineEdit>(window, "edVK"));
  QTest::keyClick(Find<QLineEdit>(window, "edVK"), Qt::Key_Escape);
  EXPECT_EQ(Find<QLineEdit>(window, "edVK")->text(), U("0.025"));
  // Escape moves on as Enter does and skips the remaining derived rows, even when it starts from
  // inside them.
  EXPECT_EQ(Focused(), Find<QLineEdit>(window, "edM"));
}

TEST_F(WindowTest, ButtonsLeaveTheSavedTextAlone) {
  StartWindow();
  Type(Find<QLineEdit>(window, "edL"), U("3"));
  QTest::mouseClick(Find<QPushButton>(window, "btEN"), Qt::LeftButton);
  EXPECT_EQ(Focused(), Find<QPushButton>(window, "btEN"));
  // Entering an edit sets the saved text, here the empty one of edL. Going to a button must not
  // replace it with anything.
  EXPECT_EQ(window->savedText(), QString());
  // Leaving edL for the button validated it.
  EXPECT_EQ(session->Measuring().Sheet().values[0].number, "3.000");
}

TEST_F(WindowTest, LeavingAndReturningToTheWindowRunsNoHandler) {
  StartWindow();
  // 7 is over the limit of 6 m, so an exit handler that ran by mistake would show up twice: in the
  // trace and as a message beside the edit.
  Type(Find<QLineEdit>(window, "edL"), U("7"));
  trace.clear();
  QWidget other;
  other.show();
  other.activateWindow();
  // The window must really have lost its activation before it is activated again; otherwise the
  // trace would stay empty without anything having been tested.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  // A popup such as a context menu takes the focus with this reason and gives it back. The events
  // are sent by hand, so no menu has to be opened.
  QFocusEvent popupOut(QEvent::FocusOut, Qt::PopupFocusReason);
  QApplication::sendEvent(Find<QLineEdit>(window, "edL"), &popupOut);
  QFocusEvent popupIn(QEvent::FocusIn, Qt::PopupFocusReason);
  QApplication::sendEvent(Find<QLineEdit>(window, "edL"), &popupIn);
  EXPECT_TRUE(trace.empty());
  EXPECT_EQ(Find<QLabel>(window, "lbLpost")->text(), QString());
  EXPECT_EQ(Focused(), Find<QLineEdit>(window, "edL"));
}

TEST_F(WindowTest, ShowingAgainDoesNotMoveTheFocus) {
  StartWindow();
  // This moves the focus away from edL, where a first showing puts it, so that a reset on the
  // second showing would be noticed.
  QTest::keyClick(Find<QLineEdit>(window, "edL"), Qt::Key_Return);
  window->hide();
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  EXPECT_EQ(window->focusWidget(), Find<QLineEdit>(window, "edS"));
}

TEST_F(WindowTest, ResultRowsAndButtonFollowTheAcceptedInputs) {
  StartWindow();
  TWmenu& w = *window;
  TypeAndEnter(Find<QLineEdit>(&w, "edL"), U("2"));
  TypeAndEnter(Find<QLineEdit>(&w, "edS"), U("100"));
  // L and S are not enough: the derived rows need an accepted V as well.
  EXPECT_FALSE(Find<QLineEdit>(&w, "edR")->isVisible());
  // A decimal comma counts as a point: the results below equal those the other tests get from 0.5.
  TypeAndEnter(Find<QLineEdit>(&w, "edV"), U("0,5"));
  EXPECT_TRUE(Find<QLineEdit>(&w, "edR")->isVisible());
  EXPECT_TRUE(Find<QLabel>(&w, "lbRKpost")->isVisible());
  EXPECT_EQ(Find<QLineEdit>(&w, "edR")->text(), U("2.000"));
  // The expected numbers agree with a scaling by S over L: 100 mm / 2000 mm = 0.05, so 0.5 becomes
  // 0.025 here, and the 2.000 of edR becomes the 0.100 of edRK.
  EXPECT_EQ(Find<QLineEdit>(&w, "edVK")->text(), U("0.025"));
  EXPECT_EQ(Find<QLineEdit>(&w, "edRK")->text(), U("0.100"));
  EXPECT_EQ(Find<QLineEdit>(&w, "edV")->text(), U("0,5"));  // the edit keeps what was typed
  // The derived rows can do without M, but the calculation cannot, so the button waits for it.
  EXPECT_FALSE(Find<QPushButton>(&w, "btVypocet")->isVisible());
  TypeAndEnter(Find<QLineEdit>(&w, "edM"), U("300"));
  EXPECT_TRUE(Find<QPushButton>(&w, "btVypocet")->isVisible());

  // Emptying S hides both; accepting it again shows the same texts.
  Find<QLineEdit>(&w, "edS")->setFocus();
  TypeAndEnter(Find<QLineEdit>(&w, "edS"), QString());
  EXPECT_FALSE(Find<QLineEdit>(&w, "edR")->isVisible());
  EXPECT_FALSE(Find<QPushButton>(&w, "btVypocet")->isVisible());
  // An emptied edit is not accepted, yet it is no error either: what depends on it disappears
  // without a message.
  EXPECT_EQ(Find<QLabel>(&w, "lbSpost")->text(), QString());
  Find<QLineEdit>(&w, "edS")->setFocus();
  TypeAndEnter(Find<QLineEdit>(&w, "edS"), U("100"));
  EXPECT_TRUE(Find<QPushButton>(&w, "btVypocet")->isVisible());
  EXPECT_EQ(Find<QLineEdit>(&w, "edVK")->text(), U("0.025"));
}

TEST_F(WindowTest, AcceptingAShorterLEmptiesM) {
  StartWindow();
  TWmenu& w = *window;
  TypeAndEnter(Find<QLineEdit>(&w, "edL"), U("1"));
  TypeAndEnter(Find<QLineEdit>(&w, "edS"), U("100"));
  TypeAndEnter(Find<QLineEdit>(&w, "edV"), U("0.5"));
  TypeAndEnter(Find<QLineEdit>(&w, "edM"), U("400"));
  ASSERT_TRUE(Find<QPushButton>(&w, "btVypocet")->isVisible());
  Find<QLineEdit>(&w, "edL")->setFocus();
  TypeAndEnter(Find<QLineEdit>(&w, "edL"), U("0.5"));
  // The 400 was accepted for a length of 1 m. Halving the length empties the edit instead of
  // leaving the old distance there with a refusal, so the operator has to enter a new one.
  EXPECT_EQ(Find<QLineEdit>(&w, "edM")->text(), QString());
  EXPECT_EQ(Find<QLabel>(&w, "lbMpost")->text(), QString());
  EXPECT_FALSE(Find<QPushButton>(&w, "btVypocet")->isVisible());
  // The derived rows stay, since L, S and V are still accepted; it is the missing M that hides the
  // button.
  EXPECT_TRUE(Find<QLineEdit>(&w, "edR")->isVisible());
}

TEST(QtTranslation, SpeaksTheProgramsLanguageOnlyWhileItLives) {
  const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
  EXPECT_EQ(cancel, U("Cancel"));
  {
    // The translation lasts as long as this object, so the braces matter: without them Czech would
    // still be installed when German is tested.
    const ScopedQtTranslation czech(QtLanguageCode(kCzech));
    ASSERT_TRUE(czech.installed());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), U("Zrušit"));
  }
  {
    const ScopedQtTranslation german(QtLanguageCode(kGerman));
    ASSERT_TRUE(german.installed());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), U("Abbrechen"));
  }
  // Debian's Slovak leaves the buttons in English; its file dialog speaks Slovak.
  for (const auto& [code, word] : {std::pair{"sk", "Hľadať v:"}, std::pair{"pl", "Szukaj w:"}}) {
    // The code must be a known one, since the result is dereferenced unchecked. The object ends
    // with each pass, so Slovak is gone before Polish is installed.
    const ScopedQtTranslation translation(QtLanguageCode(*LanguageOfCode(code)));
    ASSERT_TRUE(translation.installed()) << code;
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), U(word)) << code;
  }
  // Qt's own texts are English already, so there is nothing to install, and false is the right
  // answer here rather than a failure.
  EXPECT_FALSE(ScopedQtTranslation(QtLanguageCode(kEnglish)).installed());
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), U("Cancel"));
}

// An escaping exception is shown in a critical box; a value that is no standard
// exception shows an empty message. Then the program goes on.
TEST(ErrorBox, ShowsTheMessageAndReturns) {
  for (const bool standard : {true, false}) {
    QString shown = U("untouched");
    // The timer has to be set before Guarded, which does not return while the box is open. It
    // fires inside the box's own event loop, the one place where the test can still act.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // Without a box the text stays "untouched", and the comparison after Guarded fails.
      if (box == nullptr) return;
      shown = box->text();
      EXPECT_EQ(box->icon(), QMessageBox::Critical);
      // Closing the box ends its loop and lets Guarded return; otherwise the test would hang here.
      box->accept();
    });
    Guarded(nullptr, [standard] {
      if (standard) throw std::runtime_error("broken");
      // An int does not derive from std::exception, so there is no what() to show.
      throw 42;
    });
    // The starting text tells an empty message from a box that never came: in the second pass a
    // missing box would leave "untouched", not an empty string.
    EXPECT_EQ(shown, standard ? U("broken") : QString());
  }
}

}  // namespace
}  // namespace brimtal::testing
