// The protocol of each shape: the circle's bytes as always, the other shapes' formula,
// parameters and targets, and reading every one of them back.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "crlf_lines.h"
#include "geometry/crown_formulas.h"
#include "platform/classic_locale.h"
#include "report/protocol.h"
#include "report/protocol_reader.h"
#include "temp_dir.h"

namespace brimtal {
namespace {

std::string Fixture(const std::string& name) {
  return testing::ReadFile(std::string(BRIMTAL_FIXTURES) + "/" + name);
}

CrownShape Cosine(double angle) {
  CrownShape shape;
  shape.kind = ShapeKind::kCosine;
  shape.angle = angle;
  return shape;
}

// A CVC roll: 20 um above the middle at the left end, below it at the right.
CrownShape Cvc() {
  CrownShape shape;
  shape.kind = ShapeKind::kPolynomial;
  shape.coefficients = {0, 0, 2e-11, 0, 0};
  return shape;
}

CrownShape AsymmetricTable() {
  CrownShape shape;
  shape.kind = ShapeKind::kPointTable;
  shape.table = {{-1000, 0.05}, {-600, 0.02}, {-200, 0.001}, {100, 0}, {500, -0.01}, {1000, -0.04}};
  return shape;
}

ProtocolValues Values(CrownShape shape, double m = 500) {
  return {2, 0.1, CrownDiameter(2, 0.1), 0.5, m, std::move(shape)};
}

TEST(ShapeProtocol, TheCirclesProtocolIsTheOneItAlwaysWas) {
  // Whatever the other shapes' parameters hold, a circle writes the same bytes.
  CrownShape circle = AsymmetricTable();
  circle.kind = ShapeKind::kCircle;
  circle.angle = 33;
  const ProtocolValues values{2, 0.1, 10, 0.5, 300, circle};
  EXPECT_EQ(FormatProtocol(values, kEnglish), Fixture("protocol_en.txt"));
  EXPECT_EQ(FormatProtocol(values, kCzech), Fixture("protocol_cs.txt"));
  EXPECT_EQ(FormatProtocol(values, kGerman), Fixture("protocol_de.txt"));
}

TEST(ShapeProtocol, ACosinesProtocolCarriesItsFormulaAngleAndTargets) {
  const std::vector<std::string> lines =
      testing::CrLfLines(FormatProtocol(Values(Cosine(60)), kEnglish));
  ASSERT_GE(lines.size(), 20u);
  EXPECT_EQ(lines[3], "        h(x)[mm] =h*(1-cos(T*x/H))/(1-cos(T)), H =L/2");
  EXPECT_EQ(lines[5], "   Cylinder length           [m] =   2.000");
  EXPECT_EQ(lines[6], "   Reach over               [mm] =   0.100");
  EXPECT_EQ(lines[7], "   Shape angle T             [\xB0] =60");
  EXPECT_EQ(lines[8], "   Measer Points Distance   [mm] = 500.000");
  // D and RK are the circle's: not written.
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find("Circumscribe"), std::string::npos);
    EXPECT_EQ(line.find("Wheel Diameter"), std::string::npos);
  }
  // 0, 500 (a quarter of the length: 0.268 h) and 1000.
  EXPECT_EQ(lines[13], "     0      0.000                  |");
  EXPECT_EQ(lines[16], "   500      0.027                  |");
  EXPECT_EQ(lines[19], "  1000      0.100                  |");
  const std::vector<std::string> czech =
      testing::CrLfLines(FormatProtocol(Values(Cosine(60)), kCzech));
  EXPECT_EQ(czech[7], "      \xDAhel tvaru T           [\xB0] =60");
}

TEST(ShapeProtocol, AnAsymmetricShapeHasATargetOnEachSideAboveItsReading) {
  Measurements m;
  // Ground the wrong way round: the share of the profile is -1.
  m.readings = {{0.0, 0.0}, {-0.0025, 0.0025}, {-0.02, 0.02}};
  m.tolerance = 0.005;
  const std::vector<std::string> lines =
      testing::CrLfLines(FormatProtocol(Values(Cvc()), kEnglish, m));
  EXPECT_EQ(lines[7], "   Coefficient               a1 =0");
  EXPECT_EQ(lines[9], "   Coefficient               a3 =2e-11");
  // The left end stands 0.020 below the middle's depth, the right end 0.020 above it.
  EXPECT_EQ(lines[23], "  1000                     0.020   |       -0.020");
  EXPECT_EQ(lines[24], "                          -0.020   |        0.020");
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "   Largest deviation        [mm] =  -0.040   1000 left"),
            lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "   Achieved share            [-] =  -1.000"),
            lines.end());
}

