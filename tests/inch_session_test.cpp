// The session in inches, without a window: the choice kept in brimtal.ini and never in the
// settings record, the rows typed, checked and shown in inches, and a switch of units with
// values already typed.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "exact_decimals.h"
#include "gauge/line_decoder.h"
#include "history_sqlite/sqlite_history.h"
#include "report/protocol_reader.h"
#include "session/correction_check.h"
#include "session/qdas_export.h"
#include "session/session.h"
#include "settings/preferences.h"
#include "settings_bytes.h"
#include "temp_dir.h"

namespace brimtal {
namespace {

using testing::ReadFile;
using testing::SettingsBytes;
using testing::TempDir;
using testing::WriteFile;

class InchSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(dir / "brimtal.CFG", SettingsBytes(1, "old.txt"));  // English
    session.Start();
  }
  std::string Leave(int row, const char* text) {
    return session.Inputs().LeaveRow(row, text).message;
  }

  TempDir dir;
  Session session{dir / "brimtal", [](const std::string& path) {
                    return std::make_unique<SqliteHistory>(path, SqliteHistoryOptions{});
                  }};
};

using exact::Decimal;
using exact::Divide;
using exact::Int;

TEST_F(InchSessionTest, TheChoiceIsKeptInThePreferencesAndNeverInTheRecord) {
  const std::string record = ReadFile(dir / "brimtal.CFG");
  EXPECT_EQ(session.units(), LengthUnits::kMetric);
  EXPECT_FALSE(session.ChooseUnits(LengthUnits::kMetric));
  EXPECT_TRUE(session.ChooseUnits(LengthUnits::kInch));
  EXPECT_EQ(session.units(), LengthUnits::kInch);
  EXPECT_EQ(session.settings().UnitSystem, 0);
  const std::string ini = ReadFile(dir / "brimtal.ini");
  EXPECT_EQ(ini, "[Brimtal]\ntolerance=\nunits=inch\n");
  // A Calculate saves the record: it stays byte for byte what it was.
  for (auto [row, text] :
       {std::pair{kRowL, "78.74"}, {kRowS, "3.9370"}, {kRowV, "0.0040"}, {kRowM, "11.8110"}}) {
    ASSERT_EQ(session.Inputs().LeaveRow(row, text).validation.outcome, kAccepted) << text;
  }
  ASSERT_FALSE(session.Docs().Calculate(dir / "p.txt").error);
  EXPECT_EQ(ReadFile(dir / "brimtal.CFG"), record);

  // The next run reads inches back; going back to millimetres says so in the file.
  Session next{dir / "brimtal"};
  next.Start();
  EXPECT_EQ(next.units(), LengthUnits::kInch);
  EXPECT_TRUE(next.ChooseUnits(LengthUnits::kMetric));
  EXPECT_EQ(DecodePreferences(ReadFile(dir / "brimtal.ini")).units, "mm");
}

TEST_F(InchSessionTest, AToleranceTypedInInchesIsKeptExactlyForTheNextRun) {
  session.ChooseUnits(LengthUnits::kInch);
  ASSERT_TRUE(session.Measuring().SetTolerance("0.0020").accepted);
  EXPECT_NE(ReadFile(dir / "brimtal.ini").find("tolerance=0.0508\n"), std::string::npos);
  Session next{dir / "brimtal"};
  next.Start();
  EXPECT_EQ(next.Shop().kept().tolerance, 0.002 * 25.4);
  // One typed in millimetres keeps its three decimals.
  session.ChooseUnits(LengthUnits::kMetric);
  ASSERT_TRUE(session.Measuring().SetTolerance("0.01").accepted);
  EXPECT_NE(ReadFile(dir / "brimtal.ini").find("tolerance=0.010\n"), std::string::npos);
}

// Each unit system of the list is brimtal.ini's word for it, read back at the next start.
TEST_F(InchSessionTest, EveryUnitSystemIsKeptForTheNextRun) {
  for (std::int32_t i = kLengthUnitsCount; i-- > 0;) {
    const auto units = static_cast<LengthUnits>(i);
    session.ChooseUnits(units);
    Session next{dir / "brimtal"};
    next.Start();
    EXPECT_EQ(next.units(), units) << kUnitSystemList[static_cast<std::size_t>(i)].key;
  }
}

