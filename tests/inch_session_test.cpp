// The session in inches, without a window: the choice kept in brimtal.ini and never in the
// settings record, the rows typed, checked and shown in inches, and a switch of units with
// values already typed.

#include <gtest/gtest.h>

#include <string>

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
  Session session{dir / "brimtal"};
};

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

}  // namespace
}  // namespace brimtal
