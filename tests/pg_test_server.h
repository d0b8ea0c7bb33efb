#pragma once
// The scratch PostgreSQL server that scripts/pg-test-server started for these tests (its
// state folder is in BRIMTAL_TEST_PG): connection strings for the shop's roles over TCP and
// the Unix socket, a fresh database per test with the shop's grants, and the faults.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <string>

#include "history/migrations.h"
#include "history_server/pg_connection.h"

namespace brimtal::testing {

class PgTestServer {
 public:
  static const std::string& State() {
    static const std::string state = [] {
      const char* env = std::getenv("BRIMTAL_TEST_PG");
      return std::string(env != nullptr ? env : "");
    }();
    return state;
  }

  static std::string Read(const std::string& name) {
    std::ifstream in(State() + "/" + name);
    std::string line;
    std::getline(in, line);
    return line;
  }

  // A login over 127.0.0.1 whose password comes from the scratch password file, on a line
  // encrypted and checked against the test CA (sslmode left to Brimtal: verify-full).
  static std::string Tcp(const std::string& role, const std::string& database) {
    return "host=127.0.0.1 port=" + Read("port") + " user=" + role + " dbname=" + database +
           " passfile=" + State() + "/pgpass" + RootCert();
  }
  // " sslrootcert=..." with the test CA, for a connection string a test writes itself.
  static std::string RootCert() { return " sslrootcert=" + Read("rootcert"); }
  static std::string Socket(const std::string& role, const std::string& database) {
    return "host=" + Read("socket") + " port=" + Read("port") + " user=" + role +
           " dbname=" + database + " passfile=" + State() + "/pgpass";
  }

  // Runs pg-test-server with a command: stop, start, kill, pause, resume.
  static void Control(const std::string& command) {
    const std::string line =
        std::string(BRIMTAL_PG_TEST_SERVER) + " " + command + " '" + State() + "'";
    ASSERT_EQ(std::system(line.c_str()), 0) << line;
  }

  // As the superuser through the socket: for setting up, never for what is tested.
  static void Admin(const std::string& sql, const std::string& database = "postgres") {
    PgConnection admin(AdminConninfo(database), {}, nullptr);
    for (const std::string& statement : MigrationStatements(sql, kPostgresEngine)) {
      const HistoryResult done = admin.Exec(statement);
      ASSERT_TRUE(done.ok()) << statement << ": " << done.detail;
    }
  }
  static std::string AdminConninfo(const std::string& database) {
    return "host=" + Read("socket") + " port=" + Read("port") +
           " user=brimtal_admin dbname=" + database;
  }

  // A new database owned by brimtal_owner, with the grants the README gives.
  static std::string NewDatabase() {
    std::ifstream in(std::string(BRIMTAL_SOURCE_DIR) + "/history_server/sql/database.sql");
    return NewDatabase(std::string(std::istreambuf_iterator<char>(in), {}));
  }
  // The same with other grants: those of an older Brimtal's database.sql, say.
  static std::string NewDatabase(const std::string& grants) {
    static std::atomic<int> count{0};
    const std::string name = "rolls_" + std::to_string(::getpid()) + "_" + std::to_string(++count);
    Admin("CREATE DATABASE " + name + " OWNER brimtal_owner");
    Admin(grants, name);
    return name;
  }

  // One number from the superuser's view of a database.
  static long long Count(const std::string& database, const std::string& sql) {
    PgConnection admin(AdminConninfo(database), {}, nullptr);
    PgRows rows;
    const HistoryResult done = admin.Exec(sql, {}, &rows);
    EXPECT_TRUE(done.ok()) << sql << ": " << done.detail;
    return done.ok() && rows.count() == 1 ? std::stoll(rows.Text(0, 0)) : -1;
  }
};

// Before each test: the server there and running, whatever the last test did to it.
class PgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(PgTestServer::State().empty())
        << "BRIMTAL_TEST_PG names no server: run this test through ctest";
    PgTestServer::Control("start");
  }
  // A test may end with the server paused or stopped: it is left running for whatever runs
  // next, which may not start it itself (the benchmark's smoke test does not).
  void TearDown() override { PgTestServer::Control("start"); }
};

}  // namespace brimtal::testing
