// The gauge on a serial port in the window, against gauges played on pseudo-terminals:
// readings pushed or asked for fill the table as typed ones do, every bad line is refused
// with its reason, unplugging loses nothing, a burst lands whole, and the settings
// dialog's Test reads one value.

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "app/gauge_bar.h"
#include "app/gauge_settings.h"
#include "app/settings_dialog.h"
#include "gauge_serial/serial_gauge_link.h"
#include "pty_gauge.h"
#include "window_fixture.h"

namespace brimtal::testing {
namespace {

class GaugeWindowTest : public MeasurementTest {
 protected:
  void SetUp() override {
    std::filesystem::copy(BRIMTAL_GAUGE_PROFILES, dir.path() / "gauges");
    // Looked for again quickly, so that plugging in again shows at once.
    makeGaugeLink = [] {
      auto link = std::make_unique<SerialGaugeLink>();
      link->SetRetryInterval(50);
      return link;
    };
  }
  void ChooseGauge(const std::string& port, const std::string& profile) {
    WriteFile(dir / "brimtal.ini",
              "[Brimtal]\ntolerance=\n[Gauge]\nport=" + port + "\nprofile=" + profile + "\n");
  }
  QString GaugeStatus() const { return Find<QLabel>(window, "lbGauge")->text(); }
  QString Post() const { return Find<QLabel>(window, "lbReadingsPost")->text(); }
  bool WaitForStatus(const QString& ending) {
    return QTest::qWaitFor([&] { return GaugeStatus().endsWith(ending); }, 5000);
  }
  std::optional<ReadingCell> Current() const {
    return Find<ReadingTable>(window, "tbReadings")->CurrentReadingCell();
  }
  bool WaitForReadings(std::size_t count) {
    return QTest::qWaitFor(
        [&] {
          std::size_t taken = 0;
          for (const PointReadings& r : session->Measuring().measurements().readings)
            taken += r.left.has_value() + r.right.has_value();
          return taken >= count;
        },
        10000);
  }

  PtyGauge gauge{dir / "gauge"};
};

TEST_F(GaugeWindowTest, PushedReadingsFillTheTableAsTypedOnesAndEndOnCalculate) {
  ChooseGauge(gauge.port(), "plain");
  StartMeasuring(U("0.005"));
  EXPECT_EQ(GaugeStatus(), U("Gauge gauge (plain): connected"));
  EXPECT_TRUE(Find<GaugeBar>(window, "pnGauge")->isVisible());
  EXPECT_FALSE(Find<QPushButton>(window, "btRead")->isVisible());  // nothing to ask
  gauge.Send(
      "+0.001\r\n-0.001\r\n+0.012\r\n0.008\r\n0.036\r\n0.030\r\n0.121\r\n0.080\r\n"
      "0.100\r\n+0.1\r\n");
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return Focused() == Find<QPushButton>(window, "btVypocet"); }, 10000));
  EXPECT_EQ(Cell(0, kLeftReadingColumn), U("0.001"));
  EXPECT_EQ(Cell(0, kRightReadingColumn), U("-0.001"));
  EXPECT_EQ(Cell(3, 4), U("+0.040"));
  EXPECT_EQ(Cell(4, kRightReadingColumn), U("0.100"));
  EXPECT_EQ(Post(), QString());
  // Past the last reading no cell takes another: it would overwrite the last one.
  EXPECT_EQ(Current(), std::nullopt);
  gauge.Send("0.555\r");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Post().isEmpty(); }, 5000));
  EXPECT_EQ(Post(), U("Gauge reading refused: no cell is chosen for it: 0.555"));
  EXPECT_EQ(session->Measuring().measurements().readings[4].right, 0.1);
  QTest::keyClick(Find<QPushButton>(window, "btVypocet"), Qt::Key_Space);
  EXPECT_EQ(Find<QLabel>(window, "lbHelp")->text(), U("Done!"));
  EXPECT_NE(ReadFile(dir / "p.txt").find("                           0.121   |        0.080\r\n"),
            std::string::npos);
}

