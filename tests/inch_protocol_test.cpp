// The measuring protocol in inches: its figures against conversions worked in integers
// here (an inch is 25.4 mm, a mile 63360 inches), and every such protocol reopened and
// written back byte for byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "crlf_lines.h"
#include "exact_decimals.h"
#include "geometry/crown_formulas.h"
#include "report/protocol.h"
#include "report/protocol_reader.h"
#include "texts/text_table.h"

namespace brimtal {
namespace {

using testing::CrLfLines;

using exact::Decimal;
using exact::Divide;  // the cases here are no ties
using exact::Int;
using exact::Padded;

// The rows as typed in inches: L in hundredths, h and M in ten-thousandths.
struct Typed {
  Int l, h, m;
};

ProtocolValues Values(Typed t, LengthUnits units = LengthUnits::kInch) {
  ProtocolValues v;
  v.ValL = static_cast<double>(t.l) / 100 * 25.4 / 1000;
  v.ValV = static_cast<double>(t.h) / 10000 * 25.4;
  v.ValM = static_cast<double>(t.m) / 10000 * 25.4;
  v.ValR = CrownDiameter(v.ValL, v.ValV);
  v.ValRK = v.ValR / 2;
  v.units = units;
  return v;
}

// A reading typed in ten-thousandths of an inch, as kept.
double Reading(Int tenThousandths) {
  return static_cast<double>(tenThousandths) / 10000 * 25.4;
}

constexpr Typed kExample{7874, 40, 118110};  // L 78.74", h 0.0040", M 11.8110"

TEST(InchProtocol, TheHeaderNamesInchesAndMilesWithTheirFigures) {
  const std::vector<std::string> l = CrLfLines(FormatProtocol(Values(kExample), kEnglish));
  ASSERT_GT(l.size(), 14u);
  EXPECT_EQ(l[3], "                       h =(L/2)^2 / D");
  EXPECT_EQ(l[5], "   Cylinder length          [inch] =   78.74");
  EXPECT_EQ(l[6], "   Reach over               [inch] =  0.0040");
  // D = (L/2)^2 / h = l^2 / (4 h) in inches (l in hundredths, h in ten-thousandths, so
  // l^2 / 10^4 / (4 h / 10^4)); in thousandths of a mile, * 1000 / 63360.
  const Int milesThousandths = Divide(kExample.l * kExample.l * 1000, 4 * kExample.h * 63360);
  EXPECT_EQ(l[7], "   Diameter Circumscribe     [mil] =" + Padded(Decimal(milesThousandths, 3), 8));
  EXPECT_EQ(l[9], "   Measer Points Distance   [inch] = 11.8110");
}

TEST(InchProtocol, TheTableHoldsDistancesAndTargetsInInches) {
  const ProtocolValues v = Values(kExample);
  const std::vector<std::string> l = CrLfLines(FormatProtocol(v, kEnglish));
  const std::size_t points = ProtocolPoints(v).size();
  ASSERT_EQ(points, 5u);  // 0, M, 2M, 3M and the end at L/2 = 39.37"
  for (Int k = 0; k < 4; ++k) {
    // x = k M; its target h (x / (L/2))^2 = h k^2 m^2 / (50 l)^2 in ten-thousandths.
    const Int x = Divide(k * kExample.m, 100);
    const Int depth =
        Divide(kExample.h * k * k * kExample.m * kExample.m, 2500 * kExample.l * kExample.l);
    EXPECT_EQ(l[14 + 3 * static_cast<std::size_t>(k)],
              Padded(Decimal(x, 2), 7) + Padded(Decimal(depth, 4), 10) + "                  |");
    EXPECT_EQ(l[15 + 3 * static_cast<std::size_t>(k)],
              "                      __________   |   __________");
  }
  EXPECT_EQ(l[26], "  39.37    0.0040                  |");
}

TEST(InchProtocol, TheSummaryAndTheRollSayInches) {
  const ProtocolValues v = Values(kExample);
  Measurements m;
  m.readings.resize(ProtocolPoints(v).size());
  m.readings[0] = {Reading(0), Reading(0)};
  m.readings[1] = {Reading(20), Reading(10)};
  m.readings[2] = {Reading(40), Reading(43)};
  m.tolerance = Reading(20);
  const GrindRoll roll{"W-1", Reading(236220), Reading(236120), "G", "O"};
  const std::vector<std::string> l = CrLfLines(FormatProtocol(v, kEnglish, m, roll));
  const auto has = [&l](const std::string& line) {
    return std::find(l.begin(), l.end(), line) != l.end();
  };
  EXPECT_TRUE(has("                          0.0020   |       0.0010"));
  EXPECT_TRUE(has("   " + std::string(TextTable(txRepTolerance, kEnglish)) + " [inch] =  0.0020"));
  // At 2M the target is h * 4 m^2 / (50 l)^2, and the right reading 0.0043 lies furthest.
  const Int target2 =
      Divide(kExample.h * 4 * kExample.m * kExample.m, 2500 * kExample.l * kExample.l);
  EXPECT_TRUE(has("   Largest deviation        [inch] =" + Padded(Decimal(43 - target2, 4), 8) +
                  "   23.62 right"));
  EXPECT_TRUE(has("   Diameter before          [inch] = 23.6220"));
  EXPECT_TRUE(has("   Diameter after           [inch] = 23.6120"));
  EXPECT_TRUE(has("   Stock removed            [inch] =  0.0100"));
  for (const std::string& line : l) {
    EXPECT_EQ(line.find("[mm]"), std::string::npos) << line;
    EXPECT_EQ(line.find(" mm "), std::string::npos) << line;
  }
}

struct ReopenCase {
  const char* name;
  Typed typed;
  Language language;
  std::vector<std::pair<Int, Int>> readings;  // ten-thousandths, left and right
  std::optional<Int> tolerance;
  bool roll;
};

TEST(InchProtocol, ReopensAndIsWrittenBackByteForByte) {
  const ReopenCase cases[] = {
      {"blank", kExample, kEnglish, {}, std::nullopt, false},
      {"readings, Czech", kExample, kCzech, {{0, 0}, {20, 10}, {40, 43}}, 20, false},
      {"a roll, German", kExample, kGerman, {{0, 1}, {-3, 4}, {12, 15}, {30, 31}}, 5, true},
      {"no tolerance", {23622, 200, 78740}, kEnglish, {{0, 0}, {50, 60}, {190, 200}}, {}, true},
      {"the shortest L", {394, 10, 3938}, kEnglish, {{0, 0}, {2, 1}}, 1, false},
  };
  for (const ReopenCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ProtocolValues v = Values(c.typed);
    Measurements m;
    m.readings.resize(ProtocolPoints(v).size());
    for (std::size_t i = 0; i < c.readings.size() && i < m.readings.size(); ++i) {
      m.readings[i] = {Reading(c.readings[i].first), Reading(c.readings[i].second)};
    }
    if (c.tolerance) m.tolerance = Reading(*c.tolerance);
    GrindRoll roll;
    if (c.roll) roll = {"R 7", Reading(300000), Reading(299000), "Grinder 2", "Operator"};
    const std::string bytes = FormatProtocol(v, c.language, m, roll);
    const std::optional<ParsedProtocol> read = ParseProtocol(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->units, LengthUnits::kInch);
    EXPECT_EQ(read->language, c.language);
    EXPECT_DOUBLE_EQ(read->ValL, v.ValL);
    EXPECT_DOUBLE_EQ(read->ValV, v.ValV);
    EXPECT_DOUBLE_EQ(read->ValM, v.ValM);
    ProtocolValues again{read->ValL, read->ValV, CrownDiameter(read->ValL, read->ValV),
                         v.ValRK,    read->ValM, read->shape,
                         read->units};
    EXPECT_EQ(FormatProtocol(again, read->language, read->measurements, read->roll), bytes);
  }
}

TEST(InchProtocol, AMetricProtocolStaysMetricAndAnEditedOneIsRefused) {
  ProtocolValues metric = Values(kExample, LengthUnits::kMetric);
  metric.ValL = 2.0;
  metric.ValV = 0.1;
  metric.ValM = 300.0;
  metric.ValR = CrownDiameter(2.0, 0.1);
  const std::optional<ParsedProtocol> read = ParseProtocol(FormatProtocol(metric, kEnglish));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->units, LengthUnits::kMetric);