TEST_F(InchSessionTest, AnUnknownOrMissingWordIsMillimetres) {
  for (const char* text : {"[Brimtal]\nunits=inches\n", "[Brimtal]\nunits=\n", "[Brimtal]\n"}) {
    WriteFile(dir / "brimtal.ini", text);
    Session other{dir / "brimtal"};
    other.Start();
    EXPECT_EQ(other.units(), LengthUnits::kMetric) << text;
  }
}

TEST_F(InchSessionTest, RowsAreTypedAndCheckedInInches) {
  session.ChooseUnits(LengthUnits::kInch);
  // 78.74" is 1999.996 mm: L is kept in metres.
  EXPECT_EQ(Leave(kRowL, "78,74"), "");
  EXPECT_DOUBLE_EQ(session.Inputs().crown().ValL, 1.999996);
  // The bounds in inches, rounded inwards: S 10 mm = 0.393700..." up, h 0.001 mm up to the
  // least figure shown, L 6 m = 236.2204..." down.
  EXPECT_EQ(Leave(kRowS, "0.39"), "Min. value  >  0.3938 inch");
  EXPECT_EQ(Leave(kRowS, "0.3938"), "");
  EXPECT_EQ(Leave(kRowV, "0.00003"), "Min. value  >  0.0001 inch");
  EXPECT_EQ(Leave(kRowV, "0.0001"), "");
  EXPECT_EQ(Leave(kRowL, "236.23"), "Max. value  <  236.22 inch");
  EXPECT_EQ(Leave(kRowL, "236.22"), "");
  // A typo'd exponent is read as the rows read it: "2e" is 2", "2e400" beyond every bound.
  EXPECT_EQ(Leave(kRowL, "2e400"), "Max. value  <  236.22 inch");
  EXPECT_EQ(Leave(kRowS, "2e"), "");
  EXPECT_DOUBLE_EQ(session.Inputs().crown().ValS, 50.8);
  // M is held to half of L: L 100" (2540 mm) lets M reach 1270 mm = 50.0000".
  EXPECT_EQ(Leave(kRowL, "100"), "");
  EXPECT_EQ(Leave(kRowM, "50.0001"), "Max. value  <  50.0000 inch");
  EXPECT_EQ(Leave(kRowM, "50"), "");
}

TEST_F(InchSessionTest, DerivedRowsFollowTheUnits) {
  // L 2 m, S 100 mm, h 0.1 mm: D is 10 km, as the millimetre test has it.
  for (auto [row, text] : {std::pair{kRowL, "2"}, {kRowS, "100"}, {kRowV, "0.1"}}) {
    ASSERT_EQ(session.Inputs().LeaveRow(row, text).validation.outcome, kAccepted);
  }
  ASSERT_TRUE(session.ChooseUnits(LengthUnits::kInch));
  const RowsShown shown = session.Inputs().RowsNow();
  // 2000 mm / 25.4 = 78.7401..."; 100 mm = 3.93700..."; 0.1 mm = 0.0039370...".
  EXPECT_EQ(shown.text[kRowL], "78.74");
  EXPECT_EQ(shown.text[kRowS], "3.9370");
  EXPECT_EQ(shown.text[kRowV], "0.0039");
  EXPECT_FALSE(shown.text[kRowM]);  // never left: its field stays as it is
  // 10 km is 10^7 mm / (25.4 * 63360) = 6.2137... miles.
  EXPECT_EQ(shown.texts.textR, "6.214");
  // Back in millimetres the kept values show as they were typed.
  ASSERT_TRUE(session.ChooseUnits(LengthUnits::kMetric));
  EXPECT_EQ(session.Inputs().RowsNow().text[kRowL], "2.000");
  EXPECT_EQ(session.Inputs().RowsNow().texts.textR, "10.000");
}

TEST_F(InchSessionTest, ARefusedRowKeepsItsTextAndNamesItsBoundInTheNewUnits) {
  EXPECT_EQ(Leave(kRowS, "600"), "Max. value  <  500.000 mm");
  session.ChooseUnits(LengthUnits::kInch);
  const RowsShown shown = session.Inputs().RowsNow();
  EXPECT_FALSE(shown.text[kRowS]);
  EXPECT_EQ(shown.message[kRowS], "Max. value  <  19.6850 inch");
}

