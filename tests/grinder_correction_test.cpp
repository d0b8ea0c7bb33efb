// The next pass's correction table as the session makes and writes it: from what is
// measured now, in the shop's format, into the grinder's folder or where the operator
// chooses; refused, with the reason, where the readings or the format give none.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "correction/format_catalog.h"
#include "correction/table_format.h"
#include "correction_table_reader.h"
#include "platform/classic_locale.h"
#include "session/correction_check.h"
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

constexpr std::int64_t kNow = 1'798'000'000;  // 2026-12-23

class GrinderCorrectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir.path() / "corrections");
    for (const char* name : {"csv.format", "equidistant.format"}) {
      std::filesystem::copy_file(std::string(BRIMTAL_CORRECTION_FORMATS) + "/" + name,
                                 dir.path() / "corrections" / name);
    }
    WriteFile(dir / "brimtal.CFG", SettingsBytes(1, "old.txt"));
    session = std::make_unique<Session>(dir / "brimtal");
    session->Start();
    // L 2 m, S 100 mm, h 0.1 mm, M 100 mm: eleven points a side.
    for (auto [row, text] : {std::pair{kRowL, "2"}, {kRowS, "100"}, {kRowV, "0.1"}, {kRowM, "100"}})
      ASSERT_EQ(session->Inputs().LeaveRow(row, text).validation.outcome, kAccepted);
    // A '/' of the roll's ID never reaches the file's name as a folder.
    ASSERT_TRUE(session->Measuring().SetRollId("AW-12/3").accepted);
  }
  // Every reading its target less a sag of sag mm at the ends, as a gauge shows it.
  void MeasureWithASag(double sag, std::size_t points = 1000) {
    const std::vector<MeasuringPoint>& at = session->Inputs().points();
    for (std::size_t i = 0; i < at.size() && i < points; ++i) {
      const double share = at[i].x / 1000;
      for (Side side : {Side::kLeft, Side::kRight}) {
        const double reading = at[i].depth - sag * share * share;
        const std::string text = FormatClassic("%.3lf", reading);
        ASSERT_TRUE(session->Measuring().EnterReading(i, side, text).accepted) << text;
      }
    }
  }
  TableFormat Shipped(const char* id) {
    for (const CatalogFormat& f : session->Correction().Formats()) {
      if (f.id == id) return f.parse.format;
    }
    ADD_FAILURE() << id;
    return {};
  }

  TempDir dir;
  std::unique_ptr<Session> session;
};

TEST_F(GrinderCorrectionTest, TheTableGivesBackWhatTheSagTookAndIsTheSameBytesAgain) {
  MeasureWithASag(0.010);
  const CorrectionFile file = session->Correction().Make(kNow);
  ASSERT_TRUE(file.ok()) << file.refusal;
  EXPECT_EQ(file.extension, ".csv");
  EXPECT_EQ(file.fileName.substr(0, 8), "AW-12-3_");
  EXPECT_EQ(session->Correction().Make(kNow).bytes, file.bytes);
  const auto read = testing::ReadCorrectionTable(Shipped("csv"), file.bytes);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->values.size(), 200u);
  EXPECT_DOUBLE_EQ(read->z.front(), -1000);
  EXPECT_DOUBLE_EQ(read->z.back(), 1000);
  // The sag left the ends 10 um short of their depth: the table cuts them deeper, the
  // middle not at all (smoothed, so a little less than all of it at the very ends).
  const double middle = read->values[100];
  EXPECT_NEAR(middle, 0.0, 0.5);
  EXPECT_GT(read->values.front(), 7.0);
  EXPECT_LE(read->values.front(), 10.5);
  EXPECT_NEAR(read->values.front(), read->values.back(), 0.2);
  bool namesTheRoll = false, namesTheGain = false;
  for (const std::string& comment : read->comments) {
    namesTheRoll = namesTheRoll || comment.find("AW-12/3") != std::string::npos;
    namesTheGain = namesTheGain || comment.find("gain") != std::string::npos;
  }
  EXPECT_TRUE(namesTheRoll);
  EXPECT_TRUE(namesTheGain);
}

// From the same grind and settings the same bytes, on Linux and under Windows alike: the
// smoothing's sums and the rounding to the resolution hold to the last digit.
TEST_F(GrinderCorrectionTest, TheTableOfAGrindIsTheSameBytesOnEveryPc) {
  MeasureWithASag(0.010);
  EXPECT_EQ(session->Correction().Make(kNow).bytes,
            ReadFile(std::string(BRIMTAL_FIXTURES) + "/correction_sag.csv"));
}