  std::string bytes = FormatProtocol(Values(kExample), kEnglish);
  ASSERT_TRUE(ParseProtocol(bytes));
  const std::size_t at = bytes.find("  0.0040\r\n");
  ASSERT_NE(at, std::string::npos);
  bytes.replace(at, 8, "  0.0041");  // h, but the targets below are h's of 0.0040
  EXPECT_FALSE(ParseProtocol(bytes));
  // An inch figure under a millimetre label is no protocol either.
  std::string mixed = FormatProtocol(Values(kExample), kEnglish);
  mixed.replace(mixed.find("Reach over               [inch] ="), 33,
                "Reach over                 [mm] =");
  EXPECT_FALSE(ParseProtocol(mixed));
}

TEST(InchProtocol, AProfileOfAnotherShapeReopensInInches) {
  ProtocolValues v = Values(kExample);
  v.shape.kind = ShapeKind::kCosine;
  v.shape.angle = 60;
  Measurements m;
  m.readings.resize(ProtocolPoints(v).size());
  m.readings[1] = {Reading(3), Reading(4)};
  m.tolerance = Reading(10);
  const std::string bytes = FormatProtocol(v, kEnglish, m);
  EXPECT_NE(bytes.find("h(x)[inch]"), std::string::npos);
  const std::optional<ParsedProtocol> read = ParseProtocol(bytes);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->units, LengthUnits::kInch);
  EXPECT_EQ(read->shape.kind, ShapeKind::kCosine);
  ProtocolValues again{read->ValL, read->ValV, 0.0, 0.0, read->ValM, read->shape, read->units};
  EXPECT_EQ(FormatProtocol(again, kEnglish, read->measurements, read->roll), bytes);
}

}  // namespace
}  // namespace brimtal
