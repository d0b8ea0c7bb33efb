// A shape's parameters in inches: a point table's x and depth and a polynomial's
// coefficients against conversions worked in integers here (an inch is 254/10 mm, a_k in
// inches is a_k in mm times 25.4^(k-1)), a figure shown in the other units and left as it
// is never drifting, and the inch protocol of each shape written, reopened and written back.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "crlf_lines.h"
#include "exact_decimals.h"
#include "geometry/crown_formulas.h"
#include "geometry/shape_text.h"
#include "geometry/shape_units.h"
#include "report/protocol.h"
#include "report/protocol_reader.h"

namespace brimtal {
namespace {

using testing::CrLfLines;

using exact::Divide;  // no ties among the cases
using exact::Int;
using exact::Padded;
// Figures as a drawing writes them, without trailing zeros.
constexpr auto Decimal = exact::TrimmedDecimal;

Int Power(Int base, int exponent) {
  Int p = 1;
  for (int i = 0; i < exponent; ++i) p *= base;
  return p;
}

// mantissa * 10^exponent as %g writes a small figure: "1.29032e-08".
std::string Scientific(Int mantissa, int exponent) {
  std::string digits = std::to_string(mantissa);
  const int shown = exponent + static_cast<int>(digits.size()) - 1;
  std::string text = digits.substr(0, 1);
  if (digits.size() > 1) text += "." + digits.substr(1);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  char e[16];
  std::snprintf(e, sizeof e, "e%c%02d", shown < 0 ? '-' : '+', shown < 0 ? -shown : shown);
  return text + e;
}

struct FigureCase {
  const char* name;
  double kept;  // millimetres, as kept
  ShapeFigure figure;
  std::string inches;  // worked in integers
};

std::vector<FigureCase> FigureCases() {
  return {
      // x = 1000 mm: 10000 / 254 inches, at 12 significant digits (10 decimals).
      {"a table's end", 1000.0, kTableLength, Decimal(Divide(1000 * Power(10, 11), 254), 10)},
      {"an inch", 25.4, kTableLength, "1"},
      {"a negative x", -1016.0, kTableLength, "-40"},
      {"a depth of 0.0508 mm", 0.0508, kTableLength, "0.002"},
      // 0.1 mm: 1 / 254 inches, 12 significant digits from the 3rd decimal on.
      {"a depth of 0.1 mm", 0.1, kTableLength, Decimal(Divide(Power(10, 14), 254), 14)},
      {"zero", 0.0, kTableLength, "0"},
      // a1 has no unit: depth and x are both lengths.
      {"a1", -2.5e-4, CoefficientFigure(0), "-0.00025"},
      // a2 in 1/mm: -125e-8 * 254 / 10 = -31750e-9.
      {"a2", -1.25e-6, CoefficientFigure(1), Decimal(-125 * 254, 9)},
      // a3 in 1/mm^2: 2e-11 * 254^2 / 10^2 = 129032e-13.
      {"a3", 2e-11, CoefficientFigure(2), Scientific(2 * 254 * 254, -13)},
      // a4: 7e-14 * 254^3 / 10^3 = 7 * 16387064e-17, 12 significant digits of 114709448.
      {"a4", 7e-14, CoefficientFigure(3), Scientific(7 * 16387064, -17)},
      // a5: 3e-17 * 254^4 / 10^4 = 3 * 4162314256e-21 = 12486942768e-21.
      {"a5", 3e-17, CoefficientFigure(4), Scientific(Int{3} * 4162314256, -21)},
  };
}

TEST(ShapeUnits, EachFigureShowsInInchesAsTheIntegersWorkIt) {
  for (const FigureCase& c : FigureCases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShapeFigureText(c.kept, c.figure, LengthUnits::kInch), c.inches);
    // In millimetres the text is the one it always was.
    EXPECT_EQ(ShapeFigureText(c.kept, c.figure, LengthUnits::kMetric), ShortestNumber(c.kept));
    // Typed in inches, the figure is kept in millimetres within its shown digits.
    const std::optional<double> typed = ReadShapeFigure(c.inches, c.figure, LengthUnits::kInch);
    ASSERT_TRUE(typed);
    EXPECT_NEAR(*typed, c.kept, std::fabs(c.kept) * 1e-11);
  }
}

TEST(ShapeUnits, AFigureShownInTheOtherUnitsAndLeftNeverDrifts) {
  // Each figure typed in one system, shown in the other, left there as shown, and shown
  // in the first again: to the last bit when left as shown, to the last digit when typed.
  struct Typed {
    const char* text;
    ShapeFigure figure;
    LengthUnits typedIn;
  };
  const Typed cases[] = {
      {"39.37", kTableLength, LengthUnits::kInch},
      {"0.0023", kTableLength, LengthUnits::kInch},
      {"-0.000031", CoefficientFigure(1), LengthUnits::kInch},
      {"1.3e-8", CoefficientFigure(2), LengthUnits::kInch},
      {"999.9", kTableLength, LengthUnits::kMetric},
      {"0.07", kTableLength, LengthUnits::kMetric},
      {"-3.3e-17", CoefficientFigure(4), LengthUnits::kMetric},
  };
  for (const Typed& c : cases) {
    SCOPED_TRACE(c.text);
    const LengthUnits other =
        c.typedIn == LengthUnits::kInch ? LengthUnits::kMetric : LengthUnits::kInch;
    const std::optional<double> kept = ReadShapeFigure(c.text, c.figure, c.typedIn);
    ASSERT_TRUE(kept);
    const std::string shown = ShapeFigureText(*kept, c.figure, other);
    const double before[] = {*kept};
    const std::optional<double> left = ReadShapeFigure(shown, c.figure, other, before);
    ASSERT_TRUE(left);
    EXPECT_EQ(*left, *kept);  // to the last bit
    EXPECT_EQ(ShapeFigureText(*left, c.figure, c.typedIn),
              c.text == std::string("1.3e-8") ? "1.3e-08" : std::string(c.text));
    // Typed again as shown in the inch system, it shows the same digits again.
    if (other == LengthUnits::kInch) {
      const std::optional<double> retyped = ReadShapeFigure(shown, c.figure, other);
      ASSERT_TRUE(retyped);
      EXPECT_EQ(ShapeFigureText(*retyped, c.figure, other), shown);
    }
  }
}

TEST(ShapeUnits, ATextWithoutANumberIsNoFigureAndACommaIsAPoint) {
  // The fields read numbers as they always have ("%lf"); what holds none is refused.
  for (const char* text : {"e-8", "", "o.5", "-"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ReadShapeFigure(text, CoefficientFigure(2), LengthUnits::kInch));
  }
  const std::optional<double> comma = ReadShapeFigure("1,5", kTableLength, LengthUnits::kInch);
  ASSERT_TRUE(comma);
  EXPECT_DOUBLE_EQ(*comma, 38.1);
}

// L 78.74" (2 m), h 0.004", M 11.811": the rows as an inch operator types them.
ProtocolValues InchValues(CrownShape shape) {
  ProtocolValues v;
  v.ValL = 7874.0 / 100 * 25.4 / 1000;
  v.ValV = 40.0 / 10000 * 25.4;
  v.ValM = 118110.0 / 10000 * 25.4;
  v.ValR = CrownDiameter(v.ValL, v.ValV);
  v.shape = std::move(shape);
  v.units = LengthUnits::kInch;
  return v;
}

// A point table typed in inches, from -40" to 40": ten-thousandths of an inch.
CrownShape InchTable() {
  CrownShape shape;
  shape.kind = ShapeKind::kPointTable;
  for (const auto& [x, depth] : std::vector<std::pair<Int, Int>>{
           {-400000, 30}, {-150000, 8}, {0, 0}, {225000, -13}, {400000, -25}}) {
    shape.table.push_back(
        {static_cast<double>(x) / 10000 * 25.4, static_cast<double>(depth) / 10000 * 25.4});
  }
  return shape;
}

// A polynomial kept in millimetres, with a term of each power.
CrownShape Polynomial() {
  CrownShape shape;
  shape.kind = ShapeKind::kPolynomial;
  shape.coefficients = {-2.5e-4, 0, 2e-11, 0, 3e-17};
  return shape;
}

TEST(InchShapeProtocol, APointTablesLinesSayInchesAndHoldItsFigures) {
  const std::vector<std::string> l = CrLfLines(FormatProtocol(InchValues(InchTable()), kEnglish));
  ASSERT_GT(l.size(), 14u);
  EXPECT_EQ(l[3], "                h(x)[inch] =spline(x[inch], h[inch])");
  EXPECT_EQ(l[7].substr(l[7].size() - 12), "[inch] =   5");
  const char* rows[][2] = {
      {"-40", "0.003"}, {"-15", "0.0008"}, {"0", "0"}, {"22.5", "-0.0013"}, {"40", "-0.0025"}};
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(l[8 + i], "   " + Padded(rows[i][0], 24) + " " + Padded(rows[i][1], 24));
  }
}

