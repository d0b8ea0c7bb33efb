// The measuring sheet: one model for the table, the plot, the PDF and the CSV.

#include "session/measuring_sheet.h"

#include <gtest/gtest.h>

#include "crlf_lines.h"

#include <string>
#include <vector>

#include "geometry/crown_formulas.h"
#include "report/protocol.h"
#include "texts/text_table.h"
#include "words/signed_zero.h"

namespace brimtal {
namespace {

// L 2 m, h 0.1 mm, M 300 mm: points 0, 300, 600, 900 and 1000.
struct Example {
  CrownState crown;
  // Runs parallel to the readings: the pair at index i belongs to the point at index i, so index 3
  // is 900 mm in the table tests.
  std::vector<MeasuringPoint> points;
  Measurements measurements;

  // R is worked out from L and h before the points, because MeasuringPoints takes it. A test that
  // changes L, h or M afterwards keeps the old R and points unless it sets them again.
  Example() {
    crown.ValL = 2;
    crown.ValS = 50;
    crown.ValV = 0.1;
    crown.ValM = 300;
    // The values count only with their flags set: clearing OkV alone empties the plot, though ValV
    // still holds 0.1.
    crown.OkL = crown.OkS = crown.OkV = crown.OkM = 1;
    crown.ValR = CrownDiameter(2, 0.1);
    points = MeasuringPoints(crown.ValL, crown.ValR, crown.ValM);
    measurements.tolerance = 0.005;
    // Left, then right. The targets are 0, 0.009, 0.036, 0.081 and 0.1, about 0.1 * (x / 1000)^2,
    // so the left reading at 900 is the only one off by more than 0.005. Two sides are left unread
    // to cover the gaps.
    measurements.readings = {{0.001, -0.001},
                             {0.012, 0.008},
                             {std::nullopt, 0.036},
                             {0.121, 0.080},
                             {0.100, std::nullopt}};
  }
  // Takes the members as they stand at the call, so a test alters them first.
  SheetSource Source(Language language) const { return {crown, points, measurements, language}; }
};

// A blank line has to stay an entry of its own, since the CSV test looks for it at index 6.
std::vector<std::string> Lines(const std::string& bytes) {
  return testing::CrLfLines(bytes);
}

TEST(MeasuringSheet, RowsCarryTheProtocolsNumbersAndOneMarkPerReading) {
  const Example example;
  const MeasuringSheet sheet = MakeMeasuringSheet(example.Source(kEnglish));
  // Stops the test here if rows are missing, as rows[3] below would then be out of range.
  ASSERT_EQ(sheet.rows.size(), 5u);
  const SheetRow& row = sheet.rows[3];
  EXPECT_EQ(row.distanceText, "900");
  EXPECT_EQ(row.targetText, "0.081");
  EXPECT_EQ(row.readingText[0], "0.121");
  // 0.121 - 0.081 = 0.040, eight times the tolerance. The table's text carries the plus sign; the
  // CSV's does not.
  EXPECT_EQ(row.deviationText[0], "+0.040");
  EXPECT_EQ(row.deviationText[1], "-0.001");
  EXPECT_EQ(row.mark[0], Mark::kOut);
  EXPECT_EQ(row.mark[1], Mark::kWithin);
  // Where nothing was read, nothing is shown or judged.
  EXPECT_EQ(sheet.rows[2].readingText[0], "");
  EXPECT_EQ(sheet.rows[2].mark[0], Mark::kNone);
  EXPECT_EQ(sheet.headings[0], "Distance [mm]");
  // The last of eight columns, with the right side's mark; the left's is the one before it.
  EXPECT_EQ(sheet.headings[7], "R");
}

TEST(MeasuringSheet, WithoutAToleranceNothingIsMarked) {
  Example example;
  example.measurements.tolerance.reset();
  const MeasuringSheet sheet = MakeMeasuringSheet(example.Source(kCzech));
  for (const SheetRow& row : sheet.rows) {
    EXPECT_EQ(row.mark[0], Mark::kNone);
    EXPECT_EQ(row.mark[1], Mark::kNone);
  }
  // The plot carries marks of its own, so they are checked apart from the rows'.
  for (const PlotReading& reading : sheet.plot.readings) EXPECT_EQ(reading.mark, Mark::kNone);
  EXPECT_EQ(sheet.verdict.verdict, Verdict::kNone);
}

TEST(MeasuringSheet, MarksHaveASymbolBesideTheirColour) {
  EXPECT_EQ(MarkSymbol(Mark::kWithin), "\xE2\x9C\x93");
  EXPECT_EQ(MarkSymbol(Mark::kOut), "\xE2\x9C\x97");
  EXPECT_EQ(MarkSymbol(Mark::kNone), "");
  // Both colours are dereferenced below, so the test must stop here if one is absent.
  ASSERT_TRUE(MarkBackground(Mark::kWithin) && MarkBackground(Mark::kOut));
  // Only the leading channel is fixed, which leaves the exact shades free to change.
  EXPECT_GT(MarkBackground(Mark::kOut)->red, MarkBackground(Mark::kOut)->green);
  EXPECT_GT(MarkBackground(Mark::kWithin)->green, MarkBackground(Mark::kWithin)->red);
  EXPECT_FALSE(MarkBackground(Mark::kNone));
}

TEST(MeasuringSheet, VerdictAndFitAreTwoLinesInTheLanguage) {
  const Example example;
  const SheetVerdict en = MakeSheetVerdict(example.Source(kEnglish));
  EXPECT_EQ(en.verdict, Verdict::kOut);
  EXPECT_EQ(en.verdictLine, "Out of tolerance: 900 mm left +0.040");
  // The achieved figure comes from the fit and is not pinned; only the 15 characters before it and
  // the target h after it are.
  EXPECT_EQ(en.fitLine.substr(0, 15), "Achieved crown ");
  EXPECT_NE(en.fitLine.find("(h 0.100)"), std::string::npos);
  const SheetVerdict de = MakeSheetVerdict(example.Source(kGerman));
  // Everything before the first colon must be the table's own wording; the reading that is out
  // follows it.
  EXPECT_EQ(de.verdictLine.substr(0, de.verdictLine.find(':')), TextTable(txVerdictOut, kGerman));
}

TEST(MeasuringSheet, ATaperThatRoundsToZeroHasNoSign) {
  // A symmetric roll: the fitted taper is zero or a hair below it.
  Example example;
  example.measurements.readings = {
      {0.0, 0.0}, {0.009, 0.009}, {0.036, 0.036}, {0.081, 0.081}, {0.1, 0.1}};
  // A left side deeper by 0.0000001 mm tips the fitted taper just below zero, far too little to
  // show in three decimals.
  example.measurements.readings[1].left = 0.0090001;
  // The same evaluation the verdict rests on, made here to look at the unrounded taper; 1000 is
  // half of L in mm.
  const Evaluation evaluation =
      Evaluate(example.points, example.measurements.readings, example.measurements.tolerance, 1000);
  ASSERT_TRUE(evaluation.fit);
  // With a taper of zero or above, the sign checks below would pass without testing anything.
  ASSERT_LT(evaluation.fit->taper, 0) << "the case must be a negative zero";
  const SheetVerdict verdict = MakeSheetVerdict(example.Source(kEnglish));
  // On an empty line size() - 6 would wrap to a huge position and substr would throw.
  ASSERT_FALSE(verdict.fitLine.empty());
  EXPECT_EQ(verdict.fitLine.substr(verdict.fitLine.size() - 6), "+0.000") << verdict.fitLine;
  const std::vector<std::string> summary = SummaryLines(
      example.points, example.measurements, evaluation,
      {example.crown.ValL, example.crown.ValV, example.crown.ValR, 0.5, 300}, kEnglish);
  // Guards against a loop that matches no line and so checks nothing.
  bool found = false;
  for (const std::string& line : summary) {
    if (line.find(TextTable(txRepTaper, kEnglish)) == std::string::npos) continue;
    found = true;
    // The summary prints no plus sign, so three spaces stand before the figure; a minus would take
    // the place of the last one.
    EXPECT_EQ(line.substr(line.size() - 8), "   0.000") << line;
  }
  EXPECT_TRUE(found);
}

TEST(MeasuringSheet, PlotSeriesFollowTheTargetReadingsAndFit) {
  const Example example;
  const PlotSeries plot = MakePlotSeries(example.Source(kEnglish));
  EXPECT_EQ(plot.halfLength, 1000);
  ASSERT_FALSE(plot.target.empty());
  EXPECT_EQ(plot.target.front().x, -1000);
  EXPECT_EQ(plot.target.back().x, 1000);
  EXPECT_DOUBLE_EQ(plot.target.back().depth, ProfileDepth(1000, example.crown.ValR));
  // Two for each measuring point, 10 here, so the middle is counted once per side.
  EXPECT_EQ(plot.points.size(), 2 * example.points.size());
  // Ten places less the two sides without a reading.
  EXPECT_EQ(plot.readings.size(), 8u);
  EXPECT_FALSE(plot.fit.empty());
  // The reading at -900 is the one out of tolerance.
  int out = 0;
  for (const PlotReading& r : plot.readings) {
    if (r.mark != Mark::kOut) continue;
    ++out;
    // Left readings lie at negative x.
    EXPECT_EQ(r.at.x, -900);
  }
  EXPECT_EQ(out, 1);
}

TEST(MeasuringSheet, NothingToPlotUntilLAndHAreAccepted) {
  Example example;
  example.crown.OkV = 0;
  EXPECT_EQ(MakePlotSeries(example.Source(kEnglish)).halfLength, 0);
  EXPECT_TRUE(MakePlotSeries(example.Source(kEnglish)).target.empty());
}

TEST(Spreadsheet, FollowsTheLanguagesSeparatorAndDecimalMark) {
  const Example example;
  const std::string en = FormatCsv(MakeMeasuringSheet(example.Source(kEnglish)));
  // Skips the three bytes of the UTF-8 byte order mark, which would otherwise stick to the first
  // heading.
  const auto enLines = Lines(en.substr(3));
  EXPECT_EQ(en.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_EQ(enLines[0], "Distance [mm],Target,Left (-x),Right (+x),Deviation L,Deviation R,L,R");
  // Unlike the table's "300" and "+0.003", the file gives distances three decimals and deviations
  // no plus sign.
  EXPECT_EQ(enLines[2], "300.000,0.009,0.012,0.008,0.003,-0.001,\xE2\x9C\x93,\xE2\x9C\x93");
  // The unread left side leaves its reading, deviation and mark empty but keeps their separators,
  // so the right side stays in its columns.
  EXPECT_EQ(enLines[3], "600.000,0.036,,0.036,,0.000,,\xE2\x9C\x93");
  EXPECT_EQ(enLines[4], "900.000,0.081,0.121,0.080,0.040,-0.001,\xE2\x9C\x97,\xE2\x9C\x93");
  const auto deLines = Lines(FormatCsv(MakeMeasuringSheet(example.Source(kGerman))).substr(3));
  EXPECT_EQ(deLines[2], "300,000;0,009;0,012;0,008;0,003;-0,001;\xE2\x9C\x93;\xE2\x9C\x93");
  // Below the table, after a blank line: the next pass, its figure a number of its own.
  ASSERT_EQ(deLines.size(), 9u);
  EXPECT_EQ(deLines[6], "");
  // 26 counts bytes, not characters: each of the two umlauts takes two. The literal is split after
  // the first because "be" would be read as more digits of the hex escape.
  EXPECT_EQ(deLines[7].substr(0, 26),
            "\xC3\x9C"
            "berh\xC3\xB6hung zugeben [mm];");
  ASSERT_GE(enLines.size(), 9u);
  const MeasuringSheet sheet = MakeMeasuringSheet(example.Source(kEnglish));
  ASSERT_EQ(sheet.nextPass.size(), 2u);
  // The expected line is built from the sheet's own figure and words, so this checks the layout
  // and not the correction's result.
  EXPECT_EQ(enLines[7], "Crown to add [mm]," +
                            FormatWithoutNegativeZero("%.3lf", sheet.nextPass[0].figure) + "," +
                            sheet.nextPass[0].words);
  // English words hold no comma; a German one holds its separator's neighbour and is whole.
  EXPECT_EQ(deLines[8].find('"'), std::string::npos);
}

TEST(Spreadsheet, ClipboardHoldsTheChosenRowsTabSeparated) {
  const Example example;
  // The numbers are row indexes, and the rows come out in the order given: 900 before 300, under
  // the headings.
  const std::string text = FormatTabSeparated(MakeMeasuringSheet(example.Source(kEnglish)), {3, 1});
  EXPECT_EQ(text,
            "Distance [mm]\tTarget\tLeft (-x)\tRight (+x)\tDeviation L\tDeviation R\tL\tR\n"
            "900.000\t0.081\t0.121\t0.080\t0.040\t-0.001\t\xE2\x9C\x97\t\xE2\x9C\x93\n"
            "300.000\t0.009\t0.012\t0.008\t0.003\t-0.001\t\xE2\x9C\x93\t\xE2\x9C\x93\n");
}

// English spreadsheets take a decimal point; the others a decimal comma, and ';' between
// fields so that the comma stays the number's.
TEST(SpreadsheetFormat, FollowsEachLanguagesDecimalSeparator) {
  // The element type is deduced from the first entry alone, which is why only that one spells out
  // std::tuple.
  for (const auto& [code, field, decimal] : {std::tuple{"cs", ';', ','},
                                             {"en", ',', '.'},
                                             {"de", ';', ','},
                                             {"sk", ';', ','},
                                             {"pl", ';', ','}}) {
    const SpreadsheetFormat format = SpreadsheetFormatFor(*LanguageOfCode(code));
    EXPECT_EQ(format.separator, field) << code;
    EXPECT_EQ(format.decimalMark, decimal) << code;
  }
}

}  // namespace
}  // namespace brimtal
