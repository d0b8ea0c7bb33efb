// The shop's server as the operator and the inspector meet it, on a real PostgreSQL: the
// history window shows every grinder's grinds, the status line counts what waits while the
// server is away, the window goes on while the server is paused, and the settings dialog
// tests a connection and refuses a password.

#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include "app/history_window.h"
#include "app/settings_dialog.h"
#include "history_server/pg_connection.h"
#include "history_server/postgres_history.h"
#include "history_server/server_link.h"
#include "pg_test_server.h"
#include "sample_grinds.h"
#include "window_fixture.h"

namespace brimtal::testing {
namespace {

using namespace std::chrono_literals;

// Runs the event loop until the condition holds, for at most ten seconds.
bool Eventually(const std::function<bool()>& condition) {
  return QTest::qWaitFor(condition, 10000);
}

class ServerWindowTest : public MeasurementTest {
 protected:
  void SetUp() override {
    ASSERT_FALSE(PgTestServer::State().empty()) << "run this test through ctest";
    PgTestServer::Control("start");
    database_ = PgTestServer::NewDatabase();
    ASSERT_TRUE(PostgresHistory(PgTestServer::Tcp("brimtal_owner", database_)).Open().ok());
    // Shorter waits than the program's, so that an absent server costs seconds.
    historyServer = [](const std::string& conninfo, PostToSession post) {
      return std::make_unique<ServerLink>(conninfo, std::move(post), PgTimeouts{2s, 3s});
    };
    WriteFile(dir / "brimtal.ini", "[Brimtal]\n[History]\nserver=" +
                                       PgTestServer::Tcp("brimtal_grinder", database_) + "\n");
  }
  void Calculate() {
    StartMeasuring(U("0.005"), U("W-4711"), U("812"), U("811,5"));
    Gauge(U("0.001"));
    Gauge(U("-0.001"));
    Find<QPushButton>(window, "btVypocet")->setFocus();
    QTest::keyClick(Find<QPushButton>(window, "btVypocet"), Qt::Key_Space);
  }
  HistoryWindow* OpenHistory() {
    QTest::keyClick(Find<QLineEdit>(window, "edL"), Qt::Key_H, Qt::ControlModifier);
    return window->findChild<HistoryWindow*>();
  }
  long long OnServer() const {
    return PgTestServer::Count(database_, "SELECT COUNT(*) FROM grind");
  }

