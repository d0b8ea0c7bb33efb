// The session's shape in inches, without a window: a point table and a polynomial entered,
// the units switched under them, their fields shown in the new units and left as shown
// without drift, a table imported in inches, the profile's bounds named in inches, and the
// kept shape in brimtal.ini metric whatever the units.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "history_sqlite/sqlite_history.h"
#include "session/session.h"
#include "settings_bytes.h"
#include "temp_dir.h"

namespace brimtal {
namespace {

using testing::ReadFile;
using testing::SettingsBytes;
using testing::TempDir;
using testing::WriteFile;

std::string IniLine(const std::string& ini, const std::string& key) {
  const std::size_t at = ini.find("\n" + key + "=");
  if (at == std::string::npos) return {};
  const std::size_t start = at + key.size() + 2;
  return ini.substr(start, ini.find('\n', start) - start);
}

class InchShapeSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(dir / "brimtal.CFG", SettingsBytes(1, "old.txt"));  // English
    session.Start();
    // L 2 m, S 100, h 0.1 mm, M 500 mm: H is 1000 mm.
    for (auto [row, text] : {std::pair{kRowL, "2"}, {kRowS, "100"}, {kRowV, "0.1"}, {kRowM, "500"}})
      ASSERT_EQ(session.Inputs().LeaveRow(row, text).validation.outcome, kAccepted);
  }
  std::string Ini() const { return ReadFile(dir / "brimtal.ini"); }

  TempDir dir;
  Session session{dir / "brimtal", [](const std::string& path) {
                    return std::make_unique<SqliteHistory>(path, SqliteHistoryOptions{});
                  }};
};

TEST_F(InchShapeSessionTest, ATableAndAPolynomialFollowASwitchOfUnitsAndKeepTheirFigures) {
  CrownInputs& inputs = session.Inputs();
  const std::vector<TablePoint> table = {{-1000, 0.1}, {-250, 0.0254}, {0, 0}, {1000, 0.1}};
  ASSERT_TRUE(inputs.SetPointTable(table).accepted);
  ASSERT_TRUE(inputs.ChooseShape(ShapeKind::kPolynomial).accepted);
  ASSERT_TRUE(inputs.SetShapeCoefficient(1, "-1e-7").accepted);
  ASSERT_TRUE(inputs.SetShapeCoefficient(3, "-2.54e-14").accepted);
  const std::string keptBefore = IniLine(Ini(), "shape_parameters");
  const auto points = inputs.points();

  ASSERT_TRUE(session.ChooseUnits(LengthUnits::kInch));
  // a2 in inches: -1e-7 * 25.4; a4: -2.54e-14 * 25.4^3 = -254 * 16387064e-19.
  const ShapeFields fields = inputs.ShapeFieldTexts();
  EXPECT_EQ(fields.coefficients[0], "0");
  EXPECT_EQ(fields.coefficients[1], "-2.54e-06");
  EXPECT_EQ(fields.coefficients[3], "-4.162314256e-10");
  // The table's cells: 1000 mm is 39.3700787402" at 12 digits, 0.0254 mm is 0.001".
  EXPECT_EQ(inputs.TableFigureText(-1000), "-39.3700787402");
  EXPECT_EQ(inputs.TableFigureText(0.0254), "0.001");
  // Every field left as it shows: nothing changes to the last bit, neither the points
  // nor the kept shape.
  for (std::size_t i = 0; i < 5; ++i) {
    const ShapeChange left = inputs.SetShapeCoefficient(i, fields.coefficients[i]);
    EXPECT_TRUE(left.accepted);
    EXPECT_EQ(left.shown, fields.coefficients[i]);
    EXPECT_FALSE(left.pointsChanged);
  }
  EXPECT_EQ(inputs.shape().coefficients[1], -1e-7);
  EXPECT_EQ(inputs.shape().coefficients[3], -2.54e-14);
  for (const TablePoint& p : table) {
    EXPECT_EQ(inputs.ReadTableFigure(inputs.TableFigureText(p.x), false), p.x);
    EXPECT_EQ(inputs.ReadTableFigure(inputs.TableFigureText(p.depth), true), p.depth);
  }
  EXPECT_EQ(inputs.points(), points);
  // brimtal.ini keeps the shape in millimetres whatever the units.
  EXPECT_EQ(IniLine(Ini(), "shape_parameters"), keptBefore);
  EXPECT_NE(keptBefore.find("a2=-1e-07 "), std::string::npos) << keptBefore;

  // A coefficient typed anew in inches is for x in inches.
  ASSERT_TRUE(inputs.SetShapeCoefficient(1, "-0.000003").accepted);
  EXPECT_DOUBLE_EQ(inputs.shape().coefficients[1], -0.000003 / 25.4);
  ASSERT_TRUE(session.ChooseUnits(LengthUnits::kMetric));
  EXPECT_EQ(inputs.ShapeFieldTexts().coefficients[3], "-2.54e-14");
}