TEST_F(InchSessionTest, AFigureTypedInInchesShowsAgainAsTyped) {
  session.ChooseUnits(LengthUnits::kInch);
  for (auto [row, text] :
       {std::pair{kRowL, "78.74"}, {kRowS, "3.9370"}, {kRowV, "0.0040"}, {kRowM, "11.8110"}}) {
    ASSERT_EQ(Leave(row, text), "");
  }
  // 0.0020" is 0.0508 mm: 0.051 in millimetres, 0.0020 again in inches.
  EXPECT_TRUE(session.Measuring().SetTolerance("0.0020").accepted);
  EXPECT_DOUBLE_EQ(*session.Measuring().measurements().tolerance, 0.0508);
  EXPECT_EQ(session.Measuring().ToleranceText(), "0.0020");
  EXPECT_EQ(session.Measuring().SetDiameterBefore("23.6220").shown, "23.6220");
  session.ChooseUnits(LengthUnits::kMetric);
  EXPECT_EQ(session.Measuring().ToleranceText(), "0.051");
  EXPECT_EQ(session.Measuring().DiameterBeforeText(), "599.999");  // 599.9988 mm
  session.ChooseUnits(LengthUnits::kInch);
  EXPECT_EQ(session.Measuring().ToleranceText(), "0.0020");
  const RowsShown shown = session.Inputs().RowsNow();
  EXPECT_EQ(shown.text[kRowL], "78.74");
  EXPECT_EQ(shown.text[kRowS], "3.9370");
  EXPECT_EQ(shown.text[kRowV], "0.0040");
  EXPECT_EQ(shown.text[kRowM], "11.8110");
}

TEST_F(InchSessionTest, AFieldLeftAsItShowsKeepsItsFigureToTheLastBit) {
  // 0.1 mm shows as 0.0039" (0.09906 mm): leaving it so must not make it 0.099 mm.
  ASSERT_EQ(Leave(kRowL, "2"), "");
  ASSERT_EQ(Leave(kRowV, "0.1"), "");
  ASSERT_TRUE(session.Measuring().SetTolerance("0.051").accepted);
  ASSERT_TRUE(session.Measuring().SetDiameterBefore("600.001").accepted);
  session.ChooseUnits(LengthUnits::kInch);
  ASSERT_EQ(session.Inputs().RowsNow().text[kRowV], "0.0039");
  EXPECT_EQ(Leave(kRowV, "0.0039"), "");
  EXPECT_EQ(Leave(kRowL, "78.74"), "");
  EXPECT_TRUE(session.Measuring().SetTolerance("0.0020").accepted);
  EXPECT_TRUE(session.Measuring().SetDiameterBefore("23.6221").accepted);
  EXPECT_EQ(session.Inputs().crown().ValV, 0.1);
  EXPECT_EQ(session.Inputs().crown().ValL, 2.0);
  EXPECT_EQ(session.Measuring().measurements().tolerance, 0.051);
  session.ChooseUnits(LengthUnits::kMetric);
  EXPECT_EQ(session.Measuring().DiameterBeforeText(), "600.001");
  // A figure typed anew is read in the units chosen.
  session.ChooseUnits(LengthUnits::kInch);
  EXPECT_EQ(Leave(kRowV, "0.0040"), "");
  EXPECT_DOUBLE_EQ(session.Inputs().crown().ValV, 0.1016);
}

TEST_F(InchSessionTest, AGaugesMillimetresGoIntoTheCellAsTheirLength) {
  for (auto [row, text] : {std::pair{kRowL, "2"}, {kRowS, "100"}, {kRowV, "0.1"}, {kRowM, "300"}}) {
    ASSERT_EQ(Leave(row, text), "");
  }
  session.ChooseUnits(LengthUnits::kInch);
  // The gauge sends 0.0508 mm: 0.0020" in the cell, 0.0508 mm kept.
  const GaugeReading reading = session.Measuring().TakeGaugeReading(
      ReadingCell{1, Side::kLeft}, GaugeLine{GaugeRefusal::kNone, "0.0508", "0.0508"});
  ASSERT_TRUE(reading.taken) << reading.message;
  EXPECT_EQ(reading.shown, "0.0020");
  EXPECT_DOUBLE_EQ(*session.Measuring().measurements().readings[1].left, 0.0508);
}

TEST(InchQDasOptions, FollowTheUnitsKept) {
  Preferences kept;
  EXPECT_EQ(DfqOptionsOf(kept, kEnglish).units, LengthUnits::kMetric);
  kept.units = "inch";
  EXPECT_EQ(DfqOptionsOf(kept, kEnglish).units, LengthUnits::kInch);
  kept.units = "furlong";
  EXPECT_EQ(DfqOptionsOf(kept, kEnglish).units, LengthUnits::kMetric);
}

