// The Windows build against the shop's server: the real window, on Qt's offscreen
// platform under Wine, records a grind on a PostgreSQL server on this machine's 127.0.0.1
// and reads it back in the history window. scripts/test-windows starts the server, makes
// the database and names it in BRIMTAL_TEST_SERVER_OWNER and BRIMTAL_TEST_SERVER_GRINDER
// (connection strings with a passfile and the scratch server's test CA, and no sslmode:
// verify-full); it then counts the grind on the server itself.

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <cstdlib>

#include "app/history_window.h"
#include "history_server/postgres_history.h"
#include "history_server/server_link.h"
#include "window_fixture.h"

namespace brimtal::testing {
namespace {

using namespace std::chrono_literals;

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

class WineServerTest : public MeasurementTest {
 protected:
  void SetUp() override {
    owner_ = Env("BRIMTAL_TEST_SERVER_OWNER");
    grinder_ = Env("BRIMTAL_TEST_SERVER_GRINDER");
    if (owner_.empty() || grinder_.empty()) {
      GTEST_SKIP() << "no test server named: scripts/test-windows starts one";
    }
    // The owner makes the schema, as the shop's set-up does once.
    const HistoryResult opened = PostgresHistory(owner_).Open();
    ASSERT_TRUE(opened.ok()) << opened.detail;
    historyServer = [](const std::string& conninfo, PostToSession post) {
      return std::make_unique<ServerLink>(conninfo, std::move(post), PgTimeouts{5s, 10s});
    };
    WriteFile(dir / "brimtal.ini", "[Brimtal]\n[History]\nserver=" + grinder_ + "\n");
  }

  std::string owner_, grinder_;
};

TEST_F(WineServerTest, RecordsAGrindOnTheServerAndReadsItBackInTheHistoryWindow) {
  StartWindow();
  StartMeasuring(U("0.005"), U("WINE-4711"), U("812"), U("811,5"));
  Gauge(U("0.001"));
  Gauge(U("-0.001"));
  Find<QPushButton>(window, "btVypocet")->setFocus();
  QTest::keyClick(Find<QPushButton>(window, "btVypocet"), Qt::Key_Space);
  ASSERT_TRUE(QTest::qWaitFor([&] { return session->Server().waiting() == 0u; }, 20000))
      << "the grind never left this PC";
  EXPECT_TRUE(session->Server().lastProblem().ok()) << session->Server().lastProblem().detail;

  QTest::keyClick(Find<QLineEdit>(window, "edL"), Qt::Key_H, Qt::ControlModifier);
  auto* history = window->findChild<HistoryWindow*>();
  ASSERT_NE(history, nullptr);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return RowCount(Find<QTableView>(history, "tbLastGrinds")) == 1; }, 20000));
  EXPECT_EQ(Find<QLabel>(history, "lbScope")->text(), U("The shop's history on the server"));
  EXPECT_EQ(CellText(Find<QTableView>(history, "tbLastGrinds"), 0, 0), U("WINE-4711"));
}

// libpq's TLS on Windows (OpenSSL cross-built with it): the line is encrypted and checked
// against the shop's CA; a CA that vouches for another server is refused.
TEST_F(WineServerTest, TheLineIsEncryptedAndCheckedAgainstTheShopsCertificate) {
  PostgresHistory grinder(grinder_, {5s, 10s});
  const HistoryResult opened = grinder.Open();
  ASSERT_TRUE(opened.ok()) << opened.detail;
  EXPECT_EQ(grinder.Facts().line, ServerLine::kEncrypted);
  const std::string stranger = Env("BRIMTAL_TEST_SERVER_STRANGER");
  ASSERT_FALSE(stranger.empty());
  const HistoryResult refused = PostgresHistory(stranger, {5s, 10s}).Open();
  EXPECT_EQ(refused.problem, HistoryProblem::kUntrusted) << refused.detail;
}

}  // namespace
}  // namespace brimtal::testing