// A gauge switched to inches says so after each figure: the readings go in as the lengths
// they are, here in millimetres, to the protocol.
TEST_F(GaugeWindowTest, AGaugeInInchesFillsAMillimetreTableWithItsLengths) {
  ChooseGauge(gauge.port(), "plain");
  StartMeasuring(U("0.005"));
  gauge.Send("+0.0004 in\r\n-0.0004\"\r\n");
  ASSERT_TRUE(WaitForReadings(2));
  EXPECT_EQ(Cell(0, kLeftReadingColumn), U("0.010"));
  EXPECT_EQ(Cell(0, kRightReadingColumn), U("-0.010"));
  EXPECT_EQ(session->Measuring().measurements().readings[0].left, 0.0004 * 25.4);
  EXPECT_EQ(Post(), QString());
  EXPECT_EQ(Current(), (ReadingCell{1, Side::kLeft}));
}

struct BadLine {
  const char* name;
  std::string bytes;
  const char* message;
};

void PrintTo(const BadLine& c, std::ostream* os) {
  *os << c.name;
}

class GaugeBadLineTest : public GaugeWindowTest, public ::testing::WithParamInterface<BadLine> {};

TEST_P(GaugeBadLineTest, IsRefusedWithItsReasonAndTheCellStaysAsItWas) {
  ChooseGauge(gauge.port(), "plain");
  StartMeasuring(U("0.005"));
  Gauge(U("0.002"));  // typed: now in the right cell of the first row
  Keys(U("0.00"));    // and typing there when the bad line comes
  gauge.Send(GetParam().bytes);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Post().isEmpty(); }, 5000));
  EXPECT_EQ(Post(), U(GetParam().message));
  // What the operator is typing stays, to be finished.
  EXPECT_EQ(Cell(0, kRightReadingColumn), U("0.00"));
  EXPECT_EQ(session->Measuring().measurements().readings[0].right, std::nullopt);
  EXPECT_EQ(Current(), (ReadingCell{0, Side::kRight}));
  // The next good line takes the cell, and the message goes.
  gauge.Send("\r+0.004\r");
  ASSERT_TRUE(WaitForReadings(2));
  EXPECT_EQ(Cell(0, kRightReadingColumn), U("0.004"));
  EXPECT_EQ(Post(), QString());
  EXPECT_EQ(Current(), (ReadingCell{1, Side::kLeft}));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, GaugeBadLineTest,
    ::testing::Values(BadLine{"noise", std::string("\x11\xfe\x00\x83\r", 5),
                              "Gauge reading refused: noise on the line: \\x11\\xFE\\x00\\x83"},
                      BadLine{"other_unit", "+4.9 um\r",
                              "Gauge reading refused: the unit is neither mm nor inch: +4.9 um"},
                      BadLine{"error_code", "E-01\r",
                              "Gauge reading refused: the gauge's error or over-range code: E-01"},
                      BadLine{"no_match", "READY\r",
                              "Gauge reading refused: the line does not match the profile: READY"},
                      BadLine{"half_a_line_then_a_pause", "+0.00",
                              "Gauge reading refused: the line was cut short by a pause: +0.00"}),
    [](const auto& info) { return std::string(info.param.name); });

// The operator finishes the typed reading after the refusal: it is theirs, whole.
TEST_F(GaugeWindowTest, ARefusedLineLeavesTheTypingToBeFinished) {
  ChooseGauge(gauge.port(), "plain");
  StartMeasuring(U("0.005"));
  Keys(U("0.05"));
  gauge.Send("E\r\n");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Post().isEmpty(); }, 5000));
  EXPECT_EQ(Cell(0, kLeftReadingColumn), U("0.05"));
  Gauge(U("1"));
  EXPECT_EQ(session->Measuring().measurements().readings[0].left, 0.051);
  EXPECT_EQ(Current(), (ReadingCell{0, Side::kRight}));
}