  std::string database_;
};

TEST_F(ServerWindowTest, TheHistoryWindowShowsEveryGrindersGrindsFromTheServer) {
  // Grinder 2 ground W-4711 last month.
  GrindRecord other = FullRecord("W-4711", 1700000000, Verdict::kWithin);
  other.grinder = "Grinder 2";
  ASSERT_TRUE(PostgresHistory(PgTestServer::Tcp("brimtal_grinder", database_)).Record(other).ok());
  StartWindow();
  Calculate();
  EXPECT_EQ(Find<QLabel>(window, "lbHelp")->text(), U("Done!"));
  ASSERT_TRUE(Eventually([&] { return OnServer() == 2LL; }));
  HistoryWindow* history = OpenHistory();
  ASSERT_NE(history, nullptr);
  ASSERT_TRUE(Eventually([&] { return RowCount(Find<QTableView>(history, "tbLastGrinds")) == 2; }));
  EXPECT_EQ(Find<QLabel>(history, "lbScope")->text(), U("The shop's history on the server"));
  QStringList grinders;
  for (int row = 0; row < 2; ++row)
    grinders << CellText(Find<QTableView>(history, "tbLastGrinds"), row, 2);
  EXPECT_TRUE(grinders.contains(U("Grinder 2"))) << grinders.join(U(",")).toStdString();
  EXPECT_EQ(grinders.size(), 2);
  // The grinder's account may not change a roll on the server: it says so.
  Find<QLineEdit>(history, "edSearch")->setText(U("W-4711"));
  ASSERT_TRUE(Eventually([&] { return Find<QListWidget>(history, "lsRolls")->count() == 1; }));
  Find<QListWidget>(history, "lsRolls")->setCurrentRow(0);
  ASSERT_TRUE(Eventually([&] { return RowCount(Find<QTableView>(history, "tbRollGrinds")) == 2; }));
  Find<QLineEdit>(history, "edScrap")->setText(U("780"));
  history->SetScrapDiameter();
  ASSERT_TRUE(Eventually([&] {
    return Find<QLabel>(history, "lbProblem")->text() == U("this account may not do that");
  }));
}

TEST_F(ServerWindowTest, WhileTheServerIsAwayTheStatusCountsWhatWaitsAndItGoesWhenBack) {
  PgTestServer::Control("stop");
  StartWindow();
  Calculate();
  // Kept on the PC at once; the count comes when the send has failed.
  ASSERT_TRUE(Eventually([&] {
    return Find<QLabel>(window, "lbHelp")->text() == U("Done! History: 1 waiting for the server");
  }));
  HistoryWindow* history = OpenHistory();
  ASSERT_NE(history, nullptr);
  ASSERT_TRUE(Eventually([&] {
    return Find<QLabel>(history, "lbScope")->text() ==
           U("This PC's history: the server cannot be reached");
  }));
  // The rolls and the last grinds are two reads; the scope shows with whichever comes first.
  ASSERT_TRUE(Eventually([&] { return RowCount(Find<QTableView>(history, "tbLastGrinds")) == 1; }));
  history->close();
  PgTestServer::Control("start");
  session->Server().SendWaiting();  // what the minute's timer does
  ASSERT_TRUE(Eventually([&] { return Find<QLabel>(window, "lbHelp")->text() == U("Done!"); }));
  EXPECT_EQ(OnServer(), 1);
}

TEST_F(ServerWindowTest, APausedServerNeverHoldsUpTheWindow) {
  StartWindow();
  PgTestServer::Control("pause");
  Calculate();
  // Calculate came back at once, and the window's loop runs while the send waits.
  EXPECT_EQ(Find<QLabel>(window, "lbHelp")->text(), U("Done!"));
  ASSERT_TRUE(Eventually([&] {
    return Find<QLabel>(window, "lbHelp")->text() == U("Done! History: 1 waiting for the server");
  }));
  // The operator goes on typing while the grind waits for the server.
  Find<QLineEdit>(window, "edL")->setFocus();
  Find<QLineEdit>(window, "edL")->selectAll();
  Type(Find<QLineEdit>(window, "edL"), U("3"));
  EXPECT_EQ(Find<QLineEdit>(window, "edL")->text(), U("3"));
  EXPECT_EQ(session->Server().waiting(), 1u);
  PgTestServer::Control("resume");
  session->Server().SendWaiting();
  ASSERT_TRUE(Eventually([&] { return session->Server().waiting() == 0u; }));
  EXPECT_EQ(OnServer(), 1);
}

TEST_F(ServerWindowTest, TheSettingsDialogTestsTheConnectionAndRefusesAPassword) {
  WriteSettingsFile(SettingsBytes(1, "p.txt"));  // English
  StartWindow();
  SettingsDialog dialog(*session, window.get());
  EXPECT_EQ(dialog.edServer->text().toStdString(), PgTestServer::Tcp("brimtal_grinder", database_));
  dialog.TestConnection();
  ASSERT_TRUE(Eventually([&] {
    return dialog.lbServerAnswer->text().startsWith(U("The server answers: 15."));
  })) << dialog.lbServerAnswer->text().toStdString();
  EXPECT_TRUE(dialog.lbServerAnswer->text().endsWith(
      U(", schema %1; the line is encrypted").arg(LatestSchemaVersion())))
      << dialog.lbServerAnswer->text().toStdString();
  // A weaker mode written out is IT's to choose, and said plainly.
  dialog.edServer->setText(
      QString::fromStdString(PgTestServer::Tcp("brimtal_grinder", database_) + " sslmode=disable"));
  dialog.TestConnection();
  ASSERT_TRUE(Eventually([&] {
    return dialog.lbServerAnswer->text().endsWith(
        U("; the line is NOT encrypted: the password goes in clear text"));
  })) << dialog.lbServerAnswer->text().toStdString();
  // A name the server's certificate does not hold: no line to trust, and why.
  dialog.edServer->setText(QString::fromStdString(
      "host=grinding-db hostaddr=127.0.0.1 port=" + PgTestServer::Read("port") +
      " user=brimtal_grinder dbname=" + database_ + PgTestServer::RootCert()));
  dialog.TestConnection();
  ASSERT_TRUE(Eventually([&] {
    return dialog.lbServerAnswer->text().startsWith(
        U("no verified, encrypted line to the server: "));
  })) << dialog.lbServerAnswer->text().toStdString();
  EXPECT_TRUE(dialog.lbServerAnswer->text().contains(U("grinding-db")))
      << dialog.lbServerAnswer->text().toStdString();
  dialog.edServer->setText(U("host=127.0.0.1 port=1 user=brimtal_grinder"));
  dialog.TestConnection();
  ASSERT_TRUE(Eventually([&] {
    return dialog.lbServerAnswer->text().startsWith(U("the server cannot be reached"));
  })) << dialog.lbServerAnswer->text().toStdString();
  // A password never goes into Brimtal's files, nor the client key's passphrase.
  for (const QString& secret :
       {U("host=db password=secret"), U("host=db sslpassword=secret"),
        U("postgresql://db/rolls?sslpassword=secret"), U("host=db password=secret password=")}) {
    dialog.edServer->setText(secret);
    dialog.accept();
    EXPECT_TRUE(dialog.lbServerAnswer->text().startsWith(U("an invalid server connection")))
        << secret.toStdString();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(ReadFile(dir / "brimtal.ini").find("secret"), std::string::npos)
        << secret.toStdString();
  }
  // Emptied: this PC's history only, kept so.
  dialog.edServer->setText(QString());
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_FALSE(session->Server().configured());
  EXPECT_EQ(ReadFile(dir / "brimtal.ini").find("server="), std::string::npos);
}

// A server whose grind table was changed by hand (a column dropped) refuses every grind:
// the status line and Test connection give the server's own reason, not only a count.
TEST_F(ServerWindowTest, AServerChangedByHandSaysWhyInTheStatusLineAndAtTestConnection) {
  PgConnection owner(PgTestServer::Tcp("brimtal_owner", database_), {}, nullptr);
  ASSERT_TRUE(owner.Exec("ALTER TABLE grind DROP COLUMN taper").ok());
  WriteSettingsFile(SettingsBytes(1, "p.txt"));  // English
  StartWindow();
  Calculate();
  const QString why =
      U("History: 1 waiting for the server; the server says: "
        "the grind table has no column taper");
  ASSERT_TRUE(Eventually([&] {
    return Find<QLabel>(window, "lbHelp")->text() == U("Done! ") + why;
  })) << Find<QLabel>(window, "lbHelp")->text().toStdString();
  EXPECT_EQ(OnServer(), 0);
  // Too long for one line beside Calculate: it wraps within the rows panel, all of it shown,
  // and is the tooltip too.
  auto* status = Find<QLabel>(window, "lbHelp");
  EXPECT_LE(status->geometry().right(), Find<QWidget>(window, "pnRows")->width());
  EXPECT_TRUE(status->wordWrap());
  EXPECT_GE(status->height(), status->heightForWidth(status->width()));
  EXPECT_EQ(status->toolTip(), status->text());
  SettingsDialog dialog(*session, window.get());
  dialog.TestConnection();
  ASSERT_TRUE(Eventually([&] {
    return dialog.lbServerAnswer->text().endsWith(U("; the line is encrypted. ") + why);
  })) << dialog.lbServerAnswer->text().toStdString();
  EXPECT_TRUE(dialog.lbServerAnswer->text().startsWith(U("The server answers: 15.")))
      << dialog.lbServerAnswer->text().toStdString();
}

// A server whose certificate names another host (or a machine answering in its place) is
// no server away that will be back: the start says so for IT, and the grinds wait on the
// PC with the reason.
TEST_F(ServerWindowTest, AServerWhoseCertificateIsForAnotherNameIsSaidAtStartAndAtEachGrind) {
  WriteFile(dir / "brimtal.ini",
            "[Brimtal]\n[History]\nserver=host=grinding-db hostaddr=127.0.0.1 port=" +
                PgTestServer::Read("port") + " user=brimtal_grinder dbname=" + database_ +
                " passfile=" + PgTestServer::State() + "/pgpass" + PgTestServer::RootCert() + "\n");
  WriteSettingsFile(SettingsBytes(1, "p.txt"));  // English
  StartWindow();
  ASSERT_TRUE(Eventually([&] {
    return Find<QLabel>(window, "lbHelp")->text() ==
           U("History server: no verified, encrypted line to the server");
  })) << Find<QLabel>(window, "lbHelp")->text().toStdString();
  Calculate();
  ASSERT_TRUE(Eventually([&] {
    return Find<QLabel>(window, "lbHelp")
        ->text()
        .startsWith(U("Done! History: 1 waiting for the server; no verified, encrypted line to the "
                      "server: "));
  })) << Find<QLabel>(window, "lbHelp")->text().toStdString();
  EXPECT_TRUE(Find<QLabel>(window, "lbHelp")->text().contains(U("\"grinding-db\"")))
      << Find<QLabel>(window, "lbHelp")->text().toStdString();
  EXPECT_EQ(OnServer(), 0);
}

// The Capability page reads every grinder's grinds from the server, and says so; the
// grinders to choose from are the server's.
TEST_F(ServerWindowTest, TheCapabilityPageStudiesEveryGrinderOnTheServer) {
  PostgresHistory grinder2(PgTestServer::Tcp("brimtal_grinder", database_));
  const std::int64_t now = QDateTime::currentSecsSinceEpoch();
  for (int i = 0; i < 25; ++i) {
    GrindRecord r = FullRecord("S-" + std::to_string(i), now - i * 3600, Verdict::kWithin);
    r.grinder = "Grinder 2";
    r.achievedCrown = r.h + (i % 2 ? 0.001 : -0.001);
    ASSERT_TRUE(grinder2.Record(r).ok());
  }
  WriteSettingsFile(SettingsBytes(1, "old.txt"));  // English
  StartWindow();
  HistoryWindow* history = OpenHistory();
  ASSERT_NE(history, nullptr);
  auto* tabs = history->findChild<QTabWidget*>(QStringLiteral("tbHistoryPages"));
  ASSERT_NE(tabs, nullptr);
  tabs->setCurrentIndex(1);
  auto* page = history->findChild<QWidget*>(QStringLiteral("pgCapability"));
  auto* scope = page->findChild<QLabel*>(QStringLiteral("lbCapabilityScope"));
  auto* summary = page->findChild<QLabel*>(QStringLiteral("lbCapabilitySummary"));
  auto* grinders = page->findChild<QComboBox*>(QStringLiteral("cbCapabilityGrinder"));
  ASSERT_TRUE(Eventually([&] { return grinders->findText(U("Grinder 2")) > 0; }));
  ASSERT_TRUE(Eventually([&] { return summary->text().startsWith(U("n = 25")); }))
      << summary->text().toStdString();
  EXPECT_EQ(scope->text(), U("The shop's history on the server"));
  // Two values only, as the test grinds are: the percentile method's Pp.
  auto* figures = page->findChild<QLabel*>(QStringLiteral("lbCapabilityFigures"));
  ASSERT_NE(figures, nullptr);
  EXPECT_TRUE(figures->text().contains(U("Pp 10.00"))) << figures->text().toStdString();
}

}  // namespace
}  // namespace brimtal::testing
