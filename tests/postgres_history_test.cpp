// The shop's history on a real PostgreSQL server: every field back as it went in, a grind
// sent twice stored once, the schema made by the owner and refused to a grinder, the
// grants that keep a grinder from rewriting the past, and ten grinders at once.

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <thread>

#include "capability_store_check.h"
#include "export_store_check.h"
#include "fake_pg_server.h"
#include "history/grind_columns.h"
#include "history/migrations.h"
#include "history_server/grind_json.h"
#include "history_server/pg_binary_copy.h"
#include "history_server/postgres_history.h"
#include "pg_test_server.h"
#include "rolls_store_check.h"
#include "sample_grinds.h"
#include "temp_dir.h"

namespace brimtal {
namespace {

using testing::BareRecord;
using testing::FullRecord;
using testing::PgTestServer;

// Runs the history store, and the raw connection beneath it, against a real server, with a new
// database for each test of the fixture. A test that needs tables first has the owner open the
// database, which brings the schema to the latest version, and then connects as grinder or
// inspector to write and read. Rows are counted apart from the store under test, so its answers
// are checked against what the tables hold. Tests of COPY use the raw connection and need no
// tables. The connection string test at the end needs no server.
class PostgresHistoryTest : public testing::PgTest {
 protected:
  // The row counts in the tests are absolute, such as exactly 1 grind, and hold only because no
  // rows carry over from another test's database.
  void SetUp() override {
    PgTest::SetUp();
    database_ = PgTestServer::NewDatabase();
  }
  std::string As(const std::string& role) const { return PgTestServer::Tcp(role, database_); }
  long long Count(const std::string& sql) const { return PgTestServer::Count(database_, sql); }
  // Opening as the owner is what creates the tables. The store is local, so it is gone before a
  // test connects in its other roles.
  void MakeSchema() {
    PostgresHistory owner(As("brimtal_owner"));
    const HistoryResult opened = owner.Open();
    ASSERT_TRUE(opened.ok()) << opened.detail;
  }