TEST(InchCorrectionCheck, TheLargestCorrectionIsTypedInInches) {
  const auto check = [](const char* clamp, std::optional<double> kept = std::nullopt) {
    return CheckCorrection("", "csv", "1", clamp, kEnglish, LengthUnits::kInch, kept);
  };
  ASSERT_TRUE(check("0.0020").choice);
  EXPECT_DOUBLE_EQ(check("0.0020").choice->clamp, 0.0508);
  // 1 mm is 0.03937": 0.0394" is beyond it, and the bound is named at 0.0393 inch.
  const CorrectionCheck beyond = check("0,0394");
  EXPECT_TRUE(beyond.refused);
  EXPECT_EQ(beyond.field, CorrectionField::kClamp);
  EXPECT_EQ(beyond.text, "Gain: above 0 to 2; largest correction: above 0 to 0.0393 inch");
  // The kept 0.05 mm shows as 0.0020" and, left so, stays 0.05 mm.
  EXPECT_EQ(CorrectionClampText(0.05, LengthUnits::kInch), "0.0020");
  EXPECT_EQ(check("0.0020", 0.05).choice->clamp, 0.05);
  // In millimetres as it always was.
  EXPECT_EQ(CheckCorrection("", "csv", "1", "0.05", kEnglish).choice->clamp, 0.05);
  EXPECT_EQ(CheckCorrection("", "csv", "1", "1.5", kEnglish).text,
            "Gain: above 0 to 2; largest correction: above 0 to 1 mm");
}

TEST_F(InchSessionTest, CalculateWritesTheProtocolTheCsvAndTheHistoryFromInches) {
  ASSERT_TRUE(session.ChooseUnits(LengthUnits::kInch));
  // L 78.74", S 3.9370", h 0.0040", M 11.8110": typed as hundredths and ten-thousandths.
  const Int l = 7874, h = 40, m = 118110;
  for (auto [row, text] :
       {std::pair{kRowL, "78.74"}, {kRowS, "3.9370"}, {kRowV, "0,0040"}, {kRowM, "11.8110"}}) {
    ASSERT_EQ(Leave(row, text), "") << text;
  }
  ASSERT_TRUE(session.Measuring().SetTolerance("0.0020").accepted);
  ASSERT_TRUE(session.Measuring().SetRollId("W-1").accepted);
  ASSERT_TRUE(session.Measuring().SetDiameterBefore("23.6220").accepted);
  ASSERT_TRUE(session.Measuring().SetDiameterAfter("23.6120").accepted);
  // Readings in ten-thousandths of an inch, left and right, on the first three points.
  const Int readings[3][2] = {{0, 0}, {20, 10}, {40, 43}};
  for (std::size_t point = 0; point < 3; ++point) {
    for (std::size_t side = 0; side < 2; ++side) {
      const ValueEntry entry = session.Measuring().EnterReading(
          point, side == 0 ? Side::kLeft : Side::kRight, Decimal(readings[point][side], 4));
      ASSERT_TRUE(entry.accepted);
      EXPECT_EQ(entry.shown, Decimal(readings[point][side], 4));
    }
  }
  const WriteOutcome written = session.Docs().Calculate(dir / "p.txt");
  ASSERT_FALSE(written.error);
  EXPECT_TRUE(written.recorded);

  // The protocol is in inches and reopens as such.
  const std::string protocol = ReadFile(dir / "p.txt");
  EXPECT_NE(protocol.find("   Cylinder length          [inch] =   78.74\r\n"), std::string::npos);
  EXPECT_NE(protocol.find("                          0.0020   |       0.0010\r\n"),
            std::string::npos);
  EXPECT_EQ(protocol.find("[mm]"), std::string::npos);
  const std::optional<ParsedProtocol> read = ParseProtocol(protocol);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->units, LengthUnits::kInch);

  // The CSV: distances, targets, readings and deviations in ten-thousandths of an inch.
  const std::string csv = ReadFile(dir / "p.csv");
  EXPECT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_NE(csv.find("Distance [inch],"), std::string::npos) << csv;
  for (Int k = 0; k < 3; ++k) {
    // The target at k M is h (k M / (L/2))^2 = h k^2 m^2 / (2500 l^2) ten-thousandths.
    const Int scale = 2500 * l * l, depth = h * k * k * m * m;
    const Int target = Divide(depth, scale);
    const Int left = readings[k][0], right = readings[k][1];
    // A deviation is the reading less the exact target, rounded once.
    const Int leftDeviation = Divide(left * scale - depth, scale);
    const Int rightDeviation = Divide(right * scale - depth, scale);
    const std::string row = Decimal(k * m, 4) + "," + Decimal(target, 4) + "," + Decimal(left, 4) +
                            "," + Decimal(right, 4) + "," + Decimal(leftDeviation, 4) + "," +
                            Decimal(rightDeviation, 4) + ",";
    EXPECT_NE(csv.find("\r\n" + row), std::string::npos) << row << "\n" << csv;
  }

  // The history keeps millimetres: 0.0020" is 0.0508 mm, 23.6220" is 599.9988 mm.
  std::vector<GrindSummary> grinds;
  ASSERT_TRUE(session.History()->RollGrinds("W-1", 10, grinds).ok());
  ASSERT_EQ(grinds.size(), 1u);
  GrindRecord grind;
  ASSERT_TRUE(session.History()->LoadGrind(grinds[0].uuid, grind).ok());
  EXPECT_EQ(grind.protocolBytes, protocol);
  EXPECT_DOUBLE_EQ(grind.L, 1.999996);
  EXPECT_DOUBLE_EQ(grind.S, 99.9998);
  EXPECT_DOUBLE_EQ(grind.h, 0.1016);
  EXPECT_DOUBLE_EQ(grind.M, 299.9994);
  EXPECT_DOUBLE_EQ(*grind.tolerance, 0.0508);
  EXPECT_DOUBLE_EQ(*grind.diameterBefore, 599.9988);
  EXPECT_DOUBLE_EQ(*grind.diameterAfter, 599.7448);
  ASSERT_EQ(grind.readings.size(), 6u);
  for (const GrindReading& r : grind.readings) {
    const Int k = static_cast<Int>(std::llround(r.x / (m * 25.4 / 10000)));
    EXPECT_DOUBLE_EQ(
        r.value, static_cast<double>(readings[k][r.side == Side::kLeft ? 0 : 1]) * 25.4 / 10000);
  }
}

