// The session's shape: chosen, checked as each parameter is left and as L and h change,
// kept in the preferences, written, reopened and recorded in a real SQLite history.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "history_sqlite/sqlite_history.h"
#include "session/grind_sheet.h"
#include "session/session.h"
#include "settings_bytes.h"
#include "temp_dir.h"
#include "texts/text_table.h"

namespace brimtal {
namespace {

using testing::ReadFile;
using testing::SettingsBytes;
using testing::TempDir;
using testing::WriteFile;

// Drives a real Session over a temporary folder and checks what a change of shape does to targets,
// row texts, readings, plot and documents. Start() gives a session the same four rows, so the
// expected numbers rest on a half length of 1000 mm and points at 0, 500 and 1000 mm. Shapes go in
// through Inputs(), and their effect is read back from Measuring(), Docs() and History(). Sessions
// made within one test share the folder, which is how preferences and protocols pass from one to
// the next.
class ShapeSessionTest : public ::testing::Test {
 protected:
  std::unique_ptr<Session> MakeSession() {
    // The session picks the path and hands it to this factory; the test only chooses the kind of
    // history. Two calls in one test give two sessions on the same base path.
    return std::make_unique<Session>(dir / "brimtal", [](const std::string& path) {
      return std::make_unique<SqliteHistory>(path, SqliteHistoryOptions{});
    });
  }
  // English settings; L 2, S 100, h 0.1, M 500 accepted: points 0, 500, 1000.
  void Start(Session& s) {
    // A later session of the same test must find the settings as the earlier one left them, so the
    // file is written only when there is none.
    if (!std::filesystem::exists(dir / "brimtal.CFG")) {
      WriteFile(dir / "brimtal.CFG", SettingsBytes(1, "old.txt"));
    }
    s.Start();
    // Only the first entry spells out std::pair; the braces after it take their type from it. A
    // failed ASSERT in the loop leaves Start() alone, and the test that called it runs on.
    for (auto [row, text] : {std::pair{kRowL, "2"}, {kRowS, "100"}, {kRowV, "0.1"}, {kRowM, "500"}})
      ASSERT_EQ(s.Inputs().LeaveRow(row, text).validation.outcome, kAccepted);
  }
  // As a member of the fixture the folder outlives the sessions, which are locals of the test
  // bodies.
  TempDir dir;
};

TEST_F(ShapeSessionTest, ACosineChangesTheTargetsAndTheRowsOfDVkAndRk) {
  auto session = MakeSession();
  Start(*session);
  EXPECT_EQ(session->Measuring().Sheet().rows[1].targetText, "0.025");
  // Gives the change of shape a reading to drop: 0.025 was measured against the circle's target,
  // 0.1 * (500 / 1000)^2.
  ASSERT_TRUE(session->Measuring().EnterReading(1, Side::kLeft, "0.025").accepted);
  const ShapeChange chosen = session->Inputs().ChooseShape(ShapeKind::kCosine);
  EXPECT_TRUE(chosen.accepted);
  EXPECT_EQ(chosen.texts.textR, "circle only");
  EXPECT_EQ(chosen.texts.textRK, "circle only");
  // The default angle is 90 degrees: 1 - cos 45 at a quarter of the length.
  EXPECT_TRUE(chosen.pointsChanged);
  EXPECT_EQ(session->Measuring().Sheet().rows[1].targetText, "0.029");
  EXPECT_EQ(session->Measuring().measurements().readings[1], PointReadings{});  // another table
  const ShapeChange angle = session->Inputs().SetShapeAngle("60");
  EXPECT_TRUE(angle.accepted);
  EXPECT_EQ(angle.shown, "60");
  // At 60 degrees the second point gets (1 - cos 30) / (1 - cos 60) = 0.134 / 0.5 = 0.268 of h, so
  // 0.0268 mm.
  EXPECT_EQ(session->Measuring().Sheet().rows[1].targetText, "0.027");
  EXPECT_EQ(session->Measuring().Sheet().values[4].number, "---");
  // The row of h, left again, still says D is the circle's.
  EXPECT_EQ(session->Inputs().LeaveRow(kRowV, "0.1").texts.textVK, "circle only");
  // Back to the circle: its numbers again.
  EXPECT_EQ(session->Inputs().ChooseShape(ShapeKind::kCircle).texts.textR, "10.000");
}

TEST_F(ShapeSessionTest, ABadParameterIsRefusedNamingItsBoundAndHoldsTheDocuments) {
  auto session = MakeSession();
  Start(*session);
  session->Inputs().ChooseShape(ShapeKind::kCosine);
  const ShapeChange zero = session->Inputs().SetShapeAngle("0");
  EXPECT_FALSE(zero.accepted);
  // The field keeps the refused text, and the refusal holds the documents back until a good value
  // replaces it.
  EXPECT_EQ(zero.shown, "0");
  EXPECT_EQ(zero.message, "Min. value  >  0.000 \xB0");
  EXPECT_EQ(session->Docs().DocumentRefusal(), "Correct the refused values first");
  // The decimal comma is read like a point, so 180,5 fails on its bound and not as text, which is
  // how "abc" fails.
  EXPECT_EQ(session->Inputs().SetShapeAngle("180,5").message, "Max. value  <  180.000 \xB0");
  EXPECT_EQ(session->Inputs().SetShapeAngle("abc").message, "Not a number");
  // The upper end belongs to the range, the lower does not: 180 is accepted where 0 was refused,
  // and the documents are released.
  EXPECT_TRUE(session->Inputs().SetShapeAngle("180").accepted);
  EXPECT_EQ(session->Docs().DocumentRefusal(), "");

  // No coefficient has been set yet, so the profile is flat and is refused before anything is
  // typed.
  session->Inputs().ChooseShape(ShapeKind::kPolynomial);
  EXPECT_EQ(session->Inputs().ShapeFieldTexts().message, "Profile depth: Min. value  >  0.001 mm");
  EXPECT_FALSE(session->Docs().DocumentRefusal().empty());
  EXPECT_TRUE(session->Inputs().points().empty());  // no stale targets
  // Index 1 is a2: 1.2e-5 * 1000^2 = 12 mm at the end of the length, above the limit of 10 mm.
  EXPECT_EQ(session->Inputs().SetShapeCoefficient(1, "-1.2e-5").message,
            "Profile depth: Max. value  <  10.000 mm");
  // 1.25e-8 * 1000^2 = 0.0125 mm lies between the two bounds, so the points come back. The field
  // shows the number rewritten with a decimal point, not as typed.
  const ShapeChange cvc = session->Inputs().SetShapeCoefficient(1, "-1,25e-8");
  EXPECT_EQ(cvc.message, "");
  EXPECT_EQ(cvc.shown, "-1.25e-08");
  EXPECT_EQ(session->Inputs().points().size(), 3u);
  EXPECT_EQ(session->Docs().DocumentRefusal(), "");
}

TEST_F(ShapeSessionTest, ATableThatNoLongerCoversTheLengthIsRefusedWhenLChanges) {
  auto session = MakeSession();
  Start(*session);
  EXPECT_TRUE(session->Inputs().SetPointTable({{-1000, 0.1}, {0, 0}, {1000, 0.1}}).accepted);
  EXPECT_EQ(session->Inputs().points().size(), 3u);
  // Half of 3 m is 1500 mm, beyond the table's last x of 1000. The exit from the row of L has to
  // report this, as no shape field was touched.
  const RowExit longer = session->Inputs().LeaveRow(kRowL, "3");
  // The literal is split because a hex escape swallows the hex digits after it: joined, B1 and
  // 1500 would be read as one character.
  EXPECT_EQ(longer.shapeMessage,
            "The table must cover the length \xB1"
            "1500.000 mm");
  EXPECT_TRUE(session->Inputs().points().empty());
  EXPECT_FALSE(session->Docs().DocumentRefusal().empty());
  // The table was kept through the refusal, so going back to 2 m restores the points without
  // entering it again.
  EXPECT_EQ(session->Inputs().LeaveRow(kRowL, "2").shapeMessage, "");
  EXPECT_EQ(session->Inputs().points().size(), 3u);
  // Equal x values do not count as increasing. The table of three lines stays in force.
  EXPECT_EQ(session->Inputs().SetPointTable({{0, 0}, {0, 1}}).message, "x must increase: line 2");
  EXPECT_EQ(session->Inputs().shape().table.size(), 3u);
}

TEST_F(ShapeSessionTest, ImportsATableFileOrRefusesItWithTheLineAndReason) {
  auto session = MakeSession();
  Start(*session);
  WriteFile(dir / "cvc.csv", "x;depth\r\n-1000;-0,02\r\n0;0\r\n1000;0,02\r\n");
  const ShapeChange imported = session->Inputs().ImportPointTable(dir / "cvc.csv");
  EXPECT_TRUE(imported.accepted) << imported.message;
  // The import selects the point table by itself; ChooseShape was not called.
  EXPECT_EQ(session->Inputs().shape().kind, ShapeKind::kPointTable);
  // The depth is -0.02 at -1000 and 0.02 at 1000, so one target per point no longer does and the
  // row gives left and right.
  EXPECT_TRUE(session->Measuring().Sheet().bothSides);
  EXPECT_EQ(session->Measuring().Sheet().rows[2].targetText, "-0.020 / 0.020");

  const CrownShape before = session->Inputs().shape();
  WriteFile(dir / "bad.csv", "x;depth\r\n-1000;0\r\n1000;0\r\n500;0,1\r\n");
  EXPECT_EQ(session->Inputs().ImportPointTable(dir / "bad.csv").message, "line 4: x must increase");
  WriteFile(dir / "words.csv", "0;0\r\n1000;deep\r\n");
  EXPECT_EQ(session->Inputs().ImportPointTable(dir / "words.csv").message, "line 2: Not a number");
  std::filesystem::create_directory(dir / "folder.csv");
  EXPECT_EQ(session->Inputs().ImportPointTable(dir / "folder.csv").message,
            "folder.csv is a folder");
  EXPECT_EQ(session->Inputs().shape(), before);
}

// A coefficient one zero too small makes a profile far below a micrometre: refused as flat,
// with no targets, and nothing of it goes to the plot, the window's or a document's.
TEST_F(ShapeSessionTest, AFlatProfileIsRefusedAndNeverPlotted) {
  auto session = MakeSession();
  Start(*session);
  session->Inputs().ChooseShape(ShapeKind::kPolynomial);
  // At 1000 mm these give depths of 1.25e-94, 1.25e-19 and 0 mm, each below the 0.001 mm bound.
  for (const char* a2 : {"-1.25e-100", "-1.25e-25", "0"}) {
    SCOPED_TRACE(a2);
    const ShapeChange flat = session->Inputs().SetShapeCoefficient(1, a2);
    // accepted speaks for the typed number, which is readable; message speaks for the profile it
    // makes. A caller has to look at both.
    EXPECT_TRUE(flat.accepted);
    EXPECT_EQ(flat.message, "Profile depth: Min. value  >  0.001 mm");
    EXPECT_TRUE(session->Inputs().points().empty());
    const PlotSeries plot = session->Measuring().Plot();
    EXPECT_EQ(plot.halfLength, 0.0);
    EXPECT_TRUE(plot.target.empty());
    EXPECT_TRUE(session->Measuring().Sheet().plot.target.empty());
  }
  // 1.25e-7 * 1000^2 = 0.125 mm is deep enough, and the plot returns with the real half length.
  ASSERT_TRUE(session->Inputs().SetShapeCoefficient(1, "-1.25e-7").accepted);
  EXPECT_EQ(session->Measuring().Plot().halfLength, 1000.0);
  EXPECT_EQ(session->Measuring().Plot().target.size(), 201u);
}

// A file refused by the import leaves the shape, the rows D, VK and RK, the Calculate
// button and the table as they were, and says why.
TEST_F(ShapeSessionTest, ARefusedImportChangesNothingOnTheRows) {
  auto session = MakeSession();
  Start(*session);
  WriteFile(dir / "good.csv",
            "-1000;0,1\r\n-600;0,036\r\n-300;0,009\r\n0;0\r\n300;0,009\r\n600;0,036\r\n"
            "1000;0,1\r\n");
  ASSERT_TRUE(session->Inputs().ImportPointTable(dir / "good.csv").accepted);
  const ShapeChange good = session->Inputs().ShapeNow();
  // Were the good table not ready to calculate, the checks below that it still is would prove
  // nothing.
  ASSERT_TRUE(good.results.readyToCalculate);
  const CrownShape before = session->Inputs().shape();
  const std::vector<MeasuringPoint> points = session->Inputs().points();
  // The fault in each text file comes after two good lines, so an import that applied lines while
  // reading would show up as a changed shape.
  WriteFile(dir / "back.csv", "-1000;0,1\r\n0;0\r\n-500;0,03\r\n1000;0,1\r\n");
  WriteFile(dir / "word.csv", "-1000;0,1\r\n0;0\r\nzero;0\r\n1000;0,1\r\n");
  std::filesystem::create_directory(dir / "folder.csv");
  std::vector<std::pair<const char*, const char*>> files{{"back.csv", "line 3: x must increase"},
                                                         {"word.csv", "line 3: Not a number"},
                                                         {"folder.csv", "folder.csv is a folder"}};
#ifndef _WIN32
  // A plain open of a FIFO for reading waits for a writer, and none comes here: an import that did
  // so would hang the test.
  mkfifo((dir / "fifo.csv").c_str(), 0666);
  WriteFile(dir / "file", "0;0\r\n");
  files.insert(files.end(),
               {{"fifo.csv", "fifo.csv is not a plain file (a FIFO, a device)"},
                {"file/inside.csv", "inside.csv cannot be read: part of the path is a file"}});
#endif
  for (auto [file, reason] : files) {
    SCOPED_TRACE(file);
    const ShapeChange refused = session->Inputs().ImportPointTable(dir / file);
    EXPECT_FALSE(refused.accepted);
    EXPECT_EQ(refused.message, reason);
    // A refusal still carries the results and texts of the shape in force, so showing them on the
    // rows wipes nothing.
    EXPECT_TRUE(refused.results.derivedKnown);
    EXPECT_TRUE(refused.results.readyToCalculate);
    EXPECT_EQ(refused.results.computed, good.results.computed);
    EXPECT_EQ(refused.texts.textR, good.texts.textR);
    EXPECT_EQ(refused.texts.textVK, good.texts.textVK);
    EXPECT_FALSE(refused.pointsChanged);
    EXPECT_EQ(session->Inputs().shape(), before);
    EXPECT_EQ(session->Inputs().points(), points);
  }
  // A table the dialog hands over that is not one is refused the same way.
  const ShapeChange typed = session->Inputs().SetPointTable({{0, 0}, {0, 1}});
  EXPECT_FALSE(typed.accepted);
  EXPECT_TRUE(typed.results.readyToCalculate);
}

// No target, deviation or fitted figure is a negative zero: not in the table, the verdict,
// the CSV, the protocol or the history's sheet of the grind.
TEST_F(ShapeSessionTest, NoTargetDeviationOrFitIsANegativeZero) {
  auto session = MakeSession();
  Start(*session);
  session->Inputs().ChooseShape(ShapeKind::kPolynomial);
  ASSERT_TRUE(session->Inputs().SetShapeCoefficient(1, "-1e-7").accepted);
  ASSERT_TRUE(session->Measuring().SetTolerance("0").accepted);
  ASSERT_TRUE(session->Measuring().SetRollId("W-0").accepted);
  // On target but a hair high at 500 mm left: out of a tolerance of 0 by -0.0001.
  ASSERT_TRUE(session->Measuring().EnterReading(0, Side::kRight, "0").accepted);
  ASSERT_TRUE(session->Measuring().EnterReading(1, Side::kLeft, "0.0249").accepted);
  ASSERT_TRUE(session->Measuring().EnterReading(2, Side::kRight, "0.1").accepted);
  const MeasuringSheet sheet = session->Measuring().Sheet();
  EXPECT_EQ(sheet.rows[0].targetText, "0.000");  // -(a2 * 0 * 0)
  // 0.0249 - 0.025 = -0.0001, which three decimals would print as -0.000; the sign has to follow
  // the rounded figure.
  EXPECT_EQ(sheet.rows[1].deviationText[0], "+0.000");
  // The verdict judges the unrounded deviation, so the point is out of a zero tolerance although
  // its text reads +0.000.
  EXPECT_EQ(sheet.verdict.verdictLine, "Out of tolerance: 500 mm left +0.000");
  const std::string csv = FormatCsv(sheet);
  EXPECT_EQ(csv.find("-0.000"), std::string::npos) << csv;
  ASSERT_EQ(session->Docs().Calculate(dir / "p.txt").statuses.back(), "Done!");
  const std::string protocol = ReadFile(dir / "p.txt");
  EXPECT_EQ(protocol.find("-0.000"), std::string::npos) << protocol;
  std::vector<GrindSummary> grinds;
  ASSERT_TRUE(session->History()->RollGrinds("W-0", 10, grinds).ok());
  ASSERT_EQ(grinds.size(), 1u);
  GrindRecord grind;
  ASSERT_TRUE(session->History()->LoadGrind(grinds[0].uuid, grind).ok());
  // The sheet is built again from the stored record, so its figures are formatted a second time
  // and the minus could return here.
  const MeasuringSheet again = SheetOfGrind(grind, kEnglish);
  EXPECT_EQ(again.rows[0].targetText, "0.000");
  EXPECT_EQ(again.verdict.verdictLine, sheet.verdict.verdictLine);
}

TEST_F(ShapeSessionTest, TheShapeIsKeptForTheNextStart) {
  {
    // The block ends the first session before the file is read and the next session starts on the
    // same folder.
    auto session = MakeSession();
    Start(*session);
    session->Inputs().ChooseShape(ShapeKind::kPolynomial);
    session->Inputs().SetShapeCoefficient(2, "2e-11");
  }
  const std::string ini = ReadFile(dir / "brimtal.ini");
  // Index 2 is a3. The untouched coefficients are written too, as 0.
  EXPECT_NE(ini.find("shape=polynomial\nshape_parameters=a1=0 a2=0 a3=2e-11 a4=0 a5=0\n"),
            std::string::npos)
      << ini;
  auto again = MakeSession();
  // Start() enters rows but no shape, so the polynomial found below comes from the preferences
  // file.
  Start(*again);
  EXPECT_EQ(again->Inputs().shape().kind, ShapeKind::kPolynomial);
  EXPECT_EQ(again->Inputs().shape().coefficients[2], 2e-11);
  EXPECT_EQ(again->Inputs().ShapeFieldTexts().coefficients[2], "2e-11");
  // A damaged shape line is the circle.
  WriteFile(dir / "brimtal.ini", "[Brimtal]\nshape=polynomial\nshape_parameters=a1=x\n");
  auto damaged = MakeSession();
  Start(*damaged);
  EXPECT_EQ(damaged->Inputs().shape().kind, ShapeKind::kCircle);
}

TEST_F(ShapeSessionTest, ACosineGrindIsWrittenReopenedAndRecordedWithItsShape) {
  auto session = MakeSession();
  Start(*session);
  session->Inputs().ChooseShape(ShapeKind::kCosine);
  session->Inputs().SetShapeAngle("120");
  session->Measuring().SetTolerance("0.005");
  ASSERT_TRUE(session->Measuring().SetRollId("W-1").accepted);
  // The target at point 1 is (1 - cos 60) / (1 - cos 120) = 0.5 / 1.5 of h, or 0.0333 mm, so both
  // readings lie within the tolerance of 0.005.
  for (auto [point, side, text] : {std::tuple{0u, Side::kLeft, "0"},
                                   {1u, Side::kLeft, "0.033"},
                                   {1u, Side::kRight, "0.034"},
                                   {2u, Side::kRight, "0.1"}}) {
    ASSERT_TRUE(session->Measuring().EnterReading(point, side, text).accepted);
  }
  const WriteOutcome written = session->Docs().Calculate(dir / "p.txt");
  ASSERT_EQ(written.statuses.back(), "Done!");
  const std::string protocol = ReadFile(dir / "p.txt");

  // Another operator on the circle opens it: the cosine comes back with it.
  std::filesystem::remove(dir / "brimtal.ini");
  auto other = MakeSession();
  Start(*other);
  // With the preferences left in place this session could start on the cosine, and reopening would
  // prove nothing.
  ASSERT_EQ(other->Inputs().shape().kind, ShapeKind::kCircle);
  const Reopening reopened = other->Docs().Reopen(dir / "p.txt");
  ASSERT_TRUE(reopened.opened) << reopened.message;
  EXPECT_EQ(other->Inputs().shape(), session->Inputs().shape());
  EXPECT_EQ(reopened.texts.textR, "circle only");
  ASSERT_EQ(other->Docs().Calculate(dir / "again.txt").statuses.back(), "Done!");
  // Equal bytes show that reopening restored enough to write the same document, not just the
  // shape.
  EXPECT_EQ(ReadFile(dir / "again.txt"), protocol);

  std::vector<GrindSummary> grinds;
  ASSERT_TRUE(session->History()->RollGrinds("W-1", 10, grinds).ok());
  // One grind, although Calculate ran in both sessions: writing the reopened one again adds no
  // second entry.
  ASSERT_EQ(grinds.size(), 1u);
  GrindRecord grind;
  ASSERT_TRUE(session->History()->LoadGrind(grinds[0].uuid, grind).ok());
  EXPECT_EQ(grind.shape, "cosine");
  EXPECT_EQ(grind.shapeParameters, "theta=120");
  EXPECT_EQ(grind.protocolBytes, protocol);
  // Shown again from the history, on the cosine's targets.
  const MeasuringSheet sheet = SheetOfGrind(grind, kEnglish);
  EXPECT_EQ(sheet.rows[1].targetText, "0.033");
  EXPECT_EQ(sheet.shapeLine, "Shape: cosine, T = 120\xB0");
  EXPECT_EQ(sheet.summary, session->Measuring().Sheet().summary);
}

}  // namespace
}  // namespace brimtal