// Noise at the wrong baud rate, a line that never ends, a long word: the refusal shows
// what came, shortened, and the window keeps its width on the shop panel's screen, in
// every language.
TEST_F(GaugeWindowTest, ALongRefusedLineNeverWidensTheWindow) {
  ChooseGauge(gauge.port(), "plain");
  StartMeasuring(U("0.005"));
  const QRect screen = window->screen()->availableGeometry();
  ASSERT_EQ(screen.size(), QSize(1280, 720));
  const int width = window->frameGeometry().width();
  std::string noise;
  for (int i = 0; i < 16; ++i) noise += static_cast<char>(0x80 + i * 7);
  for (QPushButton* language :
       {Find<QPushButton>(window, "btEN"), Find<QPushButton>(window, "btCZ"),
        Find<QPushButton>(window, "btD")}) {
    QTest::mouseClick(language, Qt::LeftButton);
    Find<ReadingTable>(window, "tbReadings")->EnterFirstReading();
    for (const std::string& line :
         {noise + "\r", std::string(81, '7') + "\r", std::string(80, 'W') + "\r"}) {
      Find<QLabel>(window, "lbReadingsPost")->clear();
      gauge.Send(line);
      ASSERT_TRUE(QTest::qWaitFor([&] { return !Post().isEmpty(); }, 5000));
      QTest::qWait(50);
      EXPECT_LE(Post().size(), 120) << Post().toStdString();
      EXPECT_EQ(window->frameGeometry().width(), width) << Post().toStdString();
      EXPECT_TRUE(screen.contains(window->frameGeometry())) << Post().toStdString();
    }
  }
  EXPECT_FALSE(session->Measuring().measurements().AnyReading());
}

// A shop panel's 1280 x 720 and a port of a long name: of the gauge's line the state
// shows whole in each language, and the names give way.
TEST_F(GaugeWindowTest, OnA1280PxScreenTheGaugesStateShowsWhole) {
  const std::string port =
      dir / "a-gauge-port-whose-name-runs-on-as-long-as-a-shop-serial-adapter-name-can-run";
  std::filesystem::create_symlink(gauge.port(), port);
  ChooseGauge(port, "request-7e2");
  StartMeasuring(U("0.005"));
  ASSERT_TRUE(WaitForStatus(U("connected")));
  const struct {
    const char* button;
    QString state;
  } languages[] = {
      {"btEN", U(": connected")}, {"btCZ", U(": připojeno")}, {"btD", U(": verbunden")}};
  for (const auto& language : languages) {
    QTest::mouseClick(Find<QPushButton>(window, language.button), Qt::LeftButton);
    QTest::qWait(50);
    EXPECT_TRUE(window->screen()->availableGeometry().contains(window->frameGeometry()));
    auto* line = Find<QLabel>(window, "lbGauge");
    const QString shown =
        GaugeLineShown(line->text(), line->fontMetrics(), line->contentsRect().width());
    EXPECT_TRUE(shown.endsWith(language.state)) << shown.toStdString();
    EXPECT_LT(shown.size(), line->text().size()) << "the long port name fits after all";
    EXPECT_TRUE(line->toolTip().contains(QString::fromStdString(port)));
  }
  // Where not even the state has room, it is what is left, cut at its end.
  const QFontMetrics metrics = Find<QLabel>(window, "lbGauge")->fontMetrics();
  const QString narrow = GaugeLineShown(U("Gauge ttyUSB0 (plain): connected"), metrics,
                                        metrics.horizontalAdvance(U("conn…")));
  EXPECT_TRUE(narrow.startsWith(U("con"))) << narrow.toStdString();
}

TEST_F(GaugeWindowTest, F2AndReadAskAndOnlyTheAnswerFillsTheCell) {
  ChooseGauge(gauge.port(), "request-7e2");
  StartMeasuring(QString());
  ASSERT_TRUE(Find<QPushButton>(window, "btRead")->isVisible());
  EXPECT_EQ(Find<QPushButton>(window, "btRead")->text(), U("Read"));
  const auto ask = [&](const std::function<void()>& press, const std::string& answer) {
    press();
    std::string asked;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (asked += gauge.Received()).size() >= 2; }, 5000));
    EXPECT_EQ(asked, "?\r");
    EXPECT_TRUE(GaugeStatus().endsWith(U("waiting for the reading")));
    gauge.Send(answer);
  };
  // F2 from the table, as a foot switch types it.
  ask([&] { QTest::keyClick(Focused(), Qt::Key_F2); }, "+0.011\r");
  ASSERT_TRUE(WaitForReadings(1));
  EXPECT_TRUE(GaugeStatus().endsWith(U("connected")));
  ask([&] { QTest::mouseClick(Find<QPushButton>(window, "btRead"), Qt::LeftButton); }, "-0.013\r");
  ASSERT_TRUE(WaitForReadings(2));
  EXPECT_EQ(session->Measuring().measurements().readings[0].left, 0.011);
  EXPECT_EQ(session->Measuring().measurements().readings[0].right, -0.013);
  EXPECT_EQ(Current(), (ReadingCell{1, Side::kLeft}));
  // The table keeps the focus: the next reading can be typed as well.
  EXPECT_EQ(Focused(), Find<ReadingTable>(window, "tbReadings"));
}

