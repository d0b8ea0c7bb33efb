// The history's plain parts: roll IDs, UUIDs, times, summaries and the embedded schema.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "history/grind_identity.h"
#include "history/grind_summary.h"
#include "history/migrations.h"
#include "history/roll_id.h"
#include "history/sha1.h"
#include "history/unavailable_history.h"
#include "history/utc_time.h"
#include "history/uuid.h"
#include "platform/classic_locale.h"

namespace brimtal {
namespace {

struct RollIdCase {
  const char* name;
  std::string id;
  bool valid;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RollIdCase. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const RollIdCase& c, std::ostream* os) {
  *os << c.name;
}

class RollIdTest : public ::testing::TestWithParam<RollIdCase> {};

TEST_P(RollIdTest, AcceptsOnlyShortPlainIds) {
  EXPECT_EQ(IsValidRollId(GetParam().id), GetParam().valid) << GetParam().id;
}

// The length may run from 1 to 32: 32 letters pass, 33 and none fail. The NUL case passes its
// length, 3, because a string built from the bare literal would stop at the NUL and be just "A".
// Case names become test names, so they must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Ids, RollIdTest,
    ::testing::Values(
        RollIdCase{"OneCharacter", "7", true}, RollIdCase{"EveryAllowedKind", "Ab9-_./z", true},
        RollIdCase{"ThirtyTwo", std::string(32, 'W'), true}, RollIdCase{"Empty", "", false},
        RollIdCase{"ThirtyThree", std::string(33, 'W'), false}, RollIdCase{"Space", "A 1", false},
        RollIdCase{"Quote", "x'); DROP TABLE grind;--", false}, RollIdCase{"Percent", "A%", false},
        RollIdCase{"Backslash", "A\\1", false}, RollIdCase{"NonAscii", "W\xC5\x98-1", false},
        RollIdCase{"Nul", std::string("A\0B", 3), false}, RollIdCase{"LineFeed", "A\n", false}),
    [](const auto& info) { return info.param.name; });

TEST(UuidTest, HasTheVersion4Form) {
  for (int i = 0; i < 1000; ++i) {
    const std::string uuid = NewUuid();
    // ASSERT, not EXPECT: the indexing below needs a text of full length.
    ASSERT_TRUE(IsUuid(uuid)) << uuid;
    // Groups of 8-4-4-4-12 put the version digit at 8 + 1 + 4 + 1 = 14, and the variant digit at
    // 14 + 4 + 1 = 19. The variant's top two bits are 10, which leaves only 8, 9, a or b there.
    EXPECT_EQ(uuid[14], '4') << uuid;
    EXPECT_NE(std::string("89ab").find(uuid[19]), std::string::npos) << uuid;
  }
}

TEST(UuidTest, NeverRepeatsAndUsesEveryHexDigit) {
  std::set<std::string> seen;
  std::set<char> digits;
  for (int i = 0; i < 20000; ++i) {
    const std::string uuid = NewUuid();
    // insert() gives false in second when the text is already in the set, so a repeat fails here
    // and names the UUID.
    EXPECT_TRUE(seen.insert(uuid).second) << uuid;
    digits.insert(uuid.begin(), uuid.end());
  }
  EXPECT_EQ(digits.size(), 17u);  // 0-9, a-f and the hyphen
}

struct UuidTextCase {
  const char* name;
  std::string text;
  bool uuid;
};

class IsUuidTest : public ::testing::TestWithParam<UuidTextCase> {};

TEST_P(IsUuidTest, TellsTheForm) {
  EXPECT_EQ(IsUuid(GetParam().text), GetParam().uuid);
}

// Only lower case counts as the form. HyphenMoved still has 36 characters, but its first hyphen
// stands at index 9 and not 8, so checking the length alone would let it through; NotHex also has
// the full length and differs in its last character only.
INSTANTIATE_TEST_SUITE_P(
    Texts, IsUuidTest,
    ::testing::Values(UuidTextCase{"Good", "0f1e2d3c-4b5a-4968-8776-a5b4c3d2e1f0", true},
                      UuidTextCase{"UpperCase", "0F1E2D3C-4B5A-4968-8776-A5B4C3D2E1F0", false},
                      UuidTextCase{"Short", "0f1e2d3c-4b5a-4968-8776-a5b4c3d2e1f", false},
                      UuidTextCase{"HyphenMoved", "0f1e2d3c4-b5a-4968-8776-a5b4c3d2e1f0", false},
                      UuidTextCase{"NotHex", "0f1e2d3c-4b5a-4968-8776-a5b4c3d2e1fg", false}),
    [](const auto& info) { return info.param.name; });

struct TimeCase {
  const char* name;
  std::int64_t seconds;
  const char* text;
};

class IsoUtcTextTest : public ::testing::TestWithParam<TimeCase> {};

TEST_P(IsoUtcTextTest, WritesTheUtcDateAndTime) {
  EXPECT_EQ(IsoUtcText(GetParam().seconds), GetParam().text);
}

// The second before the epoch needs division that rounds down: rounding toward zero would give day
// 0 with a negative time of day. 951782400 is 11016 whole days, landing on the leap day of a year
// divisible by 400. 2147483648 is one more than a signed 32-bit integer holds.
INSTANTIATE_TEST_SUITE_P(
    Times, IsoUtcTextTest,
    ::testing::Values(TimeCase{"Epoch", 0, "1970-01-01T00:00:00Z"},
                      TimeCase{"BeforeTheEpoch", -1, "1969-12-31T23:59:59Z"},
                      TimeCase{"LeapDay2000", 951782400, "2000-02-29T00:00:00Z"},
                      TimeCase{"Past32Bits", 2147483648, "2038-01-19T03:14:08Z"},
                      TimeCase{"EndOf2099", 4102444799, "2099-12-31T23:59:59Z"}),
    [](const auto& info) { return info.param.name; });

TEST(UtcTimeTest, NowIsAfterThisCodeWasWritten) {
  // Only a lower bound, so the test doesn't age, but it fails on a machine whose clock is set
  // before that date.
  EXPECT_GT(NowUtcSeconds(), 1767225600);  // 2026-01-01
}

struct StockCase {
  const char* name;
  std::optional<double> before, after, removed;
};

class StockRemovedTest : public ::testing::TestWithParam<StockCase> {};

TEST_P(StockRemovedTest, NeedsBothDiameters) {
  // Optionals are compared whole: an empty result equals only an empty expectation, never 0. The
  // diameters are chosen so that the differences are exact in binary, as 612.5 - 612.25 = 0.25,
  // which lets the doubles be compared without a margin.
  EXPECT_EQ(StockRemoved(GetParam().before, GetParam().after), GetParam().removed);
}

// A roll that grew gives a negative figure, 600 - 601 = -1; it is neither cut to zero nor treated
// as unknown.
INSTANTIATE_TEST_SUITE_P(Diameters, StockRemovedTest,
                         ::testing::Values(StockCase{"Both", 612.5, 612.25, 0.25},
                                           StockCase{"NoBefore", {}, 612.0, {}},
                                           StockCase{"NoAfter", 612.0, {}, {}},
                                           StockCase{"Neither", {}, {}, {}},
                                           StockCase{"GrownByCladding", 600.0, 601.0, -1.0}),
                         [](const auto& info) { return info.param.name; });

TEST(GrindSummaryTest, TakesTheListedFieldsOfTheRecord) {
  GrindRecord record;
  record.uuid = "0f1e2d3c-4b5a-4968-8776-a5b4c3d2e1f0";
  record.time = 1800000000;
  record.rollId = "W-17";
  record.grinder = "Herkules 2";
  record.operatorName = "Jana Nováková";
  record.h = 0.1;
  record.diameterBefore = 700.5;
  record.diameterAfter = 700.0;
  record.achievedCrown = 0.085;
  record.taper = -0.006;
  record.verdict = Verdict::kOut;
  const GrindSummary summary = SummaryOf(record);
  // The summary holds no diameter before, only the stock removed, 700.5 - 700.0 = 0.5. The values
  // are matched by position, and several neighbours are doubles, so reordering the struct's fields
  // would still compile and compare the wrong ones.
  EXPECT_EQ(summary, (GrindSummary{record.uuid, 1800000000, "W-17", "Herkules 2", "Jana Nováková",
                                   700.0, 0.5, 0.1, 0.085, -0.006, Verdict::kOut}));
}

TEST(VerdictCodeTest, KnownCodesComeBackOthersDoNot) {
  // A new verdict must be added to this list by hand, and if it takes the code 4 the refusal below
  // has to move up.
  for (Verdict v : {Verdict::kNone, Verdict::kIncomplete, Verdict::kWithin, Verdict::kOut}) {
    EXPECT_EQ(VerdictFromCode(VerdictCode(v)), v);
  }
  EXPECT_FALSE(VerdictFromCode(-1));
  EXPECT_FALSE(VerdictFromCode(4));
}

// A history whose library could not be loaded fails every call with the reason, so no
// grind is ever reported kept.
TEST(UnavailableHistoryTest, EveryCallFailsWithTheReason) {
  const auto local = UnavailableLocalHistory("libbrimtal-sqlite.so: cannot open");
  std::vector<GrindSummary> grinds;
  std::vector<RollInfo> rolls;
  std::vector<std::string> uuids;
  std::size_t count = 0;
  GrindRecord record;
  std::optional<double> diameter;
  // The braces make all the calls, from left to right, before the first result is checked. A
  // method added to the local history is covered only once it is listed here.
  for (const HistoryResult& result :
       {local->Record(record), local->FindRolls("", 10, rolls), local->RollGrinds("R", 10, grinds),
        local->LastGrinds(10, false, grinds), local->LoadGrind("u", record),
        local->SetScrapDiameter("R", 1.0), local->ScrapDiameter("R", diameter),
        local->UnsentGrinds(10, uuids), local->CountUnsent(count), local->MarkSent("u")}) {
    EXPECT_EQ(result.problem, HistoryProblem::kLibraryMissing);
    EXPECT_EQ(result.detail, "libbrimtal-sqlite.so: cannot open");
  }
}

// Its server answers later, through the session's post function, as a real one does.
TEST(UnavailableHistoryTest, TheServerAnswersThroughPost) {
  // Tasks are kept here and not run at once, which is what lets the test tell a posted answer from
  // one given inside the call.
  std::vector<std::function<void()>> posted;
  const auto server = UnavailableHistoryServer(
      "libbrimtal-server.so: cannot open",
      [&posted](std::function<void()> task) { posted.push_back(std::move(task)); });
  std::vector<HistoryResult> answers;
  server->Send({GrindRecord{}}, [&answers](std::vector<std::string> sent, HistoryResult result) {
    // No UUID may be reported as sent, or a caller could take an undelivered grind for delivered.
    EXPECT_TRUE(sent.empty());
    answers.push_back(result);
  });
  server->Read([](HistoryStore&) { return HistoryResult{}; },
               [&answers](HistoryResult result) { answers.push_back(result); });
  server->Check([&answers](HistoryResult result, ServerFacts) { answers.push_back(result); });
  // Must stay ahead of the loop that runs the tasks: it is the check that none of the three calls
  // answered directly.
  EXPECT_TRUE(answers.empty());
  // Running a task must not post another one, since growing the vector would invalidate this
  // loop's iterators.
  for (const auto& task : posted) task();
  ASSERT_EQ(answers.size(), 3U);
  for (const HistoryResult& result : answers) {
    EXPECT_EQ(result.problem, HistoryProblem::kLibraryMissing);
    EXPECT_EQ(result.detail, "libbrimtal-server.so: cannot open");
  }
}

TEST(MigrationStatementsTest, SplitsSubstitutesAndDropsComments) {
  // Semicolons inside a comment or a quoted text don't split, the doubled quote in 'it''s' doesn't
  // end its text, and a placeholder within quotes stays as written. The blank lines at the end add
  // no fourth statement.
  const auto statements = MigrationStatements(
      "-- heading; with a semicolon\n"
      "CREATE TABLE t (a @BYTES@, b TEXT DEFAULT 'x;--y'); -- trailing\n"
      "INSERT INTO t (b) VALUES ('it''s');\n"
      "INSERT INTO u SELECT b FROM t WHERE @ON_PC@ = 1 AND b <> '@ON_PC@';\n\n",
      kPostgresEngine);
  ASSERT_EQ(statements.size(), 3u);
  EXPECT_EQ(statements[0], "CREATE TABLE t (a BYTEA, b TEXT DEFAULT 'x;--y')");
  EXPECT_EQ(statements[1], "INSERT INTO t (b) VALUES ('it''s')");
  EXPECT_EQ(statements[2], "INSERT INTO u SELECT b FROM t WHERE 0 = 1 AND b <> '@ON_PC@'");
  // A last statement without a semicolon is still returned. Here @ON_PC@ becomes 1 and @BYTES@
  // becomes BLOB, against 0 and BYTEA for the server.
  EXPECT_EQ(MigrationStatements("SELECT @ON_PC@, x @BYTES@", kSqliteEngine).front(),
            "SELECT 1, x BLOB");
}

// A function's body keeps its semicolons, comments and placeholders: it is the server's to
// read. A statement for the server alone is not a PC's, and says so at its start only.
TEST(MigrationStatementsTest, AServerOnlyStatementIsTheServersAndADollarQuotedBodyStaysWhole) {
  // The last statement is the hard one: inside $body$ neither the apostrophe nor the $$ opens or
  // closes anything, and $1 is a parameter, not the start of a quote. The comment ahead of the
  // second marker is dropped, so that marker still counts as standing at the start of its
  // statement.
  const std::string sql =
      "CREATE TABLE t (a TEXT);\n"
      "@SERVER_ONLY@ CREATE FUNCTION f() RETURNS void LANGUAGE plpgsql AS $$\n"
      "BEGIN -- a comment; kept\n  INSERT INTO t VALUES ('x;y'); PERFORM '@ON_PC@';\nEND $$;\n"
      "-- the grant\n@SERVER_ONLY@\nGRANT EXECUTE ON FUNCTION f() TO r;\n"
      "SELECT $body$ it's; $$ $body$, $1, @ON_PC@;";
  const std::string body =
      "CREATE FUNCTION f() RETURNS void LANGUAGE plpgsql AS $$\n"
      "BEGIN -- a comment; kept\n  INSERT INTO t VALUES ('x;y'); PERFORM '@ON_PC@';\nEND $$";
  EXPECT_EQ(MigrationStatements(sql, kPostgresEngine),
            (std::vector<std::string>{"CREATE TABLE t (a TEXT)", body,
                                      "GRANT EXECUTE ON FUNCTION f() TO r",
                                      "SELECT $body$ it's; $$ $body$, $1, 0"}));
  // Of the four statements the two marked ones vanish whole, leaving no empty entries in the list.
  EXPECT_EQ(MigrationStatements(sql, kSqliteEngine),
            (std::vector<std::string>{"CREATE TABLE t (a TEXT)",
                                      "SELECT $body$ it's; $$ $body$, $1, 1"}));
}

// A migration may hold only the server's statements (a PC's file then just counts it), but
// each does something somewhere and leaves no placeholder behind on either engine.
TEST(MigrationsTest, AreNumberedFromOneWithoutGapsAndFullySubstituted) {
  const auto migrations = Migrations();
  // Stops the test here if the list is empty, because back() below would then be undefined.
  ASSERT_FALSE(migrations.empty());
  for (std::size_t i = 0; i < migrations.size(); ++i) {
    EXPECT_EQ(migrations[i].version, static_cast<int>(i) + 1);
    // Counted over both engines together, since a migration for the server alone gives no
    // statements for SQLite.
    std::size_t count = 0;
    for (const SqlEngine& engine : {kSqliteEngine, kPostgresEngine}) {
      const auto statements = MigrationStatements(migrations[i].sql, engine);
      count += statements.size();
      // The search is for a bare @, also inside quotes and function bodies, where placeholders are
      // not replaced. A migration therefore can't use that character for anything else without
      // failing here.
      for (const auto& s : statements) EXPECT_EQ(s.find('@'), std::string::npos) << s;
    }
    EXPECT_NE(count, 0u) << migrations[i].version;
  }
  EXPECT_EQ(LatestSchemaVersion(), migrations.back().version);
}

TEST(MigrationsTest, TheFirstCreatesTheTables) {
  std::string all;
  for (const auto& s : MigrationStatements(Migrations().front().sql, kSqliteEngine))
    all += s + "\n";
  // The space and parenthesis keep a longer table name from matching, and also fix the spacing the
  // migration has to use.
  for (const char* table : {"schema_version (", "roll (", "grind (", "reading ("}) {
    EXPECT_NE(all.find(std::string("CREATE TABLE ") + table), std::string::npos) << table;
  }
}

TEST(Sha1, KnownDigests) {
  const auto hex = [](const std::array<std::uint8_t, 20>& digest) {
    std::string text;
    // Two digits with a leading zero keep the text at 40 characters: the byte 7 near the end of
    // the first digest must give "07".
    for (std::uint8_t b : digest) text += FormatClassic("%02x", static_cast<unsigned>(b));
    return text;
  };
  EXPECT_EQ(hex(Sha1("")), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
  EXPECT_EQ(hex(Sha1("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
  // Two blocks: the length no longer fits after the padding of the first.
  EXPECT_EQ(hex(Sha1("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
            "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
  // A million bytes fill exactly 15625 blocks of 64, so the padding and length need a block of
  // their own.
  EXPECT_EQ(hex(Sha1(std::string(1000000, 'a'))), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
}

// The record each identity case starts from. The cases rely on its details: they address
// readings[1] and readings[2] by index, and need the tolerance and both diameters to be set so
// that clearing or changing them makes a difference.
GrindRecord MeasuredGrind() {
  GrindRecord r;
  r.rollId = "W-4711";
  r.grinder = "SB-2";
  r.operatorName = "Novák";
  r.language = 1;
  r.time = 1'800'000'000;
  r.L = 2, r.S = 100, r.h = 0.1, r.M = 300, r.D = 5, r.VK = 0.2, r.RK = 4;
  r.tolerance = 0.005;
  r.diameterBefore = 812.5;
  r.diameterAfter = 811.9;
  r.readings = {{0, Side::kLeft, 0.001}, {0, Side::kRight, -0.001}, {300, Side::kLeft, 0.012}};
  r.protocolPath = "/p/en.txt";
  r.protocolBytes = "english\r\n";
  return r;
}

struct IdentityCase {
  const char* name;
  std::function<void(GrindRecord&)> change;
  bool sameGrind;
};

void PrintTo(const IdentityCase& c, std::ostream* os) {
  *os << c.name;
}

class GrindIdentityTest : public ::testing::TestWithParam<IdentityCase> {};

TEST_P(GrindIdentityTest, IsWhatWasMeasured) {
  const GrindRecord first = MeasuredGrind();
  GrindRecord second = first;
  GetParam().change(second);
  // Compares two yes-or-no answers, so a case fails both when a change is wrongly noticed and when
  // it is wrongly missed. This works only because the UUID is worked out from the record; a random
  // one would differ even for the unchanged copy.
  EXPECT_EQ(GrindUuid(first) == GrindUuid(second), GetParam().sameGrind);
  EXPECT_EQ(GrindIdentity(first) == GrindIdentity(second), GetParam().sameGrind);
  EXPECT_TRUE(IsUuid(GrindUuid(second))) << GrindUuid(second);
  EXPECT_EQ(GrindUuid(second)[14], '5');  // name-based
}

INSTANTIATE_TEST_SUITE_P(
    Changes, GrindIdentityTest,
    ::testing::Values(
        // Written again: another language, time, path, person or PC is the same grind.
        IdentityCase{"Unchanged", [](GrindRecord&) {}, true},
        IdentityCase{"German", [](GrindRecord& r) { r.language = 2; }, true},
        IdentityCase{"Czech", [](GrindRecord& r) { r.language = 0; }, true},
        IdentityCase{"Later", [](GrindRecord& r) { r.time += 86400; }, true},
        IdentityCase{"OtherFile",
                     [](GrindRecord& r) {
                       // Path and bytes change together: the file a grind was written to is no
                       // part of its identity.
                       r.protocolPath = "/p/de.txt";
                       r.protocolBytes = "deutsch\r\n";
                     },
                     true},
        IdentityCase{"OtherPerson",
                     [](GrindRecord& r) {
                       r.operatorName = "Meier";
                       r.grinder = "SB-3";
                     },
                     true},
        IdentityCase{"RandomKey", [](GrindRecord& r) { r.uuid = NewUuid(); }, true},
        // Read back from the protocol's three decimals: the same values as printed.
        IdentityCase{"ReadBackFromPrint",
                     [](GrindRecord& r) {
                       // As doubles these differ from 0.1 and -0.001, but at three decimals they
                       // print as 0.100 and -0.001 again. The identity thus has to work from
                       // rounded values, while 0.101 in OtherH must still count as different.
                       r.h = 0.1000000000000001;
                       r.readings[1].value = -0.0010000000000001;
                     },
                     true},
        // Derived values follow the inputs; they are no measurement of their own.
        IdentityCase{"DerivedRounding", [](GrindRecord& r) { r.D = 5.0000001; }, true},
        // What was measured, each part alone, is another grind.
        IdentityCase{"OtherRoll", [](GrindRecord& r) { r.rollId = "W-4712"; }, false},
        IdentityCase{"OtherL", [](GrindRecord& r) { r.L = 2.5; }, false},
        IdentityCase{"OtherS", [](GrindRecord& r) { r.S = 90; }, false},
        IdentityCase{"OtherH", [](GrindRecord& r) { r.h = 0.101; }, false},
        IdentityCase{"OtherM", [](GrindRecord& r) { r.M = 200; }, false},
        IdentityCase{"OtherShape",
                     [](GrindRecord& r) {
                       r.shape = "cosine";
                       r.shapeParameters = "60";
                     },
                     false},
        IdentityCase{"NoTolerance", [](GrindRecord& r) { r.tolerance.reset(); }, false},
        IdentityCase{"OtherTolerance", [](GrindRecord& r) { r.tolerance = 0.006; }, false},
        IdentityCase{"NoDiameterBefore", [](GrindRecord& r) { r.diameterBefore.reset(); }, false},
        IdentityCase{"DiametersSwappedToNone",
                     [](GrindRecord& r) {
                       // The order matters: after takes over the 812.5 first, then before is
                       // emptied. The other way round would copy an empty value and leave the
                       // record with no diameter at all.
                       r.diameterAfter = r.diameterBefore;
                       r.diameterBefore.reset();
                     },
                     false},
        IdentityCase{"OtherDiameterAfter", [](GrindRecord& r) { r.diameterAfter = 811.8; }, false},
        IdentityCase{"OtherReading", [](GrindRecord& r) { r.readings[2].value = 0.013; }, false},
        IdentityCase{"OtherSide", [](GrindRecord& r) { r.readings[2].side = Side::kRight; }, false},
        IdentityCase{"OneMoreReading",
                     [](GrindRecord& r) {
                       // The place 300 already has a left reading; the right one added there is a
                       // measurement of its own.
                       r.readings.push_back({300, Side::kRight, 0.008});
                     },
                     false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brimtal