TEST_F(InchShapeSessionTest, TheProfilesBoundsAreNamedInInches) {
  CrownInputs& inputs = session.Inputs();
  ASSERT_TRUE(session.ChooseUnits(LengthUnits::kInch));
  inputs.ChooseShape(ShapeKind::kPolynomial);
  struct Case {
    const char* a2;
    std::string message;
  };
  // a2 for x in inches, at H = 39.37": depth = -a2 * 1550.0031"^2. 10 mm is
  // 0.39370078" (shown 0.3937, the largest four-decimal figure within it); 0.001 mm is
  // 0.0000394" (shown 0.0001 up, the least the bound takes at four decimals).
  const Case cases[] = {
      {"-2e-4", ""},                                             // 0.31" deep
      {"-2e4", "Profile depth: Max. value  <  0.3937 inch"},     // a typo'd exponent
      {"-2.6e-4", "Profile depth: Max. value  <  0.3937 inch"},  // 0.403"
      {"-2.5e-4", ""},                                           // 0.3875"
      {"-1e-9", "Profile depth: Min. value  >  0.0001 inch"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a2);
    const ShapeChange change = inputs.SetShapeCoefficient(1, c.a2);
    ASSERT_TRUE(change.accepted);
    EXPECT_EQ(change.message, c.message);
    EXPECT_EQ(inputs.ProfileAccepted(), c.message.empty());
  }
}

TEST_F(InchShapeSessionTest, ATableImportedInInchesIsKeptInMillimetresOrRefusedInInches) {
  CrownInputs& inputs = session.Inputs();
  ASSERT_TRUE(session.ChooseUnits(LengthUnits::kInch));
  WriteFile(dir / "inch.csv", "x;depth\r\n-40;0,002\r\n0;0\r\n40;0,002\r\n");
  const ShapeChange read = inputs.ImportPointTable((dir / "inch.csv"));
  ASSERT_TRUE(read.accepted) << read.message;
  EXPECT_EQ(read.message, "");
  const std::vector<TablePoint> kept = {{-1016, 0.0508}, {0, 0}, {1016, 0.0508}};
  ASSERT_EQ(inputs.shape().table.size(), kept.size());
  for (std::size_t i = 0; i < kept.size(); ++i) {
    EXPECT_DOUBLE_EQ(inputs.shape().table[i].x, kept[i].x);
    EXPECT_DOUBLE_EQ(inputs.shape().table[i].depth, kept[i].depth);
  }
  // 39" falls short of H = 39.37": the bound is named in inches, rounded up so that the
  // figure named covers it.
  WriteFile(dir / "short.csv", "-39;0,002\r\n0;0\r\n39;0,002\r\n");
  const ShapeChange shortOne = inputs.ImportPointTable((dir / "short.csv"));
  EXPECT_NE(shortOne.message.find("39.3701 inch"), std::string::npos) << shortOne.message;
  EXPECT_FALSE(inputs.ProfileAccepted());
  // Half an inch deep is deeper than 10 mm.
  WriteFile(dir / "deep.csv", "0;0\r\n40;0,5\r\n");
  const ShapeChange deep = inputs.ImportPointTable((dir / "deep.csv"));
  EXPECT_EQ(deep.message, "Profile depth: Max. value  <  0.3937 inch");
  EXPECT_FALSE(inputs.ProfileAccepted());
  // The same depth a hair within 10 mm (0.3937") holds.
  WriteFile(dir / "bound.csv", "0;0\r\n40;0,3937\r\n");
  EXPECT_EQ(inputs.ImportPointTable((dir / "bound.csv")).message, "");
  EXPECT_TRUE(inputs.ProfileAccepted());
}

}  // namespace
}  // namespace brimtal
