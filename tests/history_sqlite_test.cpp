// The grind history in real SQLite files: every field back as it went in, the queries'
// order and limits, the schema's migrations, and the files it must refuse or leave alone.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <functional>

#include "capability_store_check.h"
#include "export_store_check.h"
#include "former_history.h"
#include "history/grind_columns.h"
#include "history/migrations.h"
#include "history/uuid.h"
#include "history_sqlite/sqlite_history.h"
#include "raw_sqlite.h"
#include "rolls_store_check.h"
#include "sample_grinds.h"
#include "shell_output.h"
#include "temp_dir.h"

namespace brimtal {
namespace {

using testing::BareRecord;
using testing::FullRecord;
using testing::RawConnection;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// A file at schema version `version`, as that Brimtal would have left it.
void BuildAtVersion(const std::string& path, int version) {
  // The raw connection goes round SqliteHistory, whose opening would bring the file to the latest
  // schema at once. The file is complete when this connection closes on return.
  RawConnection raw(path);
  for (const Migration& m : Migrations()) {
    // Stopping at the first higher version relies on Migrations() being in ascending order: for
    // version 1 only the first migration is run, and a lower one listed later would be missed.
    if (m.version > version) break;
    for (const auto& statement : MigrationStatements(m.sql, kSqliteEngine)) raw.Exec(statement);
    // The row goes in after the migration's own statements, because in a new file the
    // schema_version table does not exist until the first migration has made it. The 0 stands in
    // the place of the migration's time.
    raw.Exec("INSERT INTO schema_version VALUES (" + std::to_string(m.version) + ", 0)");
  }
}

// Each test gets a folder of its own. The dir_ member must stay declared above path_, whose
// initializer uses it, and both outlive the stores a test body makes, so the folder goes only
// after their connections have closed.
class SqliteHistoryTest : public ::testing::Test {
 protected:
  TempDir dir_;
  std::string path_ = dir_ / "history.sqlite";
};

// A number that is there and zero, not nothing.
GrindRecord ZeroRecord() {
  // Starting from a full record keeps every optional field present; only the measured values are
  // then set to zero. A store that wrote zero as NULL, or read it back as nothing, gives a record
  // that no longer compares equal.
  GrindRecord r = FullRecord("W-0", 0, Verdict::kWithin);
  r.tolerance = r.diameterBefore = r.diameterAfter = r.achievedCrown = r.taper = 0.0;
  r.largestResidual = 0.0;
  r.largestDeviation = GrindDeviation{0.0, 0.0, Side::kLeft};
  return r;
}

TEST_F(SqliteHistoryTest, EveryFieldComesBackAsRecorded) {
  SqliteHistory store(path_);
  // The three records cover the states an optional field can be in: filled, absent, and present
  // but zero. Each is read back by its uuid before the next one is written.
  for (const GrindRecord& record :
       {FullRecord("W-17", 1800000000, Verdict::kOut), BareRecord(), ZeroRecord()}) {
    ASSERT_TRUE(store.Record(record).ok());
    GrindRecord loaded;
    ASSERT_TRUE(store.LoadGrind(record.uuid, loaded).ok());
    EXPECT_EQ(loaded, record);
  }
  // And from a fresh connection, not a cache.
  SqliteHistory again(path_);
  // This grind is written through one store and read through the other while both are alive, so it
  // can only arrive by way of the file.
  const GrindRecord first = FullRecord("W-18", 1, Verdict::kWithin);
  ASSERT_TRUE(store.Record(first).ok());
  GrindRecord loaded;
  ASSERT_TRUE(again.LoadGrind(first.uuid, loaded).ok());
  EXPECT_EQ(loaded, first);
  // Equality alone would also hold if both sides were empty; the size shows that there were
  // protocol bytes to bring back.
  EXPECT_EQ(loaded.protocolBytes.size(), 18u);
}

// Where a list, a roll or a study reads a number that may be missing, a zero is still there.
TEST_F(SqliteHistoryTest, AZeroIsANumberInEveryRead) {
  SqliteHistory store(path_);
  const GrindRecord zero = ZeroRecord();
  ASSERT_TRUE(store.Record(zero).ok());
  std::vector<GrindSummary> listed;
  ASSERT_TRUE(store.RollGrinds("W-0", 10, listed).ok());
  EXPECT_EQ(listed, std::vector<GrindSummary>{SummaryOf(zero)});
  // Zero is a diameter that has been set. Clearing it takes std::nullopt, so the two must not fall
  // together in the roll's row.
  ASSERT_TRUE(store.SetScrapDiameter("W-0", 0.0).ok());
  std::optional<double> scrap;
  ASSERT_TRUE(store.ScrapDiameter("W-0", scrap).ok());
  EXPECT_EQ(scrap, 0.0);
  std::vector<RollInfo> rolls;
  ASSERT_TRUE(store.FindRolls("W-0", 10, rolls).ok());
  EXPECT_EQ(rolls, (std::vector<RollInfo>{{"W-0", 0.0, 1}}));
  // This grind keeps the tolerance FullRecord gives it and has a taper of zero. A check that took
  // zero for missing would drop it from the study along with the other grind.
  GrindRecord level = FullRecord("W-1", 1, Verdict::kWithin);
  level.taper = 0.0;
  ASSERT_TRUE(store.Record(level).ok());
  CapabilitySample sample;
  ASSERT_TRUE(store.CapabilityGrinds({"", "", 0, 10}, sample).ok());
  ASSERT_EQ(sample.counted.size(), 1u);  // the zero tolerance is left out, the level taper not
  EXPECT_EQ(sample.counted[0].taper, 0.0);
  ASSERT_EQ(sample.leftOut.size(), 1u);
  // The grind left out is still reported with its tolerance as the number 0.0, not as an absent
  // one, and with the roll it belongs to.
  EXPECT_EQ(sample.leftOut[0].tolerance, 0.0);
  EXPECT_EQ(sample.leftOut[0].rollId, "W-0");
}

TEST_F(SqliteHistoryTest, NothingIsOpenedUntilFirstUse) {
  // Constructing the store touches nothing on disk. The first call opens the connection and
  // creates the file, even when that call only reads, as the one below does.
  SqliteHistory store(path_);
  EXPECT_FALSE(std::filesystem::exists(path_));
  std::optional<double> scrap;
  ASSERT_TRUE(store.ScrapDiameter("W-1", scrap).ok());
  EXPECT_TRUE(std::filesystem::exists(path_));
}

TEST_F(SqliteHistoryTest, EveryGrindWaitsForTheServerUntilMarkedSentOldestFirst) {
  SqliteHistory store(path_);
  // The later grind is recorded first, so the order expected below can come only from the grinds'
  // times and not from the order of insertion.
  const GrindRecord later = FullRecord("W-1", 200, Verdict::kWithin);
  const GrindRecord earlier = FullRecord("W-2", 100, Verdict::kOut);
  ASSERT_TRUE(store.Record(later).ok());
  ASSERT_TRUE(store.Record(earlier).ok());
  std::vector<std::string> unsent;
  ASSERT_TRUE(store.UnsentGrinds(10, unsent).ok());
  EXPECT_EQ(unsent, (std::vector<std::string>{earlier.uuid, later.uuid}));
  ASSERT_TRUE(store.MarkSent(earlier.uuid).ok());
  ASSERT_TRUE(store.MarkSent(earlier.uuid).ok());  // a second confirmation is harmless
  std::size_t count = 0;
  ASSERT_TRUE(store.CountUnsent(count).ok());
  EXPECT_EQ(count, 1u);
  // The vector still holds the two uuids of the first query. One is expected afterwards, so a
  // query replaces what its output holds and does not append.
  ASSERT_TRUE(store.UnsentGrinds(10, unsent).ok());
  EXPECT_EQ(unsent, std::vector<std::string>{later.uuid});
  // Sent is not forgotten: the grind itself stays.
  GrindRecord loaded;
  EXPECT_TRUE(store.LoadGrind(earlier.uuid, loaded).ok());
}

TEST_F(SqliteHistoryTest, AnUnknownGrindIsNotFound) {
  SqliteHistory store(path_);
  GrindRecord loaded;
  // A fresh uuid cannot be in the file. The result has to be kNotFound, so that a caller can tell
  // an absent grind from a file that could not be read.
  EXPECT_EQ(store.LoadGrind(NewUuid(), loaded).problem, HistoryProblem::kNotFound);
}

TEST_F(SqliteHistoryTest, ARecordThatFailsLeavesNothingBehind) {
  SqliteHistory store(path_);
  const GrindRecord first = FullRecord("W-1", 100, Verdict::kWithin);
  ASSERT_TRUE(store.Record(first).ok());
  // The twin names a roll the file has not seen. If the refused record were not undone as a whole,
  // that roll would be left behind and FindRolls would return it.
  GrindRecord twin = FullRecord("NEW", 200, Verdict::kOut);
  twin.uuid = first.uuid;  // the key is taken: the whole grind is refused
  EXPECT_FALSE(store.Record(twin).ok());
  std::vector<RollInfo> rolls;
  ASSERT_TRUE(store.FindRolls("NEW", 10, rolls).ok());
  EXPECT_TRUE(rolls.empty());
  GrindRecord loaded;
  ASSERT_TRUE(store.LoadGrind(first.uuid, loaded).ok());
  EXPECT_EQ(loaded, first);
  // The 30 readings are those of the first grind. The raw connection counts them in the table
  // itself, where readings left by the twin would show although no query of the store lists them.
  EXPECT_EQ(RawConnection(path_).Integer("SELECT COUNT(*) FROM reading"), 30);
}

// The tests below give each grind its own time, so the list of times is enough to check both which
// grinds came back and in what order.
std::vector<std::int64_t> Times(const std::vector<GrindSummary>& summaries) {
  std::vector<std::int64_t> times;
  for (const auto& s : summaries) times.push_back(s.time);
  return times;
}

TEST_F(SqliteHistoryTest, ARollsGrindsComeNewestFirstUpToTheLimit) {
  SqliteHistory store(path_);
  std::vector<GrindRecord> records;
  // The times are shuffled so that neither insertion order nor its reverse passes for newest
  // first. The 500 is the third one in, which makes it records[2] below.
  for (std::int64_t time : {300, 100, 500, 200, 400}) {
    records.push_back(FullRecord("W-1", time, Verdict::kWithin));
    ASSERT_TRUE(store.Record(records.back()).ok());
  }
  // This is the newest grind in the file. If the roll were not filtered on, its 600 would head
  // every list below.
  ASSERT_TRUE(store.Record(FullRecord("W-2", 600, Verdict::kWithin)).ok());
  std::vector<GrindSummary> grinds;
  ASSERT_TRUE(store.RollGrinds("W-1", 3, grinds).ok());
  EXPECT_EQ(Times(grinds), (std::vector<std::int64_t>{500, 400, 300}));
  EXPECT_EQ(grinds[0], SummaryOf(records[2]));
  // The removed stock is compared with a margin because decimal diameters have no exact binary
  // form, so their difference need not be exactly 0.35.
  EXPECT_NEAR(*grinds[0].stockRemoved, 0.35, 1e-9);
  ASSERT_TRUE(store.RollGrinds("W-1", 100, grinds).ok());
  EXPECT_EQ(Times(grinds), (std::vector<std::int64_t>{500, 400, 300, 200, 100}));
  ASSERT_TRUE(store.RollGrinds("W-1", 0, grinds).ok());
  EXPECT_TRUE(grinds.empty());
  // The text "W-" begins both rolls' ids but is neither of them. RollGrinds matches the whole id,
  // unlike FindRolls, which takes a prefix.
  ASSERT_TRUE(store.RollGrinds("W-", 100, grinds).ok());
  EXPECT_TRUE(grinds.empty());
}

TEST_F(SqliteHistoryTest, LastGrindsSpanAllRollsAndFilterOutOfTolerance) {
  SqliteHistory store(path_);
  // Times rise down the table while rolls and verdicts are mixed, so a filter or limit applied
  // wrongly gives a different list of times. Only 10, 30 and 60 are out of tolerance.
  const struct {
    const char* roll;
    std::int64_t time;
    Verdict verdict;
  } grinds[] = {{"A", 10, Verdict::kOut},  {"B", 20, Verdict::kWithin},
                {"C", 30, Verdict::kOut},  {"A", 40, Verdict::kIncomplete},
                {"B", 50, Verdict::kNone}, {"C", 60, Verdict::kOut}};
  for (const auto& g : grinds)
    ASSERT_TRUE(store.Record(FullRecord(g.roll, g.time, g.verdict)).ok());
  std::vector<GrindSummary> last;
  // The newest four come from rolls C, B, A and C. With the filter off, grinds with no verdict or
  // an incomplete one count as well.
  ASSERT_TRUE(store.LastGrinds(4, false, last).ok());
  EXPECT_EQ(Times(last), (std::vector<std::int64_t>{60, 50, 40, 30}));
  ASSERT_TRUE(store.LastGrinds(10, true, last).ok());
  EXPECT_EQ(Times(last), (std::vector<std::int64_t>{60, 30, 10}));
  for (const auto& s : last) EXPECT_EQ(s.verdict, Verdict::kOut);
  // The limit counts grinds after the filter. Cutting to the newest two first would take 60 and
  // 50, and the filter would then leave only 60.
  ASSERT_TRUE(store.LastGrinds(2, true, last).ok());
  EXPECT_EQ(Times(last), (std::vector<std::int64_t>{60, 30}));
}

TEST_F(SqliteHistoryTest, CapabilityTakesThePeriodGrinderAndShapeInTimeOrder) {
  SqliteHistory store(path_);
  // The same shared check runs again in the next test with several readers, so both ways of
  // reading are held to the same answers.
  testing::CheckCapabilityQueries(store);
}

// A long study reads its stretches of time side by side, each on its own connection: the
// same answers as one reader, wherever the stretches are cut (here at every grind).
TEST_F(SqliteHistoryTest, AStudyReadInStretchesSideBySideAnswersAsOneReader) {
  // The second number lets three readers work side by side, and the third allows a stretch as
  // short as one grind, so even the check's small data is split.
  SqliteHistory store(path_, {5000, 3, 1});
  testing::CheckCapabilityQueries(store);
}

TEST_F(SqliteHistoryTest, AStudyReadInStretchesIsTheSampleOneReaderReads) {
  {
    // The writer lives in its own scope, so its connection is closed and all 300 grinds are in the
    // file before either reader opens it.
    SqliteHistory writer(path_);
    for (int i = 0; i < 300; ++i) {
      // Halving i gives every time to two grinds: i = 0 and 1 both fall at 1000, the last two at
      // 1149. Grinds of equal time must keep one order wherever the stretches are cut. The rolls
      // go 0, 7, 14, 21, 5 and so on through 23 ids.
      GrindRecord r = FullRecord("W-" + std::to_string(i * 7 % 23), 1000 + i / 2, Verdict::kWithin);
      // The grinders turn up as 0, 5, 4, 3, 2, 1, so the order of first appearance differs from
      // the order of their names.
      r.grinder = "WS " + std::to_string(i * 5 % 6);
      // This takes i = 4, 21, 38 and so on up to 293: 18 grinds left out and 282 counted.
      if (i % 17 == 4) r.tolerance.reset();  // left out, its grinder named where it stands
      ASSERT_TRUE(writer.Record(r).ok());
    }
  }
  CapabilitySample one, stretches;
  // Both stores read the same file and differ only in the number of readers, one against four.
  SqliteHistory single(path_, {5000, 1, 1});
  SqliteHistory sideBySide(path_, {5000, 4, 1});
  ASSERT_TRUE(single.CapabilityGrinds({"", "", 0, 5000}, one).ok());
  ASSERT_TRUE(sideBySide.CapabilityGrinds({"", "", 0, 5000}, stretches).ok());
  // The sizes have to match before the loops index both samples with the same i, so a difference
  // stops the test here.
  ASSERT_EQ(stretches.counted.size(), one.counted.size());
  // Two short or empty samples would also agree. The bound shows that nearly all of the 282 grinds
  // with a tolerance were compared.
  ASSERT_GT(one.counted.size(), 250u);
  for (std::size_t i = 0; i < one.counted.size(); ++i) {
    const CountedGrind &a = stretches.counted[i], &b = one.counted[i];
    EXPECT_EQ(a.time, b.time) << i;
    // The roll is a number into its own sample's table, and the two tables may number the rolls
    // differently, so the ids are compared. The grinder below is compared by number: joining the
    // stretches has to give grinders the same numbers as a single reader does.
    EXPECT_EQ(stretches.rolls.at(a.roll), one.rolls.at(b.roll)) << i;
    EXPECT_EQ(a.grinder, b.grinder) << i;
    EXPECT_EQ(a.taper, b.taper) << i;
  }
  ASSERT_EQ(stretches.grinders.size(), one.grinders.size());
  // The grinder numbers were found equal above, which means the same grinder only if both tables
  // also hold the same names at the same places.
  for (std::uint32_t i = 0; i < one.grinders.size(); ++i) {
    EXPECT_EQ(stretches.grinders.at(i), one.grinders.at(i));
  }
  ASSERT_EQ(stretches.leftOut.size(), one.leftOut.size());
  for (std::size_t i = 0; i < one.leftOut.size(); ++i) {
    EXPECT_EQ(stretches.leftOut[i].time, one.leftOut[i].time);
    EXPECT_EQ(stretches.leftOut[i].grinder, one.leftOut[i].grinder);
  }
}

// A stretch whose reader cannot open the file (moved away while the study starts) fails
// the study: no sample of the other stretches is shown as the whole.
TEST_F(SqliteHistoryTest, AStretchThatCannotBeReadFailsTheWholeStudy) {
  // With four readers and stretches of one grind, 40 grinds are enough to make the study open
  // further connections beside the one that recorded them.
  SqliteHistory store(path_, {5000, 4, 1});
  for (int i = 0; i < 40; ++i) {
    ASSERT_TRUE(store.Record(FullRecord("W-1", 100 + i, Verdict::kWithin)).ok());
  }
  std::error_code removed;
  // The store's own connection is already open and can go on reading the removed file, but another
  // reader has to find it by its path. The error_code form reports a system that refuses the
  // removal without throwing, and the test is then skipped.
  std::filesystem::remove(path_, removed);
  if (removed) GTEST_SKIP() << "an open file cannot be removed here: " << removed.message();
  CapabilitySample out;
  const HistoryResult result = store.CapabilityGrinds({"", "", 0, 1000}, out);
  EXPECT_FALSE(result.ok());
  // The output stays empty even though some stretches could be read. A caller that overlooked the
  // failure would otherwise have a partial sample in hand.
  EXPECT_TRUE(out.counted.empty());
  EXPECT_TRUE(out.leftOut.empty());
}

// A correction written from a grind is kept with it; the roll's next grind to the same
// target follows it and says how much it helped. One to another target, a grind between,
// or a grind of another roll does not; the same grind corrected again waits anew.
TEST_F(SqliteHistoryTest, ACorrectionIsFollowedByTheRollsNextGrindToTheSameTarget) {
  SqliteHistory store(path_);
  // The lambda uses EXPECT because the ASSERT macros return without a value, which does not
  // compile in a function that returns the record.
  const auto grind = [&](const char* roll, std::int64_t time, const char* grinder) {
    GrindRecord r = FullRecord(roll, time, Verdict::kOut);
    r.grinder = grinder;
    EXPECT_TRUE(store.Record(r).ok());
    return r;
  };
  const GrindRecord first = grind("W-1", 100, "WS 3");
  ASSERT_TRUE(
      store.RecordCorrection({first.uuid, 110, "csv", 0.8, 0.05, 50, "circle h 0.1", 0.006}).ok());
  // This grind is recorded but never passed to FollowCorrection. Recording alone connects nothing,
  // and a correction not yet followed is absent from the effects.
  grind("W-2", 150, "WS 1");  // another roll between: not this correction's
  std::vector<CorrectionEffect> effects;
  ASSERT_TRUE(store.CorrectionEffects(effects).ok());
  EXPECT_TRUE(effects.empty());
  const GrindRecord other = grind("W-1", 200, "WS 1");
  // The roll is right but the target is "cosine h 0.1" while the correction was written for
  // "circle h 0.1", so nothing is linked.
  ASSERT_TRUE(store.FollowCorrection(other, "cosine h 0.1", 0.001).ok());  // another target
  ASSERT_TRUE(store.CorrectionEffects(effects).ok());
  EXPECT_TRUE(effects.empty());
  // The grind after the corrected one was another target's: the next to the same target
  // is not the corrected grind's next, and says nothing of it.
  const GrindRecord later = grind("W-1", 300, "WS 1");
  // The target matches this time, but the grind at 200 stands between this one and the corrected
  // grind at 100, so the correction stays unfollowed.
  ASSERT_TRUE(store.FollowCorrection(later, "circle h 0.1", 0.002).ok());
  ASSERT_TRUE(store.CorrectionEffects(effects).ok());
  EXPECT_TRUE(effects.empty());
  // Corrected again from the newest grind, and followed by the next.
  ASSERT_TRUE(
      store.RecordCorrection({later.uuid, 310, "csv", 1.0, 0.05, 50, "circle h 0.1", 0.004}).ok());
  const GrindRecord next = grind("W-1", 400, "WS 2");
  ASSERT_TRUE(store.FollowCorrection(next, "circle h 0.1", 0.0015).ok());
  // The grind at 400 has already answered the correction. This later one to the same target must
  // not replace its 0.0015 with 0.0001.
  ASSERT_TRUE(store.FollowCorrection(grind("W-1", 500, "WS 2"), "circle h 0.1", 0.0001).ok());
  ASSERT_TRUE(store.CorrectionEffects(effects).ok());
  ASSERT_EQ(effects.size(), 1u);
  // The grinder and the time belong to the corrected grind: "WS 1" and 300, not the follower's "WS
  // 2" and not 310, when the correction was written. The 0.004 comes from the correction and the
  // 0.0015 from the grind that followed.
  EXPECT_EQ(effects[0], (CorrectionEffect{"WS 1", 300, 1.0, 0.004, 0.0015}));
  // Written again from the same grind, the newest correction waits for its next anew.
  ASSERT_TRUE(
      store.RecordCorrection({later.uuid, 320, "csv", 0.5, 0.05, 50, "circle h 0.1", 0.004}).ok());
  ASSERT_TRUE(store.CorrectionEffects(effects).ok());
  EXPECT_TRUE(effects.empty());
}

// The one list of a grind's columns is the table's, in its order: a column added by a
// migration and not to the list (or the other way round) fails here.
TEST_F(SqliteHistoryTest, TheGrindColumnListIsTheTables) {
  // The temporary store creates the file, runs every migration and closes again within this
  // statement, before the raw connection looks at the table.
  ASSERT_TRUE(SqliteHistory(path_).Open().ok());
  // The inner query sorts by column position, so the names are joined in table order. The
  // separator has to be the one GrindColumnList uses, since the two are compared as whole texts.
  const std::string table = RawConnection(path_).Text(
      "SELECT group_concat(name, ', ') FROM "
      "(SELECT name FROM pragma_table_info('grind') ORDER BY cid)");
  EXPECT_EQ(table, GrindColumnList());
}

TEST_F(SqliteHistoryTest, AnExportReadsItsGrindsTogetherInTheOrderAsked) {
  SqliteHistory store(path_);
  testing::CheckExportReads(store, store);
}

TEST_F(SqliteHistoryTest, TheShopsRollsComeWithWhatTheirForecastsNeed) {
  SqliteHistory store(path_);
  testing::CheckAllRolls(store, store);
}

// The name also becomes part of the test's name, so it may hold only letters, digits and
// underscores and must differ from the others. The expected rolls are listed in the order the
// query has to return them.
struct PrefixCase {
  const char* name;
  std::string prefix;
  std::size_t limit;
  std::vector<std::string> rolls;
};

// GoogleTest finds this overload by the argument's namespace and prints the case's name in its
// messages. It has to stay in the same namespace as the struct.
void PrintTo(const PrefixCase& c, std::ostream* os) {
  *os << c.name;
}

class FindRollsTest : public ::testing::TestWithParam<PrefixCase> {};

TEST_P(FindRollsTest, TakesThePrefixLiterally) {
  TempDir dir;
  SqliteHistory store(dir / "history.sqlite");
  // The ids differ in just the ways a pattern search confuses: % and _ as plain characters, AB
  // beside Ab, a letter of two bytes in UTF-8, and one ending in U+10FFFF, the last code point.
  for (const char* roll :
       {"A-1", "A-10", "A-2", "A%1", "A_1", "AB", "Ab", "B-1", "\xC5\x98-1", "A\xF4\x8F\xBF\xBF"}) {
    ASSERT_TRUE(store.Record(FullRecord(roll, 1, Verdict::kNone)).ok());
  }
  std::vector<RollInfo> found;
  ASSERT_TRUE(store.FindRolls(GetParam().prefix, GetParam().limit, found).ok());
  std::vector<std::string> ids;
  for (const auto& r : found) ids.push_back(r.rollId);
  EXPECT_EQ(ids, GetParam().rolls);
}

// With SQLite's LIKE, "A%" and "A_" would match nearly every id that begins with A, and "Ab" would
// bring AB as well, since LIKE ignores ASCII case by default. The order is by bytes: % sorts
// before -, and A-10 comes before A-2. No code point follows U+10FFFF, so a search range cannot
// end at the next one.
INSTANTIATE_TEST_SUITE_P(
    Prefixes, FindRollsTest,
    ::testing::Values(PrefixCase{"Plain", "A-1", 10, {"A-1", "A-10"}},
                      PrefixCase{"PercentIsLiteral", "A%", 10, {"A%1"}},
                      PrefixCase{"UnderscoreIsLiteral", "A_", 10, {"A_1"}},
                      PrefixCase{"CaseCounts", "Ab", 10, {"Ab"}},
                      PrefixCase{"WholeId", "B-1", 10, {"B-1"}},
                      PrefixCase{"EmptyTakesAllInOrder", "", 4, {"A%1", "A-1", "A-10", "A-2"}},
                      PrefixCase{"Limited", "A-", 2, {"A-1", "A-10"}},
                      PrefixCase{"NonAscii", "\xC5\x98", 10, {"\xC5\x98-1"}},
                      PrefixCase{"LastCodePoint", "A\xF4\x8F\xBF\xBF", 10, {"A\xF4\x8F\xBF\xBF"}},
                      PrefixCase{"Nothing", "Z", 10, {}}),
    [](const auto& info) { return info.param.name; });

TEST_F(SqliteHistoryTest, ARollKeepsItsScrapDiameterAndCountsItsGrinds) {
  SqliteHistory store(path_);
  // The variable starts with a value, so the check below shows that the query clears it for an
  // unknown roll and does not merely leave it alone. An unknown roll is no error.
  std::optional<double> scrap = 1.0;
  ASSERT_TRUE(store.ScrapDiameter("W-1", scrap).ok());
  EXPECT_FALSE(scrap);
  // This makes the roll before it has any grinds. The two grinds recorded next must find it there
  // and leave its diameter as it is.
  ASSERT_TRUE(store.SetScrapDiameter("W-1", 590.5).ok());  // before any grind
  ASSERT_TRUE(store.Record(FullRecord("W-1", 1, Verdict::kNone)).ok());
  ASSERT_TRUE(store.Record(FullRecord("W-1", 2, Verdict::kNone)).ok());
  ASSERT_TRUE(store.Record(FullRecord("W-2", 3, Verdict::kNone)).ok());
  ASSERT_TRUE(store.ScrapDiameter("W-1", scrap).ok());
  EXPECT_EQ(scrap, 590.5);
  std::vector<RollInfo> rolls;
  ASSERT_TRUE(store.FindRolls("W-", 10, rolls).ok());
  EXPECT_EQ(rolls, (std::vector<RollInfo>{{"W-1", 590.5, 2}, {"W-2", {}, 1}}));
  ASSERT_TRUE(store.SetScrapDiameter("W-1", 588.0).ok());
  ASSERT_TRUE(store.SetScrapDiameter("W-2", 601.0).ok());
  // Clearing W-1 must leave its two grinds counted and the 601.0 of W-2 in place, which the list
  // below checks together.
  ASSERT_TRUE(store.SetScrapDiameter("W-1", std::nullopt).ok());
  ASSERT_TRUE(store.FindRolls("W-", 10, rolls).ok());
  EXPECT_EQ(rolls, (std::vector<RollInfo>{{"W-1", {}, 2}, {"W-2", 601.0, 1}}));
}

TEST_F(SqliteHistoryTest, QuotesInTextAreDataNotStatements) {
  // Pasted into a quoted literal, this text would end the literal, drop the table and comment out
  // the rest. It has to come back character for character, from the roll's id as well as from the
  // grind.
  const std::string evil = "x'); DROP TABLE grind;--";
  {
    SqliteHistory store(path_);
    GrindRecord record = FullRecord(evil, 7, Verdict::kOut);
    record.grinder = "'; DROP TABLE reading;--";
    record.operatorName = "\"; DELETE FROM roll;--";
    ASSERT_TRUE(store.Record(record).ok());
    ASSERT_TRUE(store.SetScrapDiameter(evil, 500.0).ok());
    std::vector<RollInfo> rolls;
    // The prefix carries a quote too, so the search has to treat it as data just as the writes do.
    ASSERT_TRUE(store.FindRolls("x'", 10, rolls).ok());
    EXPECT_EQ(rolls, (std::vector<RollInfo>{{evil, 500.0, 1}}));
    GrindRecord loaded;
    ASSERT_TRUE(store.LoadGrind(record.uuid, loaded).ok());
    EXPECT_EQ(loaded, record);
  }
  // The tables are counted through a separate connection after the store has closed: one grind,
  // its 30 readings and one roll, so no statement hidden in the text was run.
  RawConnection raw(path_);
  for (const char* table : {"grind", "reading", "roll"}) {
    EXPECT_EQ(raw.Integer(std::string("SELECT COUNT(*) FROM ") + table),
              std::string(table) == "reading" ? 30 : 1)
        << table;
  }
}

TEST_F(SqliteHistoryTest, ConnectionIsDurableAndWriteAhead) {
  // An unusual timeout is chosen so that reading 1234 back shows the option reached the connection
  // and is not some default.
  SqliteHistory store(path_, {.busyTimeoutMs = 1234});
  ASSERT_TRUE(store.Open().ok());
  // Write-ahead mode is kept in the file, but the other three settings belong to each connection
  // and have to be set every time one is opened. With synchronous at FULL the log is synced at
  // every commit. SQLite normally leaves foreign keys unenforced until asked.
  EXPECT_EQ(store.PragmaForTesting("journal_mode"), "wal");
  EXPECT_EQ(store.PragmaForTesting("synchronous"), "2");  // FULL
  EXPECT_EQ(store.PragmaForTesting("foreign_keys"), "1");
  EXPECT_EQ(store.PragmaForTesting("busy_timeout"), "1234");
}

TEST_F(SqliteHistoryTest, EachStoreHasItsOwnConnection) {
  // Told apart by a setting each connection keeps for itself.
  SqliteHistory a(path_, {.busyTimeoutMs = 1111}), b(path_, {.busyTimeoutMs = 2222});
  EXPECT_EQ(a.PragmaForTesting("busy_timeout"), "1111");
  EXPECT_EQ(b.PragmaForTesting("busy_timeout"), "2222");
  // The stores take turns writing to one file, each with the other's connection open. The times
  // are even for A and odd for B, 0 to 19 in all, so no two grinds tie and both lists must have
  // the same order.
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(a.Record(FullRecord("A", 2 * i, Verdict::kWithin)).ok());
    ASSERT_TRUE(b.Record(FullRecord("B", 2 * i + 1, Verdict::kWithin)).ok());
  }
  std::vector<GrindSummary> seenByA, seenByB;
  ASSERT_TRUE(a.LastGrinds(100, false, seenByA).ok());
  ASSERT_TRUE(b.LastGrinds(100, false, seenByB).ok());
  EXPECT_EQ(seenByA.size(), 20u);
  EXPECT_EQ(seenByA, seenByB);
}

TEST_F(SqliteHistoryTest, TheConnectionGoesWithTheStore) {
  {
    SqliteHistory store(path_);
    ASSERT_TRUE(store.Open().ok());
    // A connection in write-ahead mode keeps its log beside the file while it is open.
    EXPECT_EQ(store.PragmaForTesting("journal_mode"), "wal");
    // The log's presence shows that the connection really was open here. Without this, its absence
    // after the scope would prove nothing.
    EXPECT_TRUE(std::filesystem::exists(path_ + "-wal"));
  }
  // The file is closed too: nothing of the write-ahead log is left beside it.
  EXPECT_FALSE(std::filesystem::exists(path_ + "-wal"));
  // SQLite removes both files when the last connection closes in good order. A statement or
  // connection still held would leave them beside the database.
  EXPECT_FALSE(std::filesystem::exists(path_ + "-shm"));
}

// An older file and what it held before the upgrade; `rows` are statements valid at that
// version, `check` counts what must still be there afterwards.
struct UpgradeCase {
  const char* name;
  int fromVersion;  // -1: no file at all
  std::vector<std::string> rows;
  std::string check;
  int expected;
};

void PrintTo(const UpgradeCase& c, std::ostream* os) {
  *os << c.name;
}

// The fixture holds nothing, because each case makes its own folder and prepares its own file.
class UpgradeTest : public ::testing::TestWithParam<UpgradeCase> {};

TEST_P(UpgradeTest, BringsTheFileToTheLatestVersionKeepingItsRows) {
  TempDir dir;
  const std::string path = dir / "history.sqlite";
  // SQLite takes a file of no bytes for an empty database, so version 0 has to be migrated from
  // the start just like a missing file. For -1 neither branch runs.
  if (GetParam().fromVersion == 0) WriteFile(path, "");
  if (GetParam().fromVersion > 0) {
    BuildAtVersion(path, GetParam().fromVersion);
    RawConnection raw(path);
    for (const auto& row : GetParam().rows) raw.Exec(row);
  }
  {
    SqliteHistory store(path);
    // Recording a grind opens the file and so runs the missing migrations first. It also shows
    // that the upgraded tables accept a record of today's form.
    ASSERT_TRUE(store.Record(FullRecord("NEW", 5, Verdict::kWithin)).ok());
  }
  RawConnection raw(path);
  EXPECT_EQ(raw.Integer("SELECT MAX(version) FROM schema_version"), LatestSchemaVersion());
  // The highest version and the number of rows must both equal the latest version, so that a step
  // skipped or entered twice shows.
  EXPECT_EQ(raw.Integer("SELECT COUNT(*) FROM schema_version"), LatestSchemaVersion());
  EXPECT_EQ(raw.Integer(GetParam().check), GetParam().expected);
}

// The rows are given without column names, so they must match version 1's columns in number and
// order, and they go in before any upgrade. The roll precedes its grind and the grind its
// readings, because the later rows refer to the earlier ones.
const std::vector<std::string> kVersion1Grind = {
    "INSERT INTO roll VALUES ('OLD', 580.0)",
    "INSERT INTO grind VALUES ('00000000-0000-4000-8000-000000000001', 9, 'OLD', 'g', 'o', 0, "
    "2, 100, 0.1, 80, 14, 0.0007, 0.6, NULL, NULL, NULL, 'circle', '', NULL, NULL, NULL, NULL, "
    "NULL, NULL, 0, 'p', x'00ff')",
    "INSERT INTO reading VALUES ('00000000-0000-4000-8000-000000000001', 0, 0, 0, 0.1)"};

// The expected counts include the grind NEW that the test itself records. It is the 1 in the first
// two cases, and with the old grind it makes the 2 unsent. The join finds 1, since only OLD has a
// scrap diameter of 580 and its grind has one reading.
INSTANTIATE_TEST_SUITE_P(
    Versions, UpgradeTest,
    ::testing::Values(
        UpgradeCase{"NoFile", -1, {}, "SELECT COUNT(*) FROM grind", 1},
        UpgradeCase{"EmptyFile", 0, {}, "SELECT COUNT(*) FROM grind", 1},
        UpgradeCase{"Version1", 1, kVersion1Grind,
                    "SELECT COUNT(*) FROM grind g JOIN reading r ON r.grind_uuid = g.uuid "
                    "JOIN roll l ON l.roll_id = g.roll_id WHERE l.scrap_diameter = 580",
                    1},
        // A grind kept before the shop had a server waits to be sent too.
        UpgradeCase{"Version1Unsent", 1, kVersion1Grind, "SELECT COUNT(*) FROM unsent_grind", 2}),
    [](const auto& info) { return info.param.name; });

// The bytes show a change of content, and the time shows a file that was written again with the
// same content.
struct FileState {
  std::string bytes;
  std::filesystem::file_time_type modified;
  bool operator==(const FileState&) const = default;
};

FileState StateOf(const std::string& path) {
  return {ReadFile(path), std::filesystem::last_write_time(path)};
}

TEST_F(SqliteHistoryTest, ANewerSchemaIsRefusedAndLeftAlone) {
  BuildAtVersion(path_, LatestSchemaVersion());
  // The temporary connection closes at the end of this statement, so the added row is part of the
  // state taken next.
  RawConnection(path_).Exec("INSERT INTO schema_version VALUES (999, 0)");
  const FileState before = StateOf(path_);
  {
    SqliteHistory store(path_);
    EXPECT_EQ(store.Record(FullRecord("W-1", 1, Verdict::kNone)).problem,
              HistoryProblem::kNewerSchema);
    std::vector<GrindSummary> last;
    const HistoryResult listed = store.LastGrinds(10, false, last);
    EXPECT_EQ(listed.problem, HistoryProblem::kNewerSchema);
    // The detail has to name the version that was found, so that whoever reads the message can
    // tell how new the file is.
    EXPECT_NE(listed.detail.find("999"), std::string::npos) << listed.detail;
    EXPECT_EQ(store.SetScrapDiameter("W-1", 500.0).problem, HistoryProblem::kNewerSchema);
  }
  EXPECT_EQ(StateOf(path_), before);
  // This count comes after the comparison of states, since opening another connection could itself
  // touch the file.
  EXPECT_EQ(RawConnection(path_).Integer("SELECT COUNT(*) FROM grind"), 0);
}

// A real history of some size, its pages interleaved between the tables.
void BuildHistory(const std::string& path) {
  // The store closes when the function returns, so its callers may cut or overwrite the file. An
  // ASSERT that fails in here leaves only this function, not the test that called it.
  SqliteHistory store(path);
  for (int i = 0; i < 200; ++i) {
    GrindRecord r = FullRecord("W-" + std::to_string(i % 7), i, Verdict::kWithin);
    // The protocols alone come to 200 times 1500, or 300,000 bytes, which spreads the history over
    // many pages.
    r.protocolBytes.assign(1500, static_cast<char>('a' + i % 26));
    ASSERT_TRUE(store.Record(r).ok());
  }
}

// The range includes from but not to, and must lie within the file, since the index is not
// checked. The bytes follow from the position alone, 0xA5 at 0 and 0x26 at 1, so every run damages
// the file in the same way.
void Overwrite(const std::string& path, std::size_t from, std::size_t to) {
  std::string bytes = ReadFile(path);
  for (std::size_t i = from; i < to; ++i) bytes[i] = static_cast<char>(0xA5 ^ (i * 131));
  WriteFile(path, bytes);
}

struct BadFileCase {
  const char* name;
  std::function<void(const std::string& path)> make;
  HistoryProblem problem;
};

void PrintTo(const BadFileCase& c, std::ostream* os) {
  *os << c.name;
}

class BadFileTest : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(BadFileTest, IsReportedAndLeftUntouched) {
  TempDir dir;
  const std::string path = dir / "history.sqlite";
  GetParam().make(path);
  // Only a regular file has its bytes compared. A directory has none to read, and reading a FIFO
  // would wait for a writer.
  const bool regular = std::filesystem::is_regular_file(path);
  const FileState before = regular ? StateOf(path) : FileState{};
  // The time is taken for every kind of entry. A directory's time would change if a file were made
  // inside it, so this check covers the cases without bytes.
  const auto modified = std::filesystem::last_write_time(path);
  {
    SqliteHistory store(path, {.busyTimeoutMs = 100});
    std::vector<GrindSummary> last;
    // The limit is above the 200 grinds that BuildHistory writes, so the query has to go through
    // the whole history and meet damage that lies in the middle.
    const HistoryResult listed = store.LastGrinds(1000, false, last);
    EXPECT_EQ(listed.problem, GetParam().problem) << listed.detail;
    EXPECT_FALSE(listed.detail.empty());
    // The writes have to give the same answer as the read, although the store has already failed
    // once and is used again.
    EXPECT_EQ(store.Record(FullRecord("W-1", 1, Verdict::kNone)).problem, GetParam().problem);
    EXPECT_EQ(store.SetScrapDiameter("W-1", 1.0).problem, GetParam().problem);
  }
  if (regular) {
    EXPECT_EQ(StateOf(path), before);
  }
  EXPECT_EQ(std::filesystem::last_write_time(path), modified);
  // The one entry is the bad file itself.
  EXPECT_EQ(testing::FilesIn(dir.path()), 1u);  // no journal or log left beside it
}

// The cases are built in a function because the FIFO depends on the platform, and a preprocessor
// condition cannot portably stand inside the arguments of the macro below. A sound database of
// another program counts as damaged: it must not be given this schema.
std::vector<BadFileCase> BadFiles() {
  std::vector<BadFileCase> cases = {
      BadFileCase{"Directory", [](const std::string& p) { std::filesystem::create_directory(p); },
                  HistoryProblem::kCannotOpen},
      BadFileCase{"GarbageBytes",
                  [](const std::string& p) {
                    // The file gets its size first, because Overwrite changes bytes that are there
                    // and does not lengthen the file.
                    WriteFile(p, std::string(8192, '\0'));
                    Overwrite(p, 0, 8192);
                  },
                  HistoryProblem::kDamaged},
      BadFileCase{"TextFile",
                  [](const std::string& p) {
                    WriteFile(p, "Roll W-17 ground on Monday, crown 0.085 mm.\n");
                  },
                  HistoryProblem::kDamaged},
      BadFileCase{"MiddleOverwritten",
                  [](const std::string& p) {
                    BuildHistory(p);
                    const auto size = std::filesystem::file_size(p);
                    // The first quarter stays whole, including the header and the first page, so
                    // the file still passes for an SQLite database. The damage appears only when
                    // the pages behind it are read.
                    Overwrite(p, size / 4, 3 * size / 4);
                  },
                  HistoryProblem::kDamaged},
      BadFileCase{"Truncated",
                  [](const std::string& p) {
                    BuildHistory(p);
                    // The header survives the cut and still describes a file of twice the length.
                    std::filesystem::resize_file(p, std::filesystem::file_size(p) / 2);
                  },
                  HistoryProblem::kDamaged},
      BadFileCase{
          "AnotherProgramsDatabase",
          [](const std::string& p) { RawConnection(p).Exec("CREATE TABLE invoice (number TEXT)"); },
          HistoryProblem::kDamaged}};
#ifndef _WIN32  // no FIFOs in a Windows folder
  // Opening a FIFO for reading normally waits until something opens it for writing, so this case
  // would hang where the others merely fail.
  cases.push_back(BadFileCase{"Fifo",
                              [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
                              HistoryProblem::kCannotOpen});
#endif
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Files, BadFileTest, ::testing::ValuesIn(BadFiles()),
                         [](const auto& info) { return info.param.name; });

TEST(SqliteHistoryPathTest, AMissingFolderCannotBeOpened) {
  TempDir dir;
  // The folder is neither made nor replaced by another place: the count of 0 below shows that the
  // attempt left nothing in the parent folder.
  SqliteHistory store(dir / "no such folder/history.sqlite");
  std::vector<RollInfo> rolls;
  EXPECT_EQ(store.FindRolls("", 10, rolls).problem, HistoryProblem::kCannotOpen);
  EXPECT_EQ(testing::FilesIn(dir.path()), 0u);
}

TEST_F(SqliteHistoryTest, AReadOnlyFileIsReportedAndLeftUntouched) {
  if (!testing::PermissionBitsBite()) GTEST_SKIP() << "permission bits do not stop root";
  // The history is built and closed while the file is still writable. The mode is changed only
  // afterwards, so the refusals below come from the permission alone.
  BuildHistory(path_);
  testing::SetMode(path_, 0444);
  const FileState before = StateOf(path_);
  {
    SqliteHistory store(path_);
    EXPECT_EQ(store.Record(FullRecord("W-1", 1, Verdict::kNone)).problem,
              HistoryProblem::kReadOnly);
    EXPECT_EQ(store.SetScrapDiameter("W-1", 1.0).problem, HistoryProblem::kReadOnly);
  }
  EXPECT_EQ(StateOf(path_), before);
}

TEST_F(SqliteHistoryTest, ALockedDatabaseIsBusyUntilItsWriterFinishes) {
  // A tenth of a second keeps the two refused writes short. Each waits this long for the lock
  // before it reports kBusy.
  SqliteHistory store(path_, {.busyTimeoutMs = 100});
  ASSERT_TRUE(store.Record(FullRecord("W-1", 1, Verdict::kNone)).ok());
  const std::string before = ReadFile(path_);
  const GrindRecord waiting = FullRecord("W-2", 2, Verdict::kNone);
  {
    RawConnection other(path_);
    // IMMEDIATE takes the write lock at once, while a plain BEGIN would take it only at the first
    // write. The inserted roll stays uncommitted until the rollback.
    other.Exec("BEGIN IMMEDIATE");
    other.Exec("INSERT INTO roll VALUES ('OTHER', NULL)");
    EXPECT_EQ(store.Record(waiting).problem, HistoryProblem::kBusy);
    EXPECT_EQ(store.SetScrapDiameter("W-1", 1.0).problem, HistoryProblem::kBusy);
    std::vector<GrindSummary> last;  // readers are not held up by a writer
    ASSERT_TRUE(store.LastGrinds(10, false, last).ok());
    EXPECT_EQ(last.size(), 1u);
    // In write-ahead mode changes go to the log first, so neither the open transaction nor the
    // refused writes alter the main file.
    EXPECT_EQ(ReadFile(path_), before);
    other.Exec("ROLLBACK");
  }
  // The same record is accepted on the second try. The busy attempt therefore left nothing behind,
  // or the uuid would be taken.
  ASSERT_TRUE(store.Record(waiting).ok());
  GrindRecord loaded;
  EXPECT_TRUE(store.LoadGrind(waiting.uuid, loaded).ok());
}

// The file the former program wrote through Qt SQL (tests/former_history.h says what it
// holds), in a folder of its own: opening it writes the log beside it.
std::string FormerFile(const TempDir& dir) {
  // The tests work on a copy because a store migrates the file it opens, and the fixture has to
  // stay as the former program left it.
  const std::string path = dir / "former.sqlite";
  std::filesystem::copy_file(testing::Utf8(BRIMTAL_FIXTURES "/history-qt-sql.sqlite"),
                             testing::Utf8(path));
  return path;
}

TEST(FormerProgramTest, ItsFileOpensWithEveryRowAndTakesNewGrinds) {
  TempDir dir;
  const std::string path = FormerFile(dir);
  const testing::FormerHistory former = testing::FormerGrinds();
  {
    SqliteHistory store(path);
    for (const GrindRecord& grind : former.grinds) {
      GrindRecord loaded;
      ASSERT_TRUE(store.LoadGrind(grind.uuid, loaded).ok()) << grind.uuid;
      EXPECT_EQ(loaded, grind);
    }
    std::vector<RollInfo> rolls;
    ASSERT_TRUE(store.FindRolls("", 10, rolls).ok());
    // The rolls come in byte order of their ids. NEVER-GROUND has a scrap diameter but no grinds,
    // so a list drawn from the grinds alone would miss it.
    EXPECT_EQ(rolls, (std::vector<RollInfo>{{"B", {}, 1},
                                            {"NEVER-GROUND", 600.25, 0},
                                            {"W-17", 590.5, 1},
                                            {former.grinds[2].rollId, {}, 1}}));
    std::vector<std::string> unsent;
    ASSERT_TRUE(store.UnsentGrinds(10, unsent).ok());
    // The first of the former grinds is missing here because the file already has it as sent. The
    // upgrade must not put it back among those waiting.
    EXPECT_EQ(unsent, (std::vector<std::string>{former.grinds[1].uuid, former.grinds[2].uuid}));
    std::vector<OwedFile> owed;
    ASSERT_TRUE(store.OwedFiles(10, owed).ok());
    EXPECT_EQ(owed, std::vector<OwedFile>{former.owed});
    ASSERT_TRUE(store.Record(FullRecord("W-17", 1800001200, Verdict::kWithin)).ok());
    std::vector<GrindSummary> grinds;
    ASSERT_TRUE(store.RollGrinds("W-17", 10, grinds).ok());
    // One grind is from the former file and one was recorded just above, so old and new rows
    // answer the same query.
    EXPECT_EQ(grinds.size(), 2u);
  }
  RawConnection raw(path);
  EXPECT_EQ(raw.Text("PRAGMA integrity_check"), "ok");
  // The former file comes with seven versions, and opening it adds the eighth. The integrity check
  // before this covers the file after both the migration and the new grind.
  EXPECT_EQ(raw.Integer("SELECT COUNT(*) FROM schema_version"), LatestSchemaVersion());
}

#ifndef _WIN32  // the sqlite3 tool runs on Linux
// What the plain sqlite3 tool prints for a script run on the file at path.
std::string SqliteTool(const TempDir& dir, const std::string& path, const std::string& script) {
  // Each call writes the same script file again, so a script has to finish before the next is
  // written. The tool stops at the first error and its error text joins the output, so a failure
  // shows up in the comparison. The paths stand in single quotes and must not contain one.
  const std::string file = dir / "script.sql";
  WriteFile(file, script);
  return testing::Shell("sqlite3 -batch -bail '" + path + "' < '" + file + "' 2>&1");
}

// The same calls on this program's store write the former program's file, row for row and
// type for type, as another program reads it: so the former program reads it as its own.
// And a file made by hand from the migrations' SQL is this program's too.
TEST(FormerProgramTest, ThisProgramsFileIsTheFormerOnesAsTheSqliteToolReadsIt) {
  TempDir dir;
  // The former file is read only by the sqlite3 tool in this test. No store opens it, so it stays
  // at version 7 while the new file is made at version 8.
  const std::string former = FormerFile(dir), made = dir / "made.sqlite";
  {
    SqliteHistory store(made);
    ASSERT_TRUE(testing::WriteFormerHistory(store));
  }
  // No log is left, so the whole content is in the main file before the tool reads it.
  EXPECT_FALSE(std::filesystem::exists(made + "-wal"));
  // What the former program's file holds, this one's holds the same; since then it has
  // only gained the corrections' table (migration 8), which an older program refuses as
  // a newer schema rather than lose.
  const std::string header =
      "PRAGMA integrity_check;\nPRAGMA journal_mode;\nPRAGMA page_size;\nPRAGMA encoding;\n"
      "PRAGMA user_version;\nPRAGMA application_id;\n"
      "SELECT version FROM schema_version WHERE version <= 7;\n";
  // Filtering on tbl_name leaves out the corrections' table together with any index on it, which a
  // filter on the name alone would miss.
  const std::string schema =
      "SELECT type, name, tbl_name, sql FROM sqlite_master WHERE tbl_name <> 'grind_correction' "
      "ORDER BY name;\n";
  // Every row but the migrations' times, each value with its type (X'..' a blob, '..' text).
  const std::string rows = ".dump grind reading roll unsent_grind unwritten_qdas\n";
  const std::string expected = SqliteTool(dir, former, header + schema + rows);
  // Two failed runs could print the same error and compare equal, so the former file's output is
  // checked first: a sound file in write-ahead mode with pages of 4096 bytes, then versions 1 to
  // 7.
  EXPECT_NE(expected.find("ok\nwal\n4096\nUTF-8\n0\n0\n1\n2\n3\n4\n5\n6\n7\n"), std::string::npos)
      << expected;
  EXPECT_NE(expected.find("INSERT INTO grind VALUES('6f1c2d3e-0000-4000-8000-000000000003'"),
            std::string::npos)
      << expected;
  EXPECT_EQ(SqliteTool(dir, made, header + schema + rows), expected);
  // What the comparison left out is checked here: the new file is at version 8, and its
  // corrections' table exists and is empty.
  EXPECT_EQ(SqliteTool(dir, made,
                       "SELECT max(version) FROM schema_version;\n"
                       "SELECT count(*) FROM grind_correction;\n"),
            "8\n0\n");

  // The script repeats what BuildAtVersion does, but for all versions and through the tool, so the
  // file is made without any of this program's connections.
  std::string migrations;
  for (const Migration& m : Migrations()) {
    for (const auto& statement : MigrationStatements(m.sql, kSqliteEngine)) {
      migrations += statement + ";\n";
    }
    migrations += "INSERT INTO schema_version VALUES (" + std::to_string(m.version) + ", 0);\n";
  }
  const std::string byHand = dir / "by-hand.sqlite";
  const std::string wholeSchema =
      "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY name;\n";
  // No output means that every statement ran, since errors would be printed into it.
  EXPECT_EQ(SqliteTool(dir, byHand, migrations), "");
  EXPECT_EQ(SqliteTool(dir, byHand, wholeSchema), SqliteTool(dir, made, wholeSchema));
  {
    // The store finds the hand-made file already at the latest version, so it has to accept it as
    // it is and write to it.
    SqliteHistory store(byHand);
    ASSERT_TRUE(testing::WriteFormerHistory(store));
  }
  // Only the rows are compared here, because the hand-made file has the corrections' table that
  // the former one lacks.
  EXPECT_EQ(SqliteTool(dir, byHand, rows), SqliteTool(dir, former, rows));
}
#endif

}  // namespace
}  // namespace brimtal
