#pragma once
// A window under test: its own directory beside a fake executable, the offscreen
// platform, a fake save dialog, and a watchdog so that a stuck modal loop fails the test.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/file_dialog.h"
#include "app/measuring_panel.h"
#include "app/menu.h"
#include "session/session.h"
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

  void StartWindow() {
    auto dialog = std::make_unique<FakeFileDialog>();
    fileDialog = dialog.get();
    session = std::make_unique<Session>(dir / "brimtal");
    window = std::make_unique<TWmenu>(*session, WindowEnvironment{std::move(dialog)});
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
  std::vector<std::string> trace;
  std::vector<std::string> statuses;
};

}  // namespace brimtal::testing