TEST_F(GaugeWindowTest, UnpluggedTheReadingsStayAndPluggedInAgainItGoesOn) {
  ChooseGauge(gauge.port(), "plain");
  StartMeasuring(U("0.005"));
  gauge.Send("0.001\r0.002\r");
  ASSERT_TRUE(WaitForReadings(2));
  gauge.Unplug();
  ASSERT_TRUE(WaitForStatus(U("gone: unplugged, waiting for it to return")));
  EXPECT_EQ(session->Measuring().measurements().readings[0].left, 0.001);
  EXPECT_EQ(session->Measuring().measurements().readings[0].right, 0.002);
  EXPECT_EQ(Cell(0, kRightReadingColumn), U("0.002"));
  gauge.PlugIn();
  ASSERT_TRUE(WaitForStatus(U(": connected")));
  gauge.Send("0.003\r");
  ASSERT_TRUE(WaitForReadings(3));
  EXPECT_EQ(Cell(1, kLeftReadingColumn), U("0.003"));
}

TEST_F(GaugeWindowTest, APortThatDoesNotExistIsSaidSo) {
  ChooseGauge(dir / "ttyUSB7", "plain");
  StartMeasuring(QString());
  // By its name; the full path is the tooltip.
  EXPECT_EQ(GaugeStatus(), U("Gauge ttyUSB7 (plain): no such port"));
  EXPECT_TRUE(
      Find<QLabel>(window, "lbGauge")->toolTip().contains(QString::fromStdString(dir / "ttyUSB7")));
}

// Before L, S, h and M are given: a wrong port shows at once, on one line, and the window
// stays on the screen.
TEST_F(GaugeWindowTest, TheGaugesStateShowsFromTheStart) {
  ChooseGauge(dir / "a-folder-of-the-shops-with-a-long-name/another-one/ttyUSB7", "plain");
  WriteSettingsFile(SettingsBytes(1, "p.txt"));
  StartWindow();
  ASSERT_NE(Find<GaugeBar>(window, "pnGauge"), nullptr);
  GaugeBar& bar = *Find<GaugeBar>(window, "pnGauge");
  ASSERT_TRUE(bar.isVisible());
  EXPECT_EQ(GaugeStatus(), U("Gauge ttyUSB7 (plain): no such port"));
  EXPECT_LT(Find<QLabel>(&bar, "lbGauge")->height(),
            2 * Find<QLabel>(&bar, "lbGauge")->fontMetrics().height());  // one line
  EXPECT_TRUE(window->screen()->availableGeometry().contains(window->frameGeometry()));
  EXPECT_TRUE(Find<QLineEdit>(window, "edL")->hasFocus());
}

TEST_F(GaugeWindowTest, AMissingProfileIsSaidOnceWithTheFoldersLookedIn) {
  ChooseGauge(gauge.port(), "vanished");
  StartMeasuring(QString());
  const std::vector<std::string> folders = session->Gauges().ProfileFolders();
  EXPECT_EQ(GaugeStatus(),
            QString::fromStdString("Gauge gauge (vanished): the profile is missing or faulty: "
                                   "vanished.gauge: no such file; looked for in: " +
                                   folders[0] + "; " + folders[1] + "; " + folders[2]));
  EXPECT_TRUE(window->screen()->availableGeometry().contains(window->frameGeometry()));
}

// Settings from before a profile was chosen: the plain one, and the panel says so.
TEST_F(GaugeWindowTest, WithoutAChosenProfileThePlainOneIsUsedAndNamed) {
  WriteFile(dir / "brimtal.ini", "[Brimtal]\ntolerance=\n[Gauge]\nport=" + gauge.port() + "\n");
  StartMeasuring(U("0.005"));
  EXPECT_EQ(GaugeStatus(), U("Gauge gauge (plain): connected"));
  gauge.Send("+0.007\r");
  ASSERT_TRUE(WaitForReadings(1));
  EXPECT_EQ(session->Measuring().measurements().readings[0].left, 0.007);
}

