#pragma once
// A window under test: its own directory beside a fake executable, the offscreen
// platform, a fake save dialog, and a watchdog so that a stuck modal loop fails the test.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/file_dialog.h"
#include "app/measuring_panel.h"
#include "app/menu.h"
#include "app/reading_table.h"
#include "app/shop_environment.h"
#include "find_control.h"
#include "gauge/gauge_link.h"
#include "platform/file_replacement.h"
#include "session/session.h"
#include "settings_bytes.h"
#include "temp_dir.h"

namespace brimtal::testing {

class FakeFileDialog final : public FileDialog {
 public:
  std::optional<QString> answer;  // what the operator "chooses"; nothing: cancel
  std::vector<FileDialogRequest> requests;
  std::optional<QString> Run(QWidget*, const FileDialogRequest& request) override {
    requests.push_back(request);
    return answer;
  }
};

class WindowTest : public ::testing::Test {
 protected:
  // Writes a settings file beside the fake executable before the window starts.
  void WriteSettingsFile(const std::string& bytes) { WriteFile(dir / "brimtal.CFG", bytes); }

  // How the window reaches a shop server; none unless a test gives one.
  HistoryServerOpener historyServer;

  void StartWindow() {
    auto dialog = std::make_unique<FakeFileDialog>();
    fileDialog = dialog.get();
    // The history is a real SQLite file in the test's folder, opened through the library
    // the program loads for it.
    session = std::make_unique<Session>(dir / "brimtal", ShopHistory());
    WindowEnvironment environment;
    environment.fileDialog = std::move(dialog);
    environment.historyServer = historyServer;
    environment.makeGaugeLink = makeGaugeLink;
    window = std::make_unique<TWmenu>(*session, std::move(environment));
    window->traceHandler = [this](const char* handler, QWidget* control) {
      trace.push_back(std::string(handler) + " " + control->objectName().toStdString());
    };
    window->traceStatus = [this](const QString& status) {
      statuses.push_back(status.toStdString());
    };
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }

  void TearDown() override {
    if (window) window->close();
    window.reset();
    session.reset();
  }

  // Types a text into an edit that has the focus, replacing what it held.
  void Type(QLineEdit* edit, const QString& text) {
    ASSERT_TRUE(edit->hasFocus()) << edit->objectName().toStdString();
    edit->selectAll();
    if (text.isEmpty()) {
      QTest::keyClick(edit, Qt::Key_Delete);
    } else {
      QTest::keyClicks(edit, text);
    }
  }
  void TypeAndEnter(QLineEdit* edit, const QString& text) {
    Type(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
  }
  QWidget* Focused() const { return QApplication::focusWidget(); }

  TempDir dir;
  std::unique_ptr<Session> session;
  std::unique_ptr<TWmenu> window;
  FakeFileDialog* fileDialog = nullptr;
  std::function<std::unique_ptr<GaugeLink>()> makeGaugeLink;  // null: a serial port
  std::vector<std::string> trace;
  std::vector<std::string> statuses;
};

inline QString U(const char* utf8) {
  return QString::fromUtf8(utf8);
}

class CalculateTest : public WindowTest {
 protected:
  void EnterExample(const QString& path) {
    WriteSettingsFile(SettingsBytes(1, "old.txt"));
    StartWindow();
    TypeAndEnter(Find<QLineEdit>(window, "edL"), U("2"));
    TypeAndEnter(Find<QLineEdit>(window, "edS"), U("100"));
    TypeAndEnter(Find<QLineEdit>(window, "edV"), U("0.1"));
    TypeAndEnter(Find<QLineEdit>(window, "edM"), U("300"));
    Type(Find<QLineEdit>(window, "edCSV"), path);
    QTest::keyClick(Find<QLineEdit>(window, "edCSV"), Qt::Key_Return);
    QTest::keyClick(Find<QPushButton>(window, "btCSV"), Qt::Key_Tab);
    ASSERT_EQ(Focused(), Find<QPushButton>(window, "btVypocet"));
    statuses.clear();
  }
};

struct WriteFault {
  const char* name;
  // Prepares the fault in the test's directory and returns the protocol path to use.
  std::function<std::string(const testing::TempDir&)> prepare;
  ReplaceFileFaults seam;
};

inline void PrintTo(const WriteFault& fault, std::ostream* os) {
  *os << fault.name;
}

inline const std::string kOldProtocol = "the protocol of the last roll\r\n";

inline std::string OldProtocolAt(const std::string& path) {
  testing::WriteFile(path, kOldProtocol);
  return path;
}

class MeasurementTest : public CalculateTest {
 protected:
  // Example inputs (points 0, 300, 600, 900, 1000), then into the first reading.
  // The tolerance, the roll ID and the diameters are typed as a scanner or a person would:
  // each, then Enter.
  void StartMeasuring(const QString& tolerance, const QString& roll = {},
                      const QString& before = {}, const QString& after = {}) {
    EnterExample(QString::fromStdString(dir / "p.txt"));
    QTest::keyClick(Find<QPushButton>(window, "btVypocet"), Qt::Key_Tab);
    MeasuringPanel& panel = *Find<MeasuringPanel>(window, "pnMeasuring");
    for (auto [edit, text] : {std::pair{Find<QLineEdit>(&panel, "edTolerance"), tolerance},
                              {Find<QLineEdit>(&panel, "edRoll"), roll},
                              {Find<QLineEdit>(&panel, "edDiameterBefore"), before},
                              {Find<QLineEdit>(&panel, "edDiameterAfter"), after}}) {
      Type(edit, text);
      QTest::keyClick(edit, Qt::Key_Return);
    }
    ASSERT_EQ(Focused(), Find<ReadingTable>(window, "tbReadings"));
  }
  // What a gauge does: the reading's keys, each to whatever has the focus, then Enter.
  static void Keys(const QString& text) {
    for (QChar c : text) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
  }
  static void Gauge(const QString& reading) {
    Keys(reading);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  }
  QString Cell(int row, int column) const {
    return CellText(Find<ReadingTable>(window, "tbReadings"), row, column);
  }
};

}  // namespace brimtal::testing