TEST_F(InchSessionTest, TheScrapWarningNamesTheScrapDiameterInInches) {
  ASSERT_TRUE(session.History()->SetScrapDiameter("W-1", 609.6).ok());  // 24"
  session.ChooseUnits(LengthUnits::kInch);
  ASSERT_TRUE(session.Measuring().SetRollId("W-1").accepted);
  ASSERT_TRUE(session.Measuring().SetDiameterBefore("24.1").accepted);
  EXPECT_EQ(session.Measuring().SetDiameterAfter("23.9").message,
            "The diameter after is below the roll's scrap diameter (24.0000 inch)");
}

TEST_F(InchSessionTest, AnInchProtocolReopensInAMillimetreSessionInInches) {
  ASSERT_TRUE(session.ChooseUnits(LengthUnits::kInch));
  for (auto [row, text] :
       {std::pair{kRowL, "78.74"}, {kRowS, "3.9370"}, {kRowV, "0.0040"}, {kRowM, "11.8110"}}) {
    ASSERT_EQ(Leave(row, text), "");
  }
  ASSERT_TRUE(session.Measuring().EnterReading(1, Side::kLeft, "0.0020").accepted);
  ASSERT_FALSE(session.Docs().Calculate(dir / "p.txt").error);
  const std::string protocol = ReadFile(dir / "p.txt");

  Session other{dir / "other"};
  other.Start();
  EXPECT_EQ(other.units(), LengthUnits::kMetric);
  const Reopening reopened = other.Docs().Reopen(dir / "p.txt");
  ASSERT_TRUE(reopened.opened) << reopened.message;
  EXPECT_TRUE(reopened.unitsChanged);
  EXPECT_EQ(other.units(), LengthUnits::kInch);
  EXPECT_EQ(reopened.textL, "78.74");
  EXPECT_EQ(reopened.textV, "0.0040");
  EXPECT_EQ(reopened.textM, "11.8110");
  ASSERT_EQ(other.Inputs().LeaveRow(kRowS, "3.9370").message, "");
  // Written again, the same bytes.
  ASSERT_FALSE(other.Docs().Calculate(dir / "again.txt").error);
  EXPECT_EQ(ReadFile(dir / "again.txt"), protocol);
}

}  // namespace
}  // namespace brimtal