TEST_F(GaugeWindowTest, ABurstOf602ReadingsFillsA301RowTableInOrder) {
  ChooseGauge(gauge.port(), "channel-header");
  WriteSettingsFile(SettingsBytes(1, "big.txt"));
  StartWindow();
  for (auto [edit, text] : {std::pair{Find<QLineEdit>(window, "edL"), "6"},
                            {Find<QLineEdit>(window, "edS"), "100"},
                            {Find<QLineEdit>(window, "edV"), "1"},
                            {Find<QLineEdit>(window, "edM"), "10"}})
    TypeAndEnter(edit, U(text));
  ASSERT_EQ(RowCount(Find<ReadingTable>(window, "tbReadings")), 301);
  Find<ReadingTable>(window, "tbReadings")->EnterFirstReading();
  std::string burst;
  std::vector<double> sent;
  for (int i = 0; i < 602; ++i) {
    // In thousandths of a mm, so that no locale comes between the test and its bytes.
    const int value = (i % 7) * 11 - i;
    char line[32];
    std::snprintf(line, sizeof line, "%02dA%c%04d.%03d\r", i % 30 + 1, value < 0 ? '-' : '+',
                  std::abs(value) / 1000, std::abs(value) % 1000);
    burst += line;
    sent.push_back(value / 1000.0);
  }
  gauge.Send(burst);
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return Focused() == Find<QPushButton>(window, "btVypocet"); }, 20000))
      << Post().toStdString() << " " << (Focused() ? Focused()->objectName().toStdString() : "-");
  std::vector<double> taken;
  for (const PointReadings& r : session->Measuring().measurements().readings) {
    taken.push_back(r.left.value_or(999));
    taken.push_back(r.right.value_or(999));
  }
  EXPECT_EQ(taken, sent);
  EXPECT_EQ(Post(), QString());
}

TEST_F(GaugeWindowTest, TheSettingsDialogChoosesTheGaugeAndTestReadsOneValue) {
  StartMeasuring(QString());
  EXPECT_FALSE(Find<GaugeBar>(window, "pnGauge")->isVisible());  // no gauge chosen yet
  bool tested = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = dynamic_cast<SettingsDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    GaugeSettings& settings = *dialog->gaugeSettings;
    settings.cbPort->setEditText(QString::fromStdString(gauge.port()));
    settings.cbProfile->setCurrentIndex(settings.cbProfile->findData(U("request-7e2")));
    QTest::mouseClick(settings.btTest, Qt::LeftButton);
    std::string asked;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (asked += gauge.Received()).size() >= 2; }, 5000));
    gauge.Send("+0000.125\r");
    EXPECT_TRUE(QTest::qWaitFor([&] { return settings.lbTest->text() == U("0.125 mm"); }, 5000))
        << settings.lbTest->text().toStdString();
    tested = true;
    dialog->accept();
  });
  QTest::mouseClick(Find<QPushButton>(window, "btSettings"), Qt::LeftButton);
  ASSERT_TRUE(tested);
  // The value Test read went into no cell.
  EXPECT_FALSE(session->Measuring().measurements().AnyReading());
  EXPECT_NE(ReadFile(dir / "brimtal.ini")
                .find("[Gauge]\nport=" + gauge.port() + "\nprofile=request-7e2\n"),
            std::string::npos);
  ASSERT_TRUE(WaitForStatus(U(": connected")));
  EXPECT_TRUE(Find<GaugeBar>(window, "pnGauge")->isVisible());
  // From now on the gauge fills the table: the first cell, as Enter from the fields leads.
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  Find<ReadingTable>(window, "tbReadings")->EnterFirstReading();
  QTest::keyClick(Find<ReadingTable>(window, "tbReadings"), Qt::Key_F2);
  std::string asked;
  ASSERT_TRUE(QTest::qWaitFor([&] { return (asked += gauge.Received()).size() >= 2; }, 5000));
  gauge.Send("+0.007\r");
  ASSERT_TRUE(WaitForReadings(1));
  EXPECT_EQ(session->Measuring().measurements().readings[0].left, 0.007);
}