// The shop's gain and largest correction are the table's.
TEST_F(GrinderCorrectionTest, TheShopsGainAndLargestCorrectionShapeTheTable) {
  MeasureWithASag(0.010);
  CorrectionChoice choice = session->Shop().Correction();
  choice.gain = 0.5;
  ASSERT_TRUE(session->Shop().SetCorrection(choice));
  const auto halved =
      testing::ReadCorrectionTable(Shipped("csv"), session->Correction().Make(kNow).bytes);
  choice.gain = 1.0;
  choice.clamp = 0.004;
  ASSERT_TRUE(session->Shop().SetCorrection(choice));
  const auto clamped =
      testing::ReadCorrectionTable(Shipped("csv"), session->Correction().Make(kNow).bytes);
  ASSERT_TRUE(halved && clamped);
  EXPECT_GT(halved->values.front(), 3.5);
  EXPECT_LT(halved->values.front(), 5.3);
  for (double value : clamped->values) EXPECT_LE(value, 4.0);
  EXPECT_DOUBLE_EQ(clamped->values.front(), 4.0);
  // Settings the table cannot take are refused and nothing changes.
  choice.gain = 2.5;
  EXPECT_FALSE(session->Shop().SetCorrection(choice));
  EXPECT_EQ(session->Shop().Correction().gain, 1.0);
}

// Ends ground too deep: a correction can only take material off, so it lifts the middle's
// cut instead, and what that costs the roll is said on the diameter, as it is measured.
TEST_F(GrinderCorrectionTest, ALiftIsSaidAsTheExtraStockOnTheDiameter) {
  MeasureWithASag(-0.010);
  std::filesystem::create_directories(dir.path() / "cnc");
  CorrectionChoice choice = session->Shop().Correction();
  choice.folder = dir / "cnc";
  ASSERT_TRUE(session->Shop().SetCorrection(choice));
  const CorrectionFile file = session->Correction().Make(kNow);
  ASSERT_TRUE(file.ok()) << file.refusal;
  EXPECT_GT(file.extraStock, 0.007);
  EXPECT_LT(file.extraStock, 0.0105);
  const CorrectionWritten written = session->Correction().WriteIntoFolder(file);
  EXPECT_EQ(written.status, "Correction written: " + written.path + ", extra stock " +
                                FormatClassic("%.3lf", 2 * file.extraStock) +
                                " mm on the diameter");
}

struct RefusedCase {
  const char* name;
  std::size_t points;  // measured from the middle
  TextId reason;
};

class GrinderCorrectionRefusedTest : public GrinderCorrectionTest,
                                     public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(GrinderCorrectionRefusedTest, SaysWhyNoTableIsMade) {
  MeasureWithASag(0.010, GetParam().points);
  const CorrectionFile file = session->Correction().Make(kNow);
  EXPECT_FALSE(file.ok());
  EXPECT_TRUE(file.bytes.empty());
  EXPECT_EQ(file.refusal, TextTable(GetParam().reason, kEnglish));
}

INSTANTIATE_TEST_SUITE_P(Readings, GrinderCorrectionRefusedTest,
                         ::testing::Values(RefusedCase{"none", 0, txCorrectionTooFew},
                                           RefusedCase{"the_middle_alone", 1, txCorrectionTooFew},
                                           RefusedCase{"the_middle_half", 4,
                                                       txCorrectionEndsMissing}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GrinderCorrectionTest, ARefusedReadingOrInputMakesNoTable) {
  MeasureWithASag(0.010);
  ASSERT_FALSE(session->Measuring().EnterReading(3, Side::kLeft, "abc").accepted);
  EXPECT_EQ(session->Correction().Make(kNow).refusal, TextTable(txInputsNotAccepted, kEnglish));
}

// A format the shop's IT broke is refused with its file, line and reason; one that is not
// there, by its name.
TEST_F(GrinderCorrectionTest, ABrokenOrMissingFormatIsNamed) {
  MeasureWithASag(0.010);
  WriteFile(dir / "corrections/csv.format", "name = ours\nunits = um\nline = {z};{correction}\n");
  CorrectionFile file = session->Correction().Make(kNow);
  EXPECT_NE(file.refusal.find("csv.format:2: unknown key: units"), std::string::npos)
      << file.refusal;
  CorrectionChoice choice = session->Shop().Correction();
  choice.format = "fanuc";
  ASSERT_TRUE(session->Shop().SetCorrection(choice));
  file = session->Correction().Make(kNow);
  EXPECT_EQ(file.refusal, std::string(TextTable(txCorrectionFormatMissing, kEnglish)) + ": fanuc");
}

// Into the grinder's folder: a name of its own, never over a table already there (the
// control may be reading it), and nothing half written; a folder that is not there, or
// a file where it should be, is said.
TEST_F(GrinderCorrectionTest, IntoTheGrindersFolderUnderANameOfItsOwn) {
  MeasureWithASag(0.010);
  std::filesystem::create_directories(dir.path() / "cnc");
  CorrectionChoice choice = session->Shop().Correction();
  choice.folder = dir / "cnc";
  ASSERT_TRUE(session->Shop().SetCorrection(choice));
  const CorrectionFile file = session->Correction().Make(kNow);
  const CorrectionWritten first = session->Correction().WriteIntoFolder(file);
  const CorrectionWritten second = session->Correction().WriteIntoFolder(file);
  ASSERT_TRUE(first.written) << first.status;
  ASSERT_TRUE(second.written) << second.status;
  EXPECT_EQ(first.path, dir / ("cnc/" + file.fileName));
  EXPECT_EQ(second.path.substr(second.path.size() - 6), "-2.csv");
  EXPECT_EQ(ReadFile(first.path), file.bytes);
  EXPECT_EQ(ReadFile(second.path), file.bytes);
  EXPECT_EQ(first.status, "Correction written: " + first.path);
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path() / "cnc"))
    ++files;
  EXPECT_EQ(files, 2u);  // no temporary left behind
  for (const std::string& folder : {dir / "unplugged", dir / "brimtal.CFG"}) {
    choice.folder = folder;
    ASSERT_TRUE(session->Shop().SetCorrection(choice));
    const CorrectionWritten refused = session->Correction().WriteIntoFolder(file);
    EXPECT_FALSE(refused.written);
    EXPECT_EQ(refused.status.rfind("Correction not written: Write error!", 0), 0u)
        << refused.status;
  }
}