  std::string database_;
};

// Texts and numbers that a JSON writer gets wrong: quotes, backslashes and control
// characters, doubles that need all 17 digits or lie at the ends of the format, and every
// byte in the protocol.
GrindRecord EdgeRecord() {
  GrindRecord r = FullRecord("E-1", 1, Verdict::kIncomplete);
  r.grinder = "WS \"2\" \\ C:\\temp\t\x01\x1f\n";
  r.operatorName = "Jiří \xF0\x9F\x94\xA7 '; DROP TABLE grind; --";
  r.L = 0.1 + 0.2;
  r.S = 5e-324;
  r.M = 1.7976931348623157e308;
  r.D = -0.0;
  r.tolerance = 1e-300;
  r.largestResidual = -std::numeric_limits<double>::infinity();
  r.readings = {{1.0 / 3.0, Side::kLeft, -2.0 / 3.0}, {0.0, Side::kRight, 123456.78901234567}};
  r.protocolBytes.clear();
  for (int b = 0; b < 256; ++b) r.protocolBytes += static_cast<char>(b);
  return r;
}

TEST_F(PostgresHistoryTest, TheOwnerMakesTheSchemaAndAGrinderRecordsEveryFieldExactly) {
  MakeSchema();
  PostgresHistory grinder(As("brimtal_grinder"));
  const GrindRecord full = FullRecord("W-4711", 1800000000, Verdict::kOut);
  for (const GrindRecord& record : {full, BareRecord(), EdgeRecord()}) {
    ASSERT_TRUE(grinder.Record(record).ok());
    GrindRecord loaded;
    const HistoryResult read = grinder.LoadGrind(record.uuid, loaded);
    ASSERT_TRUE(read.ok()) << read.detail;
    EXPECT_EQ(loaded, record);
    EXPECT_EQ(std::signbit(loaded.D), std::signbit(record.D));
  }
  EXPECT_EQ(grinder.schemaVersion(), LatestSchemaVersion());
  // The inspector reads what the grinder wrote, through the Unix socket too.
  PostgresHistory inspector(PgTestServer::Socket("brimtal_inspector", database_));
  std::vector<GrindSummary> last;
  ASSERT_TRUE(inspector.LastGrinds(10, false, last).ok());
  ASSERT_EQ(last.size(), 3u);
  EXPECT_EQ(last[0], SummaryOf(full));
}

TEST_F(PostgresHistoryTest, AGrindSentAgainIsStoredOnce) {
  MakeSchema();
  PostgresHistory grinder(As("brimtal_grinder"));
  const GrindRecord grind = FullRecord("W-1", 100, Verdict::kWithin);
  ASSERT_TRUE(grinder.Record(grind).ok());
  // The repeat must answer ok, not report a duplicate, so that a sender that missed the first
  // answer can simply send again.
  ASSERT_TRUE(grinder.Record(grind).ok());
  EXPECT_EQ(Count("SELECT COUNT(*) FROM grind"), 1);
  // Readings are counted as well: a repeat that skipped only the grind row would leave twice as
  // many here.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM reading"), static_cast<long long>(grind.readings.size()));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM roll"), 1);
}

TEST_F(PostgresHistoryTest, TheListsMatchAPcsHistory) {
  MakeSchema();
  PostgresHistory grinder(As("brimtal_grinder"));
  const GrindRecord a = FullRecord("W-1", 100, Verdict::kWithin);
  const GrindRecord b = FullRecord("W-1", 200, Verdict::kOut);
  const GrindRecord c = FullRecord("W-%_2", 150, Verdict::kWithin);
  for (const auto* r : {&a, &b, &c}) ASSERT_TRUE(grinder.Record(*r).ok());
  std::vector<GrindSummary> grinds;
  ASSERT_TRUE(grinder.RollGrinds("W-1", 10, grinds).ok());
  ASSERT_EQ(grinds.size(), 2u);
  // Newest first: the grind at time 200 comes before the one at 100, though it was recorded after
  // it.
  EXPECT_EQ(grinds[0], SummaryOf(b));
  EXPECT_EQ(grinds[1], SummaryOf(a));
  // With true, only grinds with the verdict kOut are listed, which is b alone. The vector still
  // held two entries from the call before, so a size of 1 also shows that the call replaces its
  // contents.
  ASSERT_TRUE(grinder.LastGrinds(10, true, grinds).ok());
  ASSERT_EQ(grinds.size(), 1u);
  EXPECT_EQ(grinds[0].uuid, b.uuid);
  // The prefix is literal: % and _ are no wildcards, and the order is byte order.
  std::vector<RollInfo> rolls;
  ASSERT_TRUE(grinder.FindRolls("W-%", 10, rolls).ok());
  // Were % a wildcard, "W-%" would match "W-1" too and two rolls would come back.
  ASSERT_EQ(rolls.size(), 1u);
  EXPECT_EQ(rolls[0].rollId, "W-%_2");
  ASSERT_TRUE(grinder.FindRolls("W-", 10, rolls).ok());
  ASSERT_EQ(rolls.size(), 2u);
  // In bytes '%' (0x25) comes before '1' (0x31), so this roll precedes "W-1". A language's
  // collation could order punctuation differently.
  EXPECT_EQ(rolls[0].rollId, "W-%_2");
  EXPECT_EQ(rolls[1].grinds, 2u);
}

TEST_F(PostgresHistoryTest, CapabilityTakesThePeriodGrinderAndShapeInTimeOrder) {
  MakeSchema();
  PostgresHistory grinder(As("brimtal_grinder"));
  testing::CheckCapabilityQueries(grinder);
}

TEST_F(PostgresHistoryTest, AnExportReadsItsGrindsInTheOrderAsked) {
  MakeSchema();
  PostgresHistory grinder(As("brimtal_grinder"));
  PostgresHistory owner(As("brimtal_owner"));
  testing::CheckExportReads(grinder, owner);
}

TEST_F(PostgresHistoryTest, TheShopsRollsComeWithWhatTheirForecastsNeed) {
  MakeSchema();
  PostgresHistory grinder(As("brimtal_grinder"));
  PostgresHistory owner(As("brimtal_owner"));
  testing::CheckAllRolls(grinder, owner);
}

// Another program made the scrap diameter a decimal: its bytes are no double, and the
// list is refused with the roll named rather than shown with a guess.
TEST_F(PostgresHistoryTest, ARollsColumnOfAnotherTypeRefusesTheListAndNamesTheRoll) {
  MakeSchema();
  PostgresHistory owner(As("brimtal_owner"));
  ASSERT_TRUE(owner.SetScrapDiameter("W-7", 690.0).ok());
  PgConnection raw(As("brimtal_owner"), {}, nullptr);
  ASSERT_TRUE(raw.Exec("ALTER TABLE roll ALTER COLUMN scrap_diameter TYPE numeric").ok());
  std::vector<RollDiameters> rolls;
  const HistoryResult refused = owner.AllRolls(1'800'000'000, rolls);
  EXPECT_FALSE(refused.ok());
  EXPECT_NE(refused.detail.find("roll W-7 has no number"), std::string::npos) << refused.detail;
  EXPECT_TRUE(rolls.empty());
  std::vector<std::string> grinders;
  EXPECT_TRUE(owner.Grinders(grinders).ok());  // the connection goes on
}

// Numbers copied out in binary are the very doubles the server holds: checked against
// their text, which PostgreSQL writes to read back exactly, at the edges of the format.
TEST_F(PostgresHistoryTest, ABinaryCopiedDoubleIsTheServersOwnValue) {
  PgConnection raw(As("brimtal_grinder"), {}, nullptr);
  // The float8 cast on the first value makes the whole column float8. Among the values are the
  // smallest positive double (4.9e-324), the largest finite one, and one that needs 17 significant
  // digits to read back.
  const std::string values =
      "SELECT v FROM (VALUES (0.1::float8), (-0.0), (-123.456e-300), (4.9e-324), "
      "(1.7976931348623157e308), ('-Infinity'), (0.010000000000000002), (NULL), "
      "(1::float4)) AS t(v)";
  PgRows text;
  ASSERT_TRUE(raw.Exec(values, {}, &text).ok());
  std::vector<std::optional<double>> copied;
  PgBinaryCopyReader reader;
  const HistoryResult result =
      raw.CopyOut("COPY (" + values + ") TO STDOUT (FORMAT binary)",
                  [&](std::string_view message, std::string& refusal) {
                    // CopyOut hands over raw messages and the reader turns them into rows.
                    // Returning false from the inner function stops the reader, and through it the
                    // copy. NULL is tested before decoding, as it has no bytes to decode.
                    const bool read = reader.Read(message, [&](const std::vector<PgField>& fields) {
                      double value = 0.0;
                      if (fields.size() != 1) return false;
                      if (fields[0].null())
                        copied.emplace_back();
                      else if (Float8Of(fields[0].bytes(), value))
                        copied.emplace_back(value);
                      else
                        return false;
                      return true;
                    });
                    // The reader's own reason is passed on, so that result.detail can name it if
                    // the copy is stopped.
                    refusal = reader.problem();
                    return read;
                  });
  ASSERT_TRUE(result.ok()) << result.detail;
  // A binary COPY ends with a trailer of its own, so the reader is asked separately whether it got
  // that far.
  EXPECT_TRUE(reader.finished());
  ASSERT_EQ(copied.size(), 9U);
  // Rows 0 to 6 have a number and a text to compare. Row 7 is the NULL and row 8 the float4, both
  // checked after the loop.
  for (int i = 0; i < 7; ++i) {
    ASSERT_TRUE(copied[i]) << i;
    // The sign has its own check because -0.0 == 0.0 is true, so the comparison of values would
    // miss a lost sign.
    EXPECT_EQ(std::signbit(*copied[i]), text.Text(i, 0).front() == '-') << text.Text(i, 0);
    EXPECT_EQ(*copied[i], std::strtod(text.Text(i, 0).c_str(), nullptr)) << text.Text(i, 0);
  }
  EXPECT_FALSE(copied[7]);  // NULL stays NULL, not 0
  // The last one: a float4 in a float8 column is widened by the server, read exactly.
  EXPECT_EQ(copied[8], 1.0);
}

// A COPY out is read message by message to its end; one that fails, that the reader
// refuses, or that is no COPY says so and leaves the connection serving the next statement.
TEST_F(PostgresHistoryTest, ACopyOutReadsEveryRowOrSaysWhyAndTheConnectionGoesOn) {
  PgConnection raw(As("brimtal_grinder"), {}, nullptr);
  // Used after each failed copy: rows or an error left unread on the connection would upset the
  // next statement, even one as small as this.
  const auto stillAnswers = [&] {
    PgRows one;
    return raw.Exec("SELECT 1", {}, &one).ok() && one.count() == 1;
  };
  std::string copied;
  const auto keep = [&](std::string_view bytes, std::string&) {
    copied += bytes;
    return true;
  };
  ASSERT_TRUE(raw.CopyOut("COPY (SELECT i FROM generate_series(1, 3000) i) TO STDOUT", keep).ok());
  // The text format ends each row with one newline, so 3000 rows give 3000 of them.
  EXPECT_EQ(std::count(copied.begin(), copied.end(), '\n'), 3000);
  EXPECT_EQ(copied.substr(copied.size() - 5), "3000\n");

  int messages = 0;
  const HistoryResult refused =
      raw.CopyOut("COPY (SELECT i FROM generate_series(1, 3000) i) TO STDOUT",
                  [&](std::string_view, std::string& reason) {
                    ++messages;
                    reason = "not wanted";
                    return false;
                  });
  EXPECT_EQ(refused.problem, HistoryProblem::kOther);
  EXPECT_EQ(refused.detail, "not wanted");
  // The refusal ends the calls at once: the rest of the 3000 rows is not offered to the function
  // again.
  EXPECT_EQ(messages, 1);
  EXPECT_TRUE(stillAnswers());

  // Fails after the first rows have come.
  const HistoryResult failed =
      raw.CopyOut("COPY (SELECT 1 / (i - 2000) FROM generate_series(1, 3000) i) TO STDOUT", keep);
  // Row 2000 computes 1 / (2000 - 2000), so the error comes after 1999 good rows, when the copy is
  // well under way.
  EXPECT_FALSE(failed.ok());
  EXPECT_NE(failed.detail.find("division by zero"), std::string::npos) << failed.detail;
  // 22012 is the SQLSTATE for division by zero. Unlike the message text, it does not change with
  // the server's language.
  EXPECT_EQ(raw.lastSqlState(), "22012");
  EXPECT_TRUE(stillAnswers());
  // This one fails while the server parses it, before a copy has begun.
  EXPECT_FALSE(raw.CopyOut("COPY (SELEKT 1) TO STDOUT", keep).ok());
  EXPECT_TRUE(stillAnswers());
  // The statement itself is valid but returns ordinary rows, which CopyOut must report as a
  // problem and still clear away.
  EXPECT_EQ(raw.CopyOut("SELECT 1", keep).problem, HistoryProblem::kOther);
  EXPECT_TRUE(stillAnswers());
}

// A server that stops answering in the middle of a COPY costs the statement's time allowed.
TEST_F(PostgresHistoryTest, ACopyFromAPausedServerEndsAtItsDeadline) {
  PgConnection raw(As("brimtal_grinder"),
                   {std::chrono::milliseconds(5000), std::chrono::milliseconds(1500)}, nullptr);
  // Connecting first keeps the time for the login out of the measurement below.
  ASSERT_TRUE(raw.Connect().ok());
  bool paused = false;
  const auto started = std::chrono::steady_clock::now();
  // A million rows of 1000 bytes are about 1 GB, far more than the buffers between server and
  // client hold, so the copy cannot already be complete when the server is paused.
  const HistoryResult result =
      raw.CopyOut("COPY (SELECT repeat('x', 1000) FROM generate_series(1, 1000000)) TO STDOUT",
                  [&](std::string_view, std::string&) {
                    // Pausing from inside the first call makes sure that the copy has started. The
                    // flag keeps later messages, already on their way, from pausing again.
                    if (!paused) PgTestServer::Control("pause");
                    paused = true;
                    return true;
                  });
  const auto took = std::chrono::steady_clock::now() - started;
  // Resumed before the results are checked, so that a failed check cannot leave the server paused.
  PgTestServer::Control("resume");
  EXPECT_EQ(result.problem, HistoryProblem::kUnreachable) << result.detail;
  // The two limits given to the connection, 5 and 1.5 seconds, stay below this bound even when
  // added together.
  EXPECT_LT(took, std::chrono::seconds(10));
  // A connection stopped halfway through a COPY cannot take another statement, so it is dropped.
  EXPECT_FALSE(raw.connected());
}

// A grinder may add and read, never change or remove: the past cannot be rewritten.
TEST_F(PostgresHistoryTest, TheGrantsKeepTheRolesToTheirWork) {
  MakeSchema();
  PostgresHistory grinder(As("brimtal_grinder"));
  const GrindRecord grind = FullRecord("W-1", 100, Verdict::kWithin);
  ASSERT_TRUE(grinder.Record(grind).ok());
  EXPECT_EQ(grinder.SetScrapDiameter("W-1", 500.0).problem, HistoryProblem::kNotAllowed);
  // The raw connection goes round the store's code, so these refusals come from the server's
  // grants themselves.
  PgConnection raw(As("brimtal_grinder"), {}, nullptr);
  for (const char* sql :
       {"UPDATE grind SET crown_rise_h = 1", "DELETE FROM reading", "DELETE FROM grind",
        "UPDATE reading SET value = 0", "DROP TABLE reading", "CREATE TABLE mine (a INTEGER)"}) {
    EXPECT_EQ(raw.Exec(sql).problem, HistoryProblem::kNotAllowed) << sql;
  }
  PostgresHistory inspector(As("brimtal_inspector"));
  // The inspector is refused even a new grind, yet reads the grinder's one back in full below.
  EXPECT_EQ(inspector.Record(FullRecord("W-2", 1, Verdict::kOut)).problem,
            HistoryProblem::kNotAllowed);
  GrindRecord loaded;
  ASSERT_TRUE(inspector.LoadGrind(grind.uuid, loaded).ok());
  EXPECT_EQ(loaded, grind);
  PostgresHistory owner(As("brimtal_owner"));
  // The same call with the same values succeeds for the owner, so the grinder was refused for its
  // role alone.
  EXPECT_TRUE(owner.SetScrapDiameter("W-1", 500.0).ok());
  EXPECT_EQ(Count("SELECT COUNT(*) FROM grind"), 1);
}

// What each login may write, tried for real: a grinder adds a whole grind through the
// owner's record_grind and nothing else, an inspector nothing at all; the owner, for
// contrast, everything. Each statement runs in a transaction rolled back, so the cases
// stand apart.
TEST_F(PostgresHistoryTest, EachLoginWritesOnlyWhatItsWorkNeeds) {
  MakeSchema();
  GrindRecord there = FullRecord("W-1", 100, Verdict::kWithin);
  there.readings.resize(10);
  ASSERT_TRUE(PostgresHistory(As("brimtal_grinder")).Record(there).ok());
  const GrindRecord fresh = FullRecord("W-2", 200, Verdict::kOut);
  const std::vector<PgParam> freshGrind{{GrindJson(GrindRowOf(fresh))},
                                        {ReadingsJson(fresh.readings)}};
  enum Who { kGrinder = 1, kInspector = 2, kOwner = 4 };
  struct Case {
    const char* what;
    std::string sql;
    std::vector<PgParam> params;
    int allowed;  // the logins that may
  } cases[] = {
      {"an eleventh reading for another PC's grind",
       "INSERT INTO reading SELECT uuid, 99, 0, 0, 9.9 FROM grind LIMIT 1",
       {},
       kOwner},
      {"a schema version that stops every PC",
       "INSERT INTO schema_version VALUES (99, 0)",
       {},
       kOwner},
      {"a roll without a grind", "INSERT INTO roll (roll_id) VALUES ('FAKE')", {}, kOwner},
      {"a grind marked unsent",
       "INSERT INTO unsent_grind SELECT uuid FROM grind LIMIT 1",
       {},
       kOwner},
      {"a grind by INSERT, without the function",
       "INSERT INTO grind SELECT (json_populate_record(g, '{\"uuid\": \"direct\"}')).* "
       "FROM grind g LIMIT 1",
       {},
       kOwner},
      {"a temporary table", "CREATE TEMP TABLE scratch (a INTEGER)", {}, kOwner},
      {"a scrap diameter", "UPDATE roll SET scrap_diameter = 500", {}, kOwner},
      {"a whole grind through record_grind", "SELECT public.record_grind($1::json, $2::json)",
       freshGrind, kGrinder | kOwner},
  };
  for (const auto& [role, who] :
       {std::pair{"brimtal_grinder", kGrinder}, std::pair{"brimtal_inspector", kInspector},
        std::pair{"brimtal_owner", kOwner}}) {
    PgConnection raw(As(role), {}, nullptr);
    for (const Case& c : cases) {
      ASSERT_TRUE(raw.Exec("BEGIN").ok());
      const HistoryResult result = raw.Exec(c.sql, c.params);
      const std::string state = raw.lastSqlState();
      ASSERT_TRUE(raw.Exec("ROLLBACK").ok());
      if ((c.allowed & who) != 0) {
        EXPECT_TRUE(result.ok()) << role << ", " << c.what << ": " << result.detail;
      } else {
        EXPECT_EQ(result.problem, HistoryProblem::kNotAllowed)
            << role << ", " << c.what << ": " << result.detail;
        EXPECT_EQ(state, "42501") << role << ", " << c.what;
      }
    }
  }
  EXPECT_EQ(Count("SELECT COUNT(*) FROM grind"), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM reading"), 10);

  // The grind there already, sent again with an eleventh reading and another roll: nothing
  // is added, not the reading, not the roll, and the call still succeeds.
  GrindRecord again = there;
  again.rollId = "OTHER";
  again.readings.push_back({400.0, Side::kRight, 0.05});
  PgConnection grinder(As("brimtal_grinder"), {}, nullptr);
  PgRows stored;
  ASSERT_TRUE(grinder
                  .Exec("SELECT public.record_grind($1::json, $2::json)",
                        {{GrindJson(GrindRowOf(again))}, {ReadingsJson(again.readings)}}, &stored)
                  .ok());
  EXPECT_EQ(stored.Text(0, 0), "f");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM reading"), 10);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM roll"), 1);
  GrindRecord loaded;
  ASSERT_TRUE(PostgresHistory(As("brimtal_inspector")).LoadGrind(there.uuid, loaded).ok());
  EXPECT_EQ(loaded, there);
}

// A server that an older Brimtal set up, with the grants its database.sql gave then, is
// brought to the new grants by the owner's next start: the grinder keeps SELECT, loses
// INSERT on every table (and on tables made later), gets record_grind, and no login but
// the owner makes temporary tables.
TEST_F(PostgresHistoryTest, AServerMadeAtVersionThreeEndsWithTheNewGrants) {
  const std::string database = PgTestServer::NewDatabase(
      "REVOKE ALL ON SCHEMA public FROM PUBLIC;\n"
      "GRANT USAGE ON SCHEMA public TO brimtal_grinder, brimtal_inspector;\n"
      "ALTER DEFAULT PRIVILEGES FOR ROLE brimtal_owner IN SCHEMA public\n"
      "  GRANT SELECT, INSERT ON TABLES TO brimtal_grinder;\n"
      "ALTER DEFAULT PRIVILEGES FOR ROLE brimtal_owner IN SCHEMA public\n"
      "  GRANT SELECT ON TABLES TO brimtal_inspector;\n");
  const auto as = [&](const std::string& role) { return PgTestServer::Tcp(role, database); };
  const auto count = [&](const std::string& sql) { return PgTestServer::Count(database, sql); };
  {
    // What the owner's Brimtal made then: migrations 1 to 3 in one transaction.
    PgConnection owner(as("brimtal_owner"), {}, nullptr);
    ASSERT_TRUE(owner.Exec("BEGIN").ok());
    for (const Migration& m : Migrations().first(3)) {
      for (const std::string& s : MigrationStatements(m.sql, kPostgresEngine)) {
        ASSERT_TRUE(owner.Exec(s).ok()) << s;
      }
      ASSERT_TRUE(
          owner.Exec("INSERT INTO schema_version VALUES (" + std::to_string(m.version) + ", 0)")
              .ok());
    }
    ASSERT_TRUE(owner.Exec("COMMIT").ok());
  }
  {
    // The fault as it stood: the grinder writes any table and makes temporary tables.
    PgConnection grinder(as("brimtal_grinder"), {}, nullptr);
    ASSERT_TRUE(grinder.Exec("INSERT INTO roll (roll_id) VALUES ('OLD')").ok());
    ASSERT_TRUE(grinder.Exec("CREATE TEMP TABLE scratch (a INTEGER)").ok());
  }
  const HistoryResult migrated = PostgresHistory(as("brimtal_owner")).Open();
  ASSERT_TRUE(migrated.ok()) << migrated.detail;
  EXPECT_EQ(count("SELECT MAX(version) FROM schema_version"), LatestSchemaVersion());
  // A table the owner makes later has the defaults as they now are.
  ASSERT_TRUE(
      PgConnection(as("brimtal_owner"), {}, nullptr).Exec("CREATE TABLE later (a INTEGER)").ok());
  for (const char* table :
       {"schema_version", "roll", "grind", "reading", "unsent_grind", "later"}) {
    const std::string t = std::string("'public.") + table + "'";
    EXPECT_EQ(count("SELECT has_table_privilege('brimtal_grinder', " + t + ", 'INSERT')::int"), 0)
        << table;
    EXPECT_EQ(count("SELECT has_table_privilege('brimtal_grinder', " + t + ", 'SELECT')::int"), 1)
        << table;
    EXPECT_EQ(count("SELECT has_table_privilege('brimtal_inspector', " + t + ", 'INSERT')::int"), 0)
        << table;
    EXPECT_EQ(count("SELECT has_table_privilege('brimtal_inspector', " + t + ", 'SELECT')::int"), 1)
        << table;
  }
  for (const auto& [role, may] :
       {std::pair{"brimtal_grinder", 1}, std::pair{"brimtal_inspector", 0},
        std::pair{"brimtal_owner", 1}}) {
    EXPECT_EQ(count(std::string("SELECT has_function_privilege('") + role +
                    "', 'public.record_grind(json, json)', 'EXECUTE')::int"),
              may)
        << role;
    EXPECT_EQ(count(std::string("SELECT has_database_privilege('") + role +
                    "', current_database(), 'TEMPORARY')::int"),
              std::string(role) == "brimtal_owner" ? 1 : 0)
        << role;
  }
  // And so for real: the grinder is refused a row of its own, and records a whole grind.
  PgConnection grinder(as("brimtal_grinder"), {}, nullptr);
  EXPECT_EQ(grinder.Exec("INSERT INTO roll (roll_id) VALUES ('NEW')").problem,
            HistoryProblem::kNotAllowed);
  EXPECT_EQ(grinder.Exec("CREATE TEMP TABLE scratch2 (a INTEGER)").problem,
            HistoryProblem::kNotAllowed);
  const GrindRecord grind = FullRecord("W-1", 1, Verdict::kWithin);
  EXPECT_TRUE(PostgresHistory(as("brimtal_grinder")).Record(grind).ok());
  EXPECT_EQ(count("SELECT COUNT(*) FROM reading"), static_cast<long long>(grind.readings.size()));
  EXPECT_EQ(count("SELECT COUNT(*) FROM roll"), 2);  // OLD, from before, and W-1
}

TEST_F(PostgresHistoryTest, AGrinderCannotMakeAMissingOrOlderSchemaAndNothingIsHalfMade) {
  // MakeSchema is not called here, so the grinder meets an empty database. No tables may exist
  // after its failed attempt.
  PostgresHistory early(As("brimtal_grinder"));
  const HistoryResult missing = early.Record(FullRecord("W-1", 1, Verdict::kWithin));
  EXPECT_EQ(missing.problem, HistoryProblem::kSchemaMissing) << missing.detail;
  EXPECT_EQ(Count("SELECT COUNT(*) FROM pg_tables WHERE schemaname = 'public'"), 0);

  // The owner of an older Brimtal made version 1 only.
  PgConnection owner(As("brimtal_owner"), {}, nullptr);
  // Running only the first migration's statements builds the old schema by hand, where opening a
  // store as owner would go on to the latest version.
  for (const std::string& s : MigrationStatements(Migrations().front().sql, kPostgresEngine)) {
    ASSERT_TRUE(owner.Exec(s).ok()) << s;
  }
  ASSERT_TRUE(owner.Exec("INSERT INTO schema_version VALUES (1, 0)").ok());
  PostgresHistory grinder(As("brimtal_grinder"));
  EXPECT_EQ(grinder.Record(FullRecord("W-1", 1, Verdict::kWithin)).problem,
            HistoryProblem::kSchemaMissing);
  // Still 1: the grinder reported the old schema and did not try to upgrade it.
  EXPECT_EQ(Count("SELECT MAX(version) FROM schema_version"), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM grind"), 0);
  // Once the owner has migrated, the same grinder's connection goes on.
  MakeSchema();
  EXPECT_EQ(Count("SELECT MAX(version) FROM schema_version"), LatestSchemaVersion());
  EXPECT_TRUE(grinder.Record(FullRecord("W-1", 1, Verdict::kWithin)).ok());
}

TEST_F(PostgresHistoryTest, ANewerSchemaIsLeftAlone) {
  MakeSchema();
  PgConnection owner(As("brimtal_owner"), {}, nullptr);
  const std::string newer = std::to_string(LatestSchemaVersion() + 1);
  ASSERT_TRUE(owner.Exec("INSERT INTO schema_version VALUES (" + newer + ", 0)").ok());
  // The owner is tried as well: it has the rights to change the schema, but must not write to one
  // newer than it knows.
  for (const char* role : {"brimtal_owner", "brimtal_grinder"}) {
    PostgresHistory store(As(role));
    EXPECT_EQ(store.Record(FullRecord("W-1", 1, Verdict::kWithin)).problem,
              HistoryProblem::kNewerSchema);
  }
  EXPECT_EQ(Count("SELECT COUNT(*) FROM grind"), 0);
}

TEST_F(PostgresHistoryTest, LoginsAndAddressesThatFailSayWhy) {
  testing::TempDir dir;
  const std::string wrong = dir / "pgpass";
  testing::WriteFile(wrong, "*:" + PgTestServer::Read("port") + ":*:brimtal_grinder:wrong\n");
#ifndef _WIN32
  chmod(wrong.c_str(), 0600);
#endif
  struct Case {
    std::string conninfo;
    HistoryProblem problem;
  } cases[] = {
      {"host=127.0.0.1 port=" + PgTestServer::Read("port") + " user=brimtal_grinder dbname=" +
           database_ + " passfile=" + wrong + PgTestServer::RootCert(),
       HistoryProblem::kLoginRefused},
      {"host=127.0.0.1 port=" + PgTestServer::Read("port") + " user=brimtal_grinder dbname=" +
           database_ + " passfile=" + dir / "none" + PgTestServer::RootCert(),
       HistoryProblem::kLoginRefused},
      {"host=127.0.0.1 port=1 user=brimtal_grinder dbname=" + database_,
       HistoryProblem::kUnreachable},
      {"host=" + dir / "no-socket-here" + " user=brimtal_grinder", HistoryProblem::kUnreachable},
  };
  for (const Case& c : cases) {
    PostgresHistory store(c.conninfo, {std::chrono::milliseconds(3000), {}});
    const HistoryResult result = store.Record(FullRecord("W-1", 1, Verdict::kWithin));
    EXPECT_EQ(result.problem, c.problem) << c.conninfo << ": " << result.detail;
    EXPECT_FALSE(result.detail.empty());
  }
}

// The line as IT meets it: verify-full unless a weaker mode is written, checked against the
// shop's certificate authority and the host's name; a socket on this machine needs none.
TEST_F(PostgresHistoryTest, TheLineIsEncryptedAndCheckedAgainstTheShopsCertificate) {
  MakeSchema();
  testing::TempDir dir;
  const std::string login = " port=" + PgTestServer::Read("port") +
                            " user=brimtal_grinder dbname=" + database_ +
                            " passfile=" + PgTestServer::State() + "/pgpass";
  const std::string ca = PgTestServer::RootCert();
  struct Case {
    const char* what;
    std::string conninfo;
    HistoryProblem problem;
    ServerLine line;
  } cases[] = {
      {"no sslmode: verify-full", "host=127.0.0.1" + login + ca, HistoryProblem::kNone,
       ServerLine::kEncrypted},
      {"the certificate's other name", "host=localhost" + login + ca, HistoryProblem::kNone,
       ServerLine::kEncrypted},
      {"a certificate authority that vouches for another server",
       "host=127.0.0.1" + login + " sslrootcert=" + PgTestServer::Read("strangercert"),
       HistoryProblem::kUntrusted, ServerLine::kUnencrypted},
      {"a name the certificate does not hold", "host=grinding-db hostaddr=127.0.0.1" + login + ca,
       HistoryProblem::kUntrusted, ServerLine::kUnencrypted},
      {"no root certificate to check with",
       "host=127.0.0.1" + login + " sslrootcert=" + dir / "none.crt", HistoryProblem::kUntrusted,
       ServerLine::kUnencrypted},
      {"verify-ca written: the authority, not the name",
       "host=grinding-db hostaddr=127.0.0.1" + login + ca + " sslmode=verify-ca",
       HistoryProblem::kNone, ServerLine::kEncrypted},
      {"sslmode=disable written", "host=127.0.0.1" + login + " sslmode=disable",
       HistoryProblem::kNone, ServerLine::kUnencrypted},
      {"the Unix socket", PgTestServer::Socket("brimtal_grinder", database_), HistoryProblem::kNone,
       ServerLine::kLocalSocket},
  };
  for (const Case& c : cases) {
    PostgresHistory store(c.conninfo,
                          {std::chrono::milliseconds(3000), std::chrono::milliseconds(10000)});
    const HistoryResult opened = store.Open();
    EXPECT_EQ(opened.problem, c.problem) << c.what << ": " << opened.detail;
    if (opened.ok()) {
      EXPECT_EQ(store.Facts().line, c.line) << c.what;
      EXPECT_EQ(store.Facts().schema, LatestSchemaVersion()) << c.what;
      EXPECT_EQ(store.Facts().version.substr(0, 3), "15.") << c.what;
    } else {
      EXPECT_FALSE(opened.detail.empty()) << c.what;
    }
  }
}

TEST_F(PostgresHistoryTest, TenGrindersSendingAtOnceEachLandOnce) {
  MakeSchema();
  constexpr int kGrinders = 10, kGrinds = 20;
  std::vector<std::vector<GrindRecord>> sent(kGrinders);
  std::vector<std::thread> grinders;
  // The threads only count failures, atomically, and the count is checked once they have all been
  // joined.
  std::atomic<int> failures{0};
  for (int g = 0; g < kGrinders; ++g) {
    // The records are made before the thread starts, and the outer vector has its full size from
    // the beginning, so no thread sees its own list move. The times are distinct, since i stays
    // below 100: grinder 3 on roll 5 gets 305.
    for (int i = 0; i < kGrinds; ++i) {
      // Every grinder grinds the same new rolls: their first grinds race for the roll row.
      sent[g].push_back(FullRecord("R-" + std::to_string(i), g * 100 + i, Verdict::kWithin));
    }
    // g is captured by value because the loop changes it. The rest is captured by reference and
    // outlives the threads, which are joined below.
    grinders.emplace_back([&, g] {
      // Each thread has a store of its own, as one libpq connection must not be used by two
      // threads at once.
      PostgresHistory store(As("brimtal_grinder"));
      for (const GrindRecord& r : sent[g]) {
        // Sent twice, as after a lost confirmation.
        if (!store.Record(r).ok() || !store.Record(r).ok()) ++failures;
      }
    });
  }
  for (auto& t : grinders) t.join();
  EXPECT_EQ(failures, 0);
  // 400 sends in all, but 10 x 20 = 200 grinds stored.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM grind"), kGrinders * kGrinds);
  EXPECT_EQ(Count("SELECT COUNT(DISTINCT uuid) FROM grind"), kGrinders * kGrinds);
  // Ten grinders name each roll, and still there is one row for each of the 20 names.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM roll"), kGrinds);
}

// Whoever answers on the server's address in its place, declining TLS and asking for the
// password in clear text, never gets it: where the connection string names no sslmode the
// line is verify-full, and neither a service file nor PGSSLMODE brings libpq's prefer back.
// prefer written out shows the fault this guards against: the password crosses.
TEST(AServerInTheServersPlaceTest, GetsNoPasswordUnlessTheStringNamesAWeakMode) {
  testing::TempDir dir;
  testing::WriteFile(dir / "pgpass", "127.0.0.1:*:*:brimtal_grinder:grinders-secret\n");
  chmod((dir / "pgpass").c_str(), 0600);
  setenv("PGSERVICEFILE", (dir / "services").c_str(), 1);
  struct Case {
    const char* what;
    std::string options;      // after host, port and user
    const char* environment;  // PGSSLMODE
    bool crosses;
  } cases[] = {
      {"no sslmode", "", nullptr, false},
      {"a service file naming prefer", " service=fake", nullptr, false},
      {"PGSSLMODE=allow", "", "allow", false},
      {"sslmode=verify-ca written", " sslmode=verify-ca", nullptr, false},
      {"sslmode=prefer written", " sslmode=prefer", nullptr, true},
  };
  for (const Case& c : cases) {
    testing::FakeCleartextServer fake;
    ASSERT_GT(fake.port(), 0);
    testing::WriteFile(dir / "services", "[fake]\nsslmode=prefer\ndbname=rolls\n");
    if (c.environment != nullptr) setenv("PGSSLMODE", c.environment, 1);
    PostgresHistory store("host=127.0.0.1 port=" + std::to_string(fake.port()) +
                              " user=brimtal_grinder passfile=" + dir / "pgpass" + c.options,
                          {std::chrono::milliseconds(3000), std::chrono::milliseconds(3000)});
    const HistoryResult opened = store.Open();
    unsetenv("PGSSLMODE");
    EXPECT_FALSE(opened.ok()) << c.what;
    EXPECT_GE(fake.connections(), 1) << c.what;
    EXPECT_EQ(fake.passwordSeen(), c.crosses) << c.what;
    EXPECT_EQ(fake.startupSeen(), c.crosses) << c.what;
    if (c.crosses) {
      EXPECT_EQ(fake.password(), "grinders-secret") << c.what;
    } else {
      EXPECT_EQ(opened.problem, HistoryProblem::kUntrusted) << c.what << ": " << opened.detail;
    }
  }
  unsetenv("PGSERVICEFILE");
}

TEST(ConnectionStringTest, PasswordsAndUnreadableStringsAreRefused) {
  struct Case {
    std::string conninfo;
    bool ok;
  } cases[] = {
      {"", true},
      {"service=brimtal", true},
      {"host=grinding-db dbname=rolls sslmode=verify-full", true},
      {"postgresql://grinding-db/rolls", true},
      {"host=db password=secret", false},
      {"postgresql://grinder:secret@db/rolls", false},
      {"host=db nonsense=1", false},
      {"host='unterminated", false},
      {"host", false},
      // libpq would read up to the NUL and never see the password after it.
      {std::string("host=db\0password=secret", 23), false},
      // A URI libpq cannot read: its complaint quotes the URI, but not the password.
      {"postgresql://grinder:secret@[db/rolls", false},
      {"postgresql://grinder:secret@db:port/rolls", false},
      {"postgres://grinder:secret@db/rolls?sslmode", false},
      {"postgresql://grinder:***@[db/rolls", false},
      {"postgresql://grinder:se%zzcret@db/rolls", false},
      // The password written first is refused even where a later parameter empties it.
      {"postgresql://grinder:secret@db/rolls?password=", false},
      {"host=db password=secret password=", false},
      {"postgresql://db/rolls?password=secret&password=", false},
      // The client key's passphrase is a password too, in either spelling.
      {"host=db sslpassword=secret", false},
      {"host=db sslpassword='se cret'", false},
      {"host=db sslpassword=secret sslpassword=''", false},
      {"postgresql://db/rolls?sslpassword=secret", false},
      {"postgresql://db/rolls?ssl%70assword=secret", false},
      {"postgresql://db/rolls?sslpassword=secret&sslpassword=", false},
      // libpq's complaint about the encoding would quote it.
      {"postgresql://db/rolls?sslpassword=se%zzcret", false},
      {"host=db sslpassword=", true},
      {"host=db passfile='/home/grinder/password=secret'", true},
      // A mode mistyped is refused when typed, not at every connection.
      {"host=db sslmode=verify_full", false},
      {"host=db sslmode=verify-full sslrootcert=/etc/brimtal/shop-ca.crt", true},
      {"postgresql://db/rolls?sslmode=disable", true},
  };
  for (const Case& c : cases) {
    const HistoryResult result = CheckConnectionString(c.conninfo);
    EXPECT_EQ(result.ok(), c.ok) << c.conninfo;
    if (!c.ok) {
      EXPECT_EQ(result.problem, HistoryProblem::kBadServerSetting);
      EXPECT_EQ(result.detail.find("secret"), std::string::npos) << result.detail;
      EXPECT_EQ(result.detail.find("***"), std::string::npos) << result.detail;
      EXPECT_EQ(result.detail.find("se%zz"), std::string::npos) << result.detail;
    }
  }
}

}  // namespace
}  // namespace brimtal