// The centre line runs straight down the table: every row's bar, a target row's of an
// asymmetric shape too, stands in the column of the blank's bar below it.
TEST(ShapeProtocol, EveryRowsBarStandsInTheCentreLine) {
  CrownShape polynomial = Cvc();
  polynomial.coefficients = {1e-6, -1.25e-10, 2e-11, 0, 0};
  for (const CrownShape& shape : {Cvc(), polynomial, AsymmetricTable(), Cosine(60)}) {
    for (const Language language : kLanguages) {
      Measurements m;
      m.readings = {{0.001, -0.002}, {std::nullopt, 0.01}};
      const std::vector<std::string> lines =
          testing::CrLfLines(FormatProtocol(Values(shape, 250), language, m));
      std::size_t bars = 0;
      for (const std::string& line : lines) {
        if (line.find('|') == std::string::npos) continue;
        ++bars;
        EXPECT_EQ(line.find('|'), 35u) << "\"" << line << "\"";
        EXPECT_EQ(line.rfind('|'), 35u) << "\"" << line << "\"";
      }
      EXPECT_EQ(bars, 1 + 3 * 5u);  // the heading's and three a point
    }
  }
}

// A caller's evaluation, made as the measuring session makes it (its points, its profile),
// words the summary exactly as the protocol's own: one Calculate evaluates once.
TEST(ShapeProtocol, TheSessionsEvaluationWordsTheSummaryAsTheProtocolsOwn) {
  CrownShape circle;
  for (const CrownShape& shape : {circle, Cosine(60), Cvc(), AsymmetricTable()}) {
    const ProtocolValues values = Values(shape, 250);
    const ShapeProfile profile(shape, values.ValL, values.ValV);
    const std::vector<MeasuringPoint> points = MeasuringPoints(profile, values.ValL, values.ValM);
    ASSERT_EQ(points, ProtocolPoints(values));
    Measurements m;
    m.tolerance = 0.004;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const double off = 0.001 * static_cast<double>(i % 3) - 0.0007 * static_cast<double>(i);
      m.readings.push_back({points[i].LeftDepth() + off, points[i].depth - off / 2});
    }
    const Evaluation evaluated = Evaluate(points, m.readings, m.tolerance, profile);
    ASSERT_TRUE(evaluated.fit);
    for (const Language language : kLanguages) {
      EXPECT_EQ(FormatProtocol(values, language, m, {}, &evaluated),
                FormatProtocol(values, language, m))
          << static_cast<int>(shape.kind) << " " << language;
    }
  }
}

// A target that rounds to zero is written "0.000" on both sides: a polynomial's depth at
// the middle is -(a1*0 + ...), a negative zero, and an inspector reads "-0.000" as a fault.
TEST(ShapeProtocol, NoFigureIsANegativeZero) {
  CrownShape polynomial = Cvc();
  polynomial.coefficients = {0, -1e-7, 0, 0, 0};
  CrownShape cvc = Cvc();
  cvc.coefficients = {1e-9, 0, 2e-11, 0, 0};
  for (const CrownShape& shape : {polynomial, cvc}) {
    for (const Language language : kLanguages) {
      // Every reading its target as a gauge shows it, to the micrometre (+ 0.0: a reading
      // typed as 0 is no negative zero); the deviations are below half a micrometre.
      Measurements m;
      for (const MeasuringPoint& p : ProtocolPoints(Values(shape, 250))) {
        m.readings.push_back({std::round(p.LeftDepth() * 1000) / 1000 + 0.0,
                              std::round(p.depth * 1000) / 1000 + 0.0});
      }
      m.tolerance = 0.0;
      const std::string bytes = FormatProtocol(Values(shape, 250), language, m);
      for (const std::string& line : testing::CrLfLines(bytes)) {
        EXPECT_EQ(line.find("-0.000"), std::string::npos) << "\"" << line << "\"";
      }
      const std::vector<std::string> lines = testing::CrLfLines(bytes);
      EXPECT_NE(lines[17].find("0.000"), std::string::npos) << lines[17];
      const auto read = ParseProtocol(bytes);
      ASSERT_TRUE(read) << bytes;
      EXPECT_EQ(FormatProtocol(Values(read->shape, read->ValM), language, read->measurements),
                bytes);
    }
  }
}

