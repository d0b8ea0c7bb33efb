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

int RightEdge(const QWidget* w) {
  return w->x() + w->width();
}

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

  const auto rows = w.rows();
  for (int i = 0; i < 7; ++i) {
    const auto& row = rows[static_cast<std::size_t>(i)];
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
  StartWindow();
  EXPECT_EQ(window->lbLpre->text(), U("Cylinder length  L ="));
  EXPECT_EQ(window->btVypocet->text(), U("Calculation"));
  EXPECT_EQ(window->edCSV->text(), U("/srv/protocols/pž.txt"));
}

TEST_F(WindowTest, EmptyStoredPathShowsTheDefaultBesideTheExecutable) {
  WriteSettingsFile(SettingsBytes(2, ""));
  StartWindow();
  EXPECT_EQ(window->edCSV->text().toStdString(), dir / "Brimtal.TXT");
  EXPECT_EQ(window->lbMpre->text(), U("Messpunktenabstand ="));
}

struct LanguageCase {
  QPushButton* TWmenu::*button;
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
  const LanguageCase cases[] = {
      {&TWmenu::btEN, "Cylinder length  L =", "Max. Wheel Diameter =", "Data file:", "Directory",
       "Calculation", "Open", "Print"},
      {&TWmenu::btD, "Walzelänge  L =", "Max. Scheibendurchmesser =", "Datendatei:", "Folder",
       "Berechnung", "Öffnen", "Drucken"},
      {&TWmenu::btCZ, "Délka válce  L =", "Max. průměr orovnání kotouče =", "Soubor výpočtu:",
       "Složka", "Výpočet", "Otevřít", "Tisk"},
  };
  for (const LanguageCase& c : cases) {
    QTest::mouseClick(window.get()->*c.button, Qt::LeftButton);
    EXPECT_EQ(window->lbLpre->text(), U(c.labelL));
    EXPECT_EQ(window->lbRKpre->text(), U(c.labelRK));
    EXPECT_EQ(window->lbCSV->text(), U(c.dataFile));
    EXPECT_EQ(window->btCSV->text(), U(c.folder));
    EXPECT_EQ(window->btVypocet->text(), U(c.calculate));
    EXPECT_EQ(window->btOpen->text(), U(c.open));
    EXPECT_EQ(window->btPdf->text(), U("PDF"));
    EXPECT_EQ(window->btPrint->text(), U(c.print));
    for (const auto& row : window->rows()) {
      EXPECT_EQ(RightEdge(row.pre), 290) << row.pre->text().toStdString();
      EXPECT_EQ(row.pre->width(), row.pre->sizeHint().width());
    }
    const char* units[] = {"m", "mm", "mm", "km", "mm", "km", "mm"};
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(window->rows()[i].unit->text(), U(units[i]));
    EXPECT_EQ(window->windowTitle(), U(" Brimtal  verze 1.04"));
    EXPECT_EQ(window->btD->text(), U("DE"));
  }
}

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

TEST_F(WindowTest, ClickingTheShownLanguageChangesNothing) {
  WriteSettingsFile(SettingsBytes(1, "p.txt"));
  StartWindow();
  TypeAndEnter(window->edL, U("7"));
  ASSERT_EQ(window->lbLpost->text(), U("Max. value  <  6.000 m"));
  QTest::mouseClick(window->btEN, Qt::LeftButton);
  EXPECT_EQ(window->lbLpost->text(), U("Max. value  <  6.000 m"));
}

struct KeyStep {
  const char* from;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  const char* to;
};