struct EntryCase {
  const char* name;
  const char* gain;
  const char* clamp;
  CorrectionField field;  // where the check stops; kNone: kept
  double keptGain, keptClamp;
};

void PrintTo(const EntryCase& c, std::ostream* os) {
  *os << c.name;
}

class CorrectionEntryTest : public ::testing::TestWithParam<EntryCase> {};

// What Settings' fields take: the whole field a number in range, a decimal comma a point;
// a typo is refused, never read as the number it starts with.
TEST_P(CorrectionEntryTest, TakesOnlyWhatTheTableCanTake) {
  const EntryCase& c = GetParam();
  const CorrectionCheck check = CheckCorrection("", "csv", c.gain, c.clamp, kEnglish);
  EXPECT_EQ(check.field, c.field);
  if (c.field == CorrectionField::kNone) {
    ASSERT_TRUE(check.choice);
    EXPECT_DOUBLE_EQ(check.choice->gain, c.keptGain);
    EXPECT_DOUBLE_EQ(check.choice->clamp, c.keptClamp);
    EXPECT_EQ(check.text, "");
  } else {
    EXPECT_TRUE(check.refused);
    EXPECT_FALSE(check.choice);
    EXPECT_EQ(check.text, TextTable(txCorrectionSettingRefused, kEnglish));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fields, CorrectionEntryTest,
    ::testing::Values(EntryCase{"defaults", "1", "0.05", CorrectionField::kNone, 1, 0.05},
                      EntryCase{"decimal_comma", " 0,85 ", "0,02", CorrectionField::kNone, 0.85,
                                0.02},
                      EntryCase{"exponent", "2", "1e-3", CorrectionField::kNone, 2, 0.001},
                      EntryCase{"gain_zero", "0", "0.05", CorrectionField::kGain, 0, 0},
                      EntryCase{"gain_above_two", "2.01", "0.05", CorrectionField::kGain, 0, 0},
                      EntryCase{"gain_typo", "1.5x", "0.05", CorrectionField::kGain, 0, 0},
                      EntryCase{"gain_empty", "", "0.05", CorrectionField::kGain, 0, 0},
                      EntryCase{"gain_nan", "nan", "0.05", CorrectionField::kGain, 0, 0},
                      EntryCase{"clamp_negative", "1", "-0.01", CorrectionField::kClamp, 0, 0},
                      EntryCase{"clamp_above_a_mm", "1", "1.5", CorrectionField::kClamp, 0, 0},
                      EntryCase{"clamp_infinite", "1", "inf", CorrectionField::kClamp, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A grinder's folder that is none is said, not refused: the shop may make it later.
TEST(CorrectionEntry, AFolderThatIsNoneIsSaidAndKeptIfAskedAgain) {
  TempDir dir;
  WriteFile(dir / "a file", "x");
  for (const auto& [folder, text] : {std::pair{dir / "unplugged", txCorrectionFolderMissing},
                                     std::pair{dir / "a file", txCorrectionFolderNotAFolder}}) {
    const CorrectionCheck check = CheckCorrection(folder, "csv", "1", "0.05", kEnglish);
    EXPECT_EQ(check.field, CorrectionField::kFolder);
    EXPECT_EQ(check.text, TextTable(text, kEnglish));
    EXPECT_FALSE(check.refused);
    ASSERT_TRUE(check.choice);
    EXPECT_EQ(check.choice->folder, folder);
  }
  EXPECT_EQ(CheckCorrection(dir.path().string(), "csv", "1", "0.05", kEnglish).field,
            CorrectionField::kNone);
}

}  // namespace
}  // namespace brimtal