// A protocol written before the bars stood in line and before a zero lost its sign still
// reopens, with its readings; any other edit of it is still refused.
TEST(ShapeProtocol, AnAsymmetricProtocolWrittenBeforeReopens) {
  CrownShape cvc = Cvc();
  cvc.coefficients = {1e-9, 0, 2e-11, 0, 0};
  const ProtocolValues values = Values(cvc, 250);
  const std::vector<MeasuringPoint> points = ProtocolPoints(values);
  for (const Language language : kLanguages) {
    Measurements m;
    m.readings = {{0.0, -0.0}, {0.001, std::nullopt}, {0.003, -0.002}};
    const std::string now = FormatProtocol(values, language, m);
    // As it was written: each target row one column short, the middle's right "-0.000".
    std::vector<std::string> lines = testing::CrLfLines(now);
    std::size_t row = 0;
    std::string before;
    for (std::string& line : lines) {
      if (row < points.size() && line.rfind(FormatClassic("%6.0lf ", points[row].x), 0) == 0) {
        line = FormatClassic("%6.0lf               %10.3lf   |   %10.3lf", points[row].x,
                             points[row].LeftDepth(), points[row].depth);
        ++row;
      }
      before += line + "\r\n";
    }
    ASSERT_EQ(row, points.size());
    ASSERT_NE(before, now);
    ASSERT_NE(before.find("      -0.000\r\n"), std::string::npos) << before;
    const auto read = ParseProtocol(before);
    ASSERT_TRUE(read) << language << "\n" << before;
    std::vector<PointReadings> expected = m.readings;
    expected.resize(points.size());  // one entry a point: the rest not measured
    EXPECT_EQ(read->measurements.readings, expected);
    EXPECT_EQ(FormatProtocol(Values(read->shape, read->ValM), language, read->measurements), now);
    std::string edited = before;
    edited.replace(edited.find("      -0.000\r\n"), 14, "      -0.001\r\n");
    EXPECT_FALSE(ParseProtocol(edited));
  }
}

TEST(ShapeProtocol, EveryShapeReopensInEveryLanguage) {
  CrownShape half;
  half.kind = ShapeKind::kPointTable;
  half.table = {{0, 0}, {400, 0.02}, {1000, 0.1}};
  for (const CrownShape& shape : {Cosine(60), Cosine(0.5), Cvc(), AsymmetricTable(), half}) {
    const ProtocolValues values = Values(shape, 300);
    for (const Language language : kLanguages) {
      Measurements m;
      m.readings = {{0.001, -0.002}, {std::nullopt, 0.01}, {0.03, 0.02}, {}, {0.1, 0.09}};
      m.tolerance = 0.01;
      const std::string bytes = FormatProtocol(values, language, m);
      const auto read = ParseProtocol(bytes);
      ASSERT_TRUE(read) << language << "\n" << bytes;
      EXPECT_EQ(read->language, language);
      EXPECT_EQ(read->shape, shape);
      EXPECT_EQ(read->ValM, 300);
      EXPECT_EQ(read->measurements.readings, m.readings);
      EXPECT_EQ(read->measurements.tolerance, m.tolerance);
      const auto blank = ParseProtocol(FormatProtocol(values, language));
      ASSERT_TRUE(blank);
      EXPECT_EQ(blank->shape, shape);
    }
  }
}

TEST(ShapeProtocol, AnEditedShapeProtocolIsRefused) {
  Measurements m;
  m.readings = {{0.001, -0.002}, {0.03, 0.02}, {0.1, 0.09}};
  const std::string cosine = FormatProtocol(Values(Cosine(60)), kEnglish, m);
  const std::string table = FormatProtocol(Values(AsymmetricTable()), kGerman, m);
  const auto edited = [](std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  const std::string refused[] = {
      edited(cosine, "[\xB0] =60\r\n", "[\xB0] =90\r\n"),   // targets of another angle
      edited(cosine, "[\xB0] =60\r\n", "[\xB0] =060\r\n"),  // not as written
      edited(cosine, "[\xB0] =60\r\n", "[\xB0] =200\r\n"),  // out of range
      edited(cosine, "(1-cos(T))", "(1-cos(T) )"),          // another formula
      edited(table, "    -0.04\r\n", "    -0.05\r\n"),      // a point moved
      edited(table, "=   6\r\n", "=   5\r\n"),              // a point fewer
      cosine.substr(0, cosine.size() - 2),
  };
  for (const std::string& bytes : refused) EXPECT_FALSE(ParseProtocol(bytes)) << bytes;
}

// The program writes no protocol while the profile is refused at its length and rise, so
// a protocol holding such a profile was edited and is refused, however well it is formed.
TEST(ShapeProtocol, AProfileRefusedAtItsLengthIsRefused) {
  CrownShape shortOfTheEnd;
  shortOfTheEnd.kind = ShapeKind::kPointTable;
  shortOfTheEnd.table = {{0, 0}, {500, 0.02}, {999, 0.1}};
  CrownShape flat;
  flat.kind = ShapeKind::kPointTable;
  flat.table = {{-1000, 0.0002}, {0, 0}, {1000, 0.0002}};
  for (const CrownShape& shape : {shortOfTheEnd, flat}) {
    ASSERT_TRUE(CheckParameters(shape).ok());
    ASSERT_FALSE(CheckProfile(ShapeProfile(shape, 2, 0.1)).ok());
    EXPECT_FALSE(ParseProtocol(FormatProtocol(Values(shape), kEnglish)));
  }
  CrownShape reaching = shortOfTheEnd;
  reaching.table.back().x = 1000;
  EXPECT_TRUE(ParseProtocol(FormatProtocol(Values(reaching), kEnglish)));
}

}  // namespace
}  // namespace brimtal