// Enter, Tab and Shift+Tab walk the same order and skip the derived rows, shown or not.
TEST_F(WindowTest, KeysFollowTheTabOrder) {
  StartWindow();
  const KeyStep steps[] = {
      {"edL", Qt::Key_Return, Qt::NoModifier, "edS"},
      {"edS", Qt::Key_Return, Qt::NoModifier, "edV"},
      {"edV", Qt::Key_Return, Qt::NoModifier, "edM"},
      {"edM", Qt::Key_Return, Qt::NoModifier, "edCSV"},
      {"edCSV", Qt::Key_Return, Qt::NoModifier, "btCSV"},
      {"btCSV", Qt::Key_Tab, Qt::NoModifier, "btOpen"},
      // PDF and Print wait for accepted inputs: no stop there until then.
      {"btOpen", Qt::Key_Tab, Qt::NoModifier, "btHistory"},
      {"btHistory", Qt::Key_Tab, Qt::NoModifier, "btSettings"},
      {"btSettings", Qt::Key_Tab, Qt::NoModifier, "btCZ"},
      {"btCZ", Qt::Key_Tab, Qt::NoModifier, "btEN"},
      {"btEN", Qt::Key_Tab, Qt::NoModifier, "btD"},
      {"btD", Qt::Key_Tab, Qt::NoModifier, "edL"},
      {"edL", Qt::Key_Backtab, Qt::ShiftModifier, "btD"},
      {"btD", Qt::Key_Tab, Qt::NoModifier, "edL"},
      {"edL", Qt::Key_Tab, Qt::NoModifier, "edS"},
      {"edS", Qt::Key_Escape, Qt::NoModifier, "edV"},
  };
  for (const KeyStep& step : steps) {
    ASSERT_EQ(Focused()->objectName().toStdString(), step.from);
    QTest::keyClick(Focused(), step.key, step.modifiers);
    EXPECT_EQ(Focused()->objectName().toStdString(), step.to) << "from " << step.from;
  }
  // With the derived rows shown, Enter in edV still goes to edM.
  window->edL->setFocus();
  TypeAndEnter(window->edL, U("2"));
  TypeAndEnter(window->edS, U("100"));
  TypeAndEnter(window->edV, U("0.5"));
  ASSERT_TRUE(window->edR->isVisible());
  EXPECT_EQ(Focused(), window->edM);
  // ...and with the button shown, Tab from btCSV reaches it.
  TypeAndEnter(window->edM, U("300"));
  QTest::keyClick(window->edCSV, Qt::Key_Return);
  QTest::keyClick(window->btCSV, Qt::Key_Tab);
  EXPECT_EQ(Focused(), window->btVypocet);
  // Then the tolerance, where Enter leads to the first reading, and the table, which Tab
  // leaves for Open and the language buttons.
  // Calculate, the tolerance, the roll, the diameters before and after, the first reading.
  QTest::keyClick(window->btVypocet, Qt::Key_Tab);
  EXPECT_EQ(Focused(), window->pnMeasuring->edTolerance);
  QTest::keyClick(window->pnMeasuring->edTolerance, Qt::Key_Return);
  EXPECT_EQ(Focused(), window->pnMeasuring->edRoll);
  QTest::keyClick(window->pnMeasuring->edRoll, Qt::Key_Return);
  EXPECT_EQ(Focused(), window->pnMeasuring->edDiameterBefore);
  QTest::keyClick(window->pnMeasuring->edDiameterBefore, Qt::Key_Tab);
  EXPECT_EQ(Focused(), window->pnMeasuring->edDiameterAfter);
  QTest::keyClick(window->pnMeasuring->edDiameterAfter, Qt::Key_Return);
  ASSERT_EQ(Focused(), window->pnMeasuring->tbReadings);
  EXPECT_EQ(window->pnMeasuring->tbReadings->currentRow(), 0);
  EXPECT_EQ(window->pnMeasuring->tbReadings->currentColumn(), kLeftReadingColumn);
  QTest::keyClick(window->pnMeasuring->tbReadings, Qt::Key_Tab);
  EXPECT_EQ(Focused(), window->btOpen);
  QTest::keyClick(window->btOpen, Qt::Key_Tab);
  EXPECT_EQ(Focused(), window->btPdf);
  QTest::keyClick(window->btPdf, Qt::Key_Tab);
  EXPECT_EQ(Focused(), window->btPrint);
  QTest::keyClick(window->btPrint, Qt::Key_Tab);
  EXPECT_EQ(Focused(), window->btHistory);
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

TEST_F(WindowTest, ExitThenEnterRunInsideTheKeyHandler) {
  StartWindow();
  trace.clear();
  Type(window->edL, U("2"));
  QTest::keyClick(window->edL, Qt::Key_Return);
  EXPECT_EQ(trace, (std::vector<std::string>{"edLExit edL", "edLEnter edS"}));
  EXPECT_EQ(window->savedText(), QString());
  trace.clear();
  QTest::keyClick(window->edS, Qt::Key_Tab);
  EXPECT_EQ(trace, (std::vector<std::string>{"edLExit edS", "edLEnter edV"}));
}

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
  EXPECT_EQ(session->Measuring().Sheet().values[0].number, "2.000");
}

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

TEST_F(WindowTest, ButtonsLeaveTheSavedTextAlone) {
  StartWindow();
  Type(window->edL, U("3"));
  QTest::mouseClick(window->btEN, Qt::LeftButton);
  EXPECT_EQ(Focused(), window->btEN);
  EXPECT_EQ(window->savedText(), QString());
  // Leaving edL for the button validated it.
  EXPECT_EQ(session->Measuring().Sheet().values[0].number, "3.000");
}

TEST_F(WindowTest, LeavingAndReturningToTheWindowRunsNoHandler) {
  StartWindow();
  Type(window->edL, U("7"));
  trace.clear();
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QFocusEvent popupOut(QEvent::FocusOut, Qt::PopupFocusReason);
  QApplication::sendEvent(window->edL, &popupOut);
  QFocusEvent popupIn(QEvent::FocusIn, Qt::PopupFocusReason);
  QApplication::sendEvent(window->edL, &popupIn);
  EXPECT_TRUE(trace.empty());
  EXPECT_EQ(window->lbLpost->text(), QString());
  EXPECT_EQ(Focused(), window->edL);
}

TEST_F(WindowTest, ShowingAgainDoesNotMoveTheFocus) {
  StartWindow();
  QTest::keyClick(window->edL, Qt::Key_Return);
  window->hide();
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  EXPECT_EQ(window->focusWidget(), window->edS);
}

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
  TypeAndEnter(w.edS, QString());
  EXPECT_FALSE(w.edR->isVisible());
  EXPECT_FALSE(w.btVypocet->isVisible());
  EXPECT_EQ(w.lbSpost->text(), QString());
  w.edS->setFocus();
  TypeAndEnter(w.edS, U("100"));
  EXPECT_TRUE(w.btVypocet->isVisible());
  EXPECT_EQ(w.edVK->text(), U("0.025"));
}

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
    QString shown = U("untouched");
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
}  // namespace brimtal::testing