// Tab follows the dialog as it is drawn: the names and numbers, the gauge box, the server,
// the Q-DAS folder, the buttons; and without a chosen profile, the plain one is offered.
TEST_F(GaugeWindowTest, TheSettingsDialogsTabOrderIsTheDrawnOrder) {
  StartMeasuring(QString());
  std::vector<std::string> order;
  QString profile;
  QTimer::singleShot(0, [&] {
    auto* dialog = dynamic_cast<SettingsDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    profile = dialog->gaugeSettings->cbProfile->currentData().toString();
    // What Tab really does, key by key, from the first field round to it again.
    QApplication::setActiveWindow(dialog);
    dialog->edOperator->setFocus();
    for (int i = 0; i < 20; ++i) {
      QWidget* stop = QApplication::focusWidget();
      if (stop == nullptr) break;
      // An editable combo box's field stands for the box.
      if (stop->parentWidget() != nullptr && qobject_cast<QComboBox*>(stop->parentWidget()))
        stop = stop->parentWidget();
      order.push_back(
          qobject_cast<QPushButton*>(stop) != nullptr && stop->objectName().isEmpty()
              ? static_cast<QPushButton*>(stop)->text().remove(QLatin1Char('&')).toStdString()
              : stop->objectName().toStdString());
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    dialog->reject();
  });
  QTest::mouseClick(Find<QPushButton>(window, "btSettings"), Qt::LeftButton);
  EXPECT_EQ(order, (std::vector<std::string>{"edOperator",
                                             "edOperatorNumber",
                                             "edGrinder",
                                             "edGrinderNumber",
                                             "cbUnits",
                                             "cbPort",
                                             "cbProfile",
                                             "btTest",
                                             "edServer",
                                             "btTestConnection",
                                             "edQDasFolder",
                                             "edQDasPart",
                                             "cbQDasEncoding",
                                             "edCorrectionFolder",
                                             "cbCorrectionFormat",
                                             "edCorrectionGain",
                                             "edCorrectionClamp",
                                             "OK",
                                             "Cancel",
                                             "edOperator"}));
  EXPECT_EQ(profile, U("plain"));
}

// The numbers and the Q-DAS folder quality software needs are kept; a number out of range
// keeps the dialog open, says why and keeps nothing.
TEST_F(GaugeWindowTest, TheSettingsKeepTheQualityNumbersAndRefuseOnesOutOfRange) {
  StartMeasuring(QString());
  QString problem;
  const QString spc = QString::fromStdString(dir / "spc");
  QDir().mkpath(spc);
  for (const char* grinder : {"007", "7"}) {
    QTimer::singleShot(0, [&, grinder] {
      auto* dialog = dynamic_cast<SettingsDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      dialog->edGrinderNumber->setText(QString::fromLatin1(grinder));
      dialog->edOperatorNumber->setText(U("4711"));
      dialog->edQDasFolder->setText(spc);
      dialog->edQDasPart->setText(U("AW-1200"));
      dialog->cbQDasEncoding->setCurrentIndex(2);
      dialog->accept();
      problem = dialog->lbQualityProblem->text();
      if (dialog->isVisible()) dialog->reject();
    });
    QTest::mouseClick(Find<QPushButton>(window, "btSettings"), Qt::LeftButton);
    if (std::string(grinder) == "7") break;
    EXPECT_EQ(problem, U("Grinder number: 1 to 9999999999"));
    EXPECT_EQ(session->Shop().Quality(), (QualityChoice{"", "", "", "windows-1250", "ROLL"}));
  }
  EXPECT_EQ(session->Shop().Quality(),
            (QualityChoice{"7", "4711", spc.toStdString(), "utf-8", "AW-1200"}));
  // The part number the quality software files the grinds under.
  EXPECT_EQ(session->Shop().QDasOptions(kEnglish).partNumber, "AW-1200");
}

// As typed: a digit too many is refused with the field named and focused, never cut into
// another number; a Q-DAS folder that is none is said at OK and kept at the next; Cancel
// speaks the window's language.
TEST_F(GaugeWindowTest, TheSettingsRefuseATypedNumberTooLongAndSayTheFolderIsMissing) {
  StartMeasuring(QString());
  QTest::mouseClick(Find<QPushButton>(window, "btCZ"), Qt::LeftButton);
  const QString missing = QString::fromStdString(dir / "spc-not-made");
  QString cancel, tooLong, tooLongFocus, folderSaid, folderFocus;
  bool openAfterFolder = false, closedAtLast = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = dynamic_cast<SettingsDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    cancel = buttons->button(QDialogButtonBox::Cancel)->text();
    QApplication::setActiveWindow(dialog);
    dialog->edOperatorNumber->setFocus();
    dialog->edOperatorNumber->selectAll();
    QTest::keyClicks(dialog->edOperatorNumber, QStringLiteral("10000000000"));
    dialog->edQDasFolder->setText(missing);
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    tooLong = dialog->lbQualityProblem->text();
    tooLongFocus = QApplication::focusWidget()->objectName();
    dialog->edOperatorNumber->setText(QStringLiteral("1000000000"));
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    folderSaid = dialog->lbQualityProblem->text();
    folderFocus = QApplication::focusWidget()->objectName();
    openAfterFolder = dialog->isVisible();
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    closedAtLast = !dialog->isVisible();
    if (dialog->isVisible()) dialog->reject();
  });
  QTest::mouseClick(Find<QPushButton>(window, "btSettings"), Qt::LeftButton);
  EXPECT_EQ(cancel, U("Zrušit"));
  EXPECT_EQ(tooLong, U("Číslo obsluhy: 1 až 9999999999"));
  EXPECT_EQ(tooLongFocus, U("edOperatorNumber"));
  EXPECT_TRUE(folderSaid.startsWith(U("Složka Q-DAS neexistuje"))) << folderSaid.toStdString();
  EXPECT_EQ(folderFocus, U("edQDasFolder"));
  EXPECT_TRUE(openAfterFolder);
  EXPECT_TRUE(closedAtLast);
  // Kept as asked, and never made: the folder is the shop's.
  EXPECT_EQ(session->Shop().Quality().operatorNumber, "1000000000");
  EXPECT_EQ(session->Shop().Quality().qdasFolder, missing.toStdString());
  EXPECT_FALSE(QFileInfo::exists(missing));
}