TEST(InchShapeProtocol, APolynomialsCoefficientsAreForXInInches) {
  const std::vector<std::string> l = CrLfLines(FormatProtocol(InchValues(Polynomial()), kEnglish));
  ASSERT_GT(l.size(), 14u);
  EXPECT_EQ(l[3], "    h(x)[inch] =-(a1*x + a2*x^2 + a3*x^3 + a4*x^4 + a5*x^5), x[inch]");
  const std::string expected[] = {Decimal(-25, 5), "0", Scientific(2 * 254 * 254, -13), "0",
                                  Scientific(Int{3} * 4162314256, -21)};
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const std::string tail = "a" + std::to_string(i + 1) + " =" + expected[i];
    ASSERT_GE(l[7 + i].size(), tail.size());
    EXPECT_EQ(l[7 + i].substr(l[7 + i].size() - tail.size()), tail);
  }
}

TEST(InchShapeProtocol, EachShapeReopensAndIsWrittenBackByteForByte) {
  struct Case {
    const char* name;
    CrownShape shape;
    Language language;
  };
  CrownShape halfTable;
  halfTable.kind = ShapeKind::kPointTable;
  halfTable.table = {{0, 0}, {400, 0.02}, {1000.0 / 3, 0.01}, {1016, 0.1}};
  std::swap(halfTable.table[1], halfTable.table[2]);
  CrownShape longTable;  // figures whose inches have every digit
  longTable.kind = ShapeKind::kPointTable;
  for (int i = 0; i <= 40; ++i) {
    const double x = -1000.0 + 50.0 * i + (i % 3) / 7.0;
    longTable.table.push_back({x, 0.013 * (x / 1000.0) * (x / 1000.0) + 0.001 / 3});
  }
  longTable.table.back().x = 1000.0;
  const Case cases[] = {
      {"a table typed in inches", InchTable(), kEnglish},
      {"a half table, Czech", halfTable, kCzech},
      {"a table of long figures, German", longTable, kGerman},
      {"a polynomial, the last language", Polynomial(), kLanguages.back()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProtocolValues v = InchValues(c.shape);
    Measurements m;
    m.readings.resize(ProtocolPoints(v).size());
    // Readings as typed in ten-thousandths of an inch, as the protocol prints them.
    m.readings[1] = {4.0 / 10000 * 25.4, 5.0 / 10000 * 25.4};
    m.tolerance = 10.0 / 10000 * 25.4;
    const std::string bytes = FormatProtocol(v, c.language, m);
    const std::optional<ParsedProtocol> read = ParseProtocol(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->units, LengthUnits::kInch);
    EXPECT_EQ(read->shape.kind, c.shape.kind);
    ASSERT_EQ(read->shape.table.size(), c.shape.table.size());
    // Within half the 12th significant digit the protocol prints in inches.
    const auto near = [](double read, double kept) {
      EXPECT_NEAR(read, kept, std::fabs(kept) * 5e-12);
    };
    for (std::size_t i = 0; i < c.shape.table.size(); ++i) {
      near(read->shape.table[i].x, c.shape.table[i].x);
      near(read->shape.table[i].depth, c.shape.table[i].depth);
    }
    for (std::size_t i = 0; i < 5; ++i) {
      near(read->shape.coefficients[i], c.shape.coefficients[i]);
    }
    ProtocolValues again{read->ValL, read->ValV, 0.0, 0.0, read->ValM, read->shape, read->units};
    EXPECT_EQ(FormatProtocol(again, read->language, read->measurements, read->roll), bytes);
  }
}

TEST(InchShapeProtocol, AnInchFigureUnderAMillimetreHeadingIsRefused) {
  std::string bytes = FormatProtocol(InchValues(InchTable()), kEnglish);
  ASSERT_TRUE(ParseProtocol(bytes));
  const std::size_t at = bytes.find(" [inch] =   5");
  ASSERT_NE(at, std::string::npos);
  bytes.replace(at, 13, "   [mm] =   5");
  EXPECT_FALSE(ParseProtocol(bytes));
  // A coefficient edited by a digit no longer gives the protocol's targets.
  std::string poly = FormatProtocol(InchValues(Polynomial()), kEnglish);
  ASSERT_TRUE(ParseProtocol(poly));
  const std::size_t a1 = poly.find("a1 =-0.00025");
  ASSERT_NE(a1, std::string::npos);
  poly.replace(a1, 12, "a1 =-0.00026");
  EXPECT_FALSE(ParseProtocol(poly));
}

}  // namespace
}  // namespace brimtal
