// What most starts never use stays out of the process until first used: printing, the
// history's SQLite, the shop's server and the serial port, and the libraries they pull in.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <fstream>
#include <set>
#include <string>

#include "gauge_serial/port_list.h"
#include "history_server/server_module.h"
#include "platform/loadable_module.h"
#include "window_fixture.h"

namespace brimtal::testing {
namespace {

// The files the process has mapped, each once.
std::set<std::string> MappedFiles() {
  std::set<std::string> files;
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    const auto path = line.find('/');
    if (path != std::string::npos) files.insert(line.substr(path));
  }
  return files;
}

std::set<std::string> MappedFontFiles() {
  std::set<std::string> fonts;
  for (const std::string& file : MappedFiles()) {
    for (const char* kind : {".ttf", ".otf", ".ttc", ".pfb"}) {
      if (file.ends_with(kind)) fonts.insert(file);
    }
  }
  return fonts;
}

bool Mapped(const std::string& library) {
  for (const std::string& file : MappedFiles()) {
    if (file.find("/" + library) != std::string::npos) return true;
  }
  return false;
}

enum class Use { kPrint, kHistory, kServer, kSerialPort };

struct FirstUse {
  const char* name;
  Use use;
  const char* module;   // ours
  const char* library;  // what it pulls in
};

void PrintTo(const FirstUse& use, std::ostream* os) {
  *os << use.name;
}

const FirstUse kFirstUses[] = {
    {"print", Use::kPrint, "libbrimtal-print.so", "libQt6PrintSupport.so"},
    {"history", Use::kHistory, "libbrimtal-sqlite.so", "libsqlite3.so"},
    {"server", Use::kServer, "libbrimtal-server.so", "libpq.so"},
    {"serial_port", Use::kSerialPort, "libbrimtal-serial.so", "libQt6SerialPort.so"},
};

class LeanStartTest : public CalculateTest, public ::testing::WithParamInterface<FirstUse> {
 protected:
  void UseFirstTime(Use use) {
    switch (use) {
      case Use::kPrint: {
        EnterExample(QString::fromStdString(dir / "protocol.txt"));
        Find<QPushButton>(window, "btVypocet")->click();
        QString shown;
        QTimer::singleShot(0, [&shown] {
          QWidget* modal = QApplication::activeModalWidget();
          if (modal == nullptr) return;
          shown = modal->objectName();
          static_cast<QDialog*>(modal)->reject();
        });
        Find<QPushButton>(window, "btPrint")->click();
        EXPECT_EQ(shown, U("printPreview"));
        break;
      }
      case Use::kHistory: {
        StartWindow();
        std::vector<GrindSummary> grinds;
        ASSERT_NE(session->History(), nullptr);
        EXPECT_TRUE(session->History()->LastGrinds(10, false, grinds).ok());
        break;
      }
      case Use::kServer:
        StartWindow();
        EXPECT_EQ(CheckConnectionStringOnDemand("host=db password=x").problem,
                  HistoryProblem::kBadServerSetting);
        break;
      case Use::kSerialPort:
        StartWindow();
        (void)AvailableSerialPorts();
        break;
    }
  }
};

TEST_F(WindowTest, AStartedWindowHasLoadedNoneOfThem) {
  StartWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  QApplication::processEvents();
  for (const FirstUse& use : kFirstUses) {
    EXPECT_FALSE(Mapped(use.module)) << use.module;
    EXPECT_FALSE(Mapped(use.library)) << use.library;
  }
}

// The rows' 16 and 13 px text is one regular face. A control that laid its text out in
// the platform's default family first would open that family's file, and its fallbacks.
TEST_F(WindowTest, AStartedWindowHasOpenedOnlyTheShopsFont) {
  StartWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  QApplication::processEvents();
  const std::set<std::string> files = MappedFontFiles();
  std::string list;
  for (const std::string& file : files) list += file + " ";
  EXPECT_EQ(files.size(), 1u) << list;
}

TEST_P(LeanStartTest, EachIsLoadedWhenFirstUsed) {
  ASSERT_FALSE(Mapped(GetParam().library));
  UseFirstTime(GetParam().use);
  EXPECT_TRUE(Mapped(GetParam().module));
  EXPECT_TRUE(Mapped(GetParam().library));
}

INSTANTIATE_TEST_SUITE_P(Uses, LeanStartTest, ::testing::ValuesIn(kFirstUses),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LoadModule, SaysWhyAModuleCannotBeLoaded) {
  const LoadedModule missing = LoadModule("libbrimtal-no-such-module.so", "entry");
  EXPECT_EQ(missing.table, nullptr);
  EXPECT_NE(missing.error.find("libbrimtal-no-such-module.so"), std::string::npos);
  // A library every process has, so that none of ours is loaded here.
  const LoadedModule noEntry = LoadModule("libc.so.6", "brimtal_no_such_entry");
  EXPECT_EQ(noEntry.table, nullptr);
  EXPECT_NE(noEntry.error.find("brimtal_no_such_entry"), std::string::npos);
}

}  // namespace
}  // namespace brimtal::testing