// The correction's gain and largest correction as typed, a decimal comma among them: one
// the table cannot take keeps the dialog open, names and focuses its field and keeps
// nothing; then the format chosen and the numbers are kept.
TEST_F(GaugeWindowTest, TheSettingsKeepTheCorrectionAndRefuseAGainOutOfRange) {
  std::filesystem::create_directories(dir.path() / "corrections");
  std::filesystem::copy_file(std::string(BRIMTAL_CORRECTION_FORMATS) + "/equidistant.format",
                             dir.path() / "corrections/equidistant.format");
  StartMeasuring(QString());
  QString refused, refusedFocus;
  bool closed = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = dynamic_cast<SettingsDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    QApplication::setActiveWindow(dialog);
    EXPECT_EQ(dialog->edCorrectionGain->text(), U("1"));
    EXPECT_EQ(dialog->edCorrectionClamp->text(), U("0.05"));
    dialog->edCorrectionGain->setText(U("2,5"));
    dialog->accept();
    refused = dialog->lbQualityProblem->text();
    refusedFocus = QApplication::focusWidget()->objectName();
    dialog->edCorrectionGain->setText(U("0,8"));
    dialog->edCorrectionClamp->setText(U("0.03"));
    dialog->cbCorrectionFormat->setCurrentIndex(
        dialog->cbCorrectionFormat->findData(U("equidistant")));
    dialog->accept();
    closed = !dialog->isVisible();
    if (dialog->isVisible()) dialog->reject();
  });
  QTest::mouseClick(Find<QPushButton>(window, "btSettings"), Qt::LeftButton);
  EXPECT_EQ(refused, U("Gain: above 0 to 2; largest correction: above 0 to 1 mm"));
  EXPECT_EQ(refusedFocus, U("edCorrectionGain"));
  EXPECT_TRUE(closed);
  const CorrectionChoice kept = session->Shop().Correction();
  EXPECT_EQ(kept.format, "equidistant");
  EXPECT_DOUBLE_EQ(kept.gain, 0.8);
  EXPECT_DOUBLE_EQ(kept.clamp, 0.03);
  EXPECT_EQ(kept.folder, "");
}

TEST_F(GaugeWindowTest, TheStatusFollowsTheLanguage) {
  ChooseGauge(gauge.port(), "request-7e2");
  StartMeasuring(QString());
  QTest::mouseClick(Find<QPushButton>(window, "btD"), Qt::LeftButton);
  EXPECT_EQ(GaugeStatus(), U("Messger\xc3\xa4t gauge (request-7e2): verbunden"));
  EXPECT_EQ(Find<QPushButton>(window, "btRead")->text(), U("Lesen"));
}

}  // namespace
}  // namespace brimtal::testing
