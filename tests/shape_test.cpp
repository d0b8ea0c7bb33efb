// The crown shapes: their targets against a reference worked out apart from this code,
// their checks, their stable text, the point-table file and the fit to each shape.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/crown_formulas.h"
#include "geometry/crown_shape.h"
#include "geometry/measuring_points.h"
#include "geometry/point_table_csv.h"
#include "geometry/readings.h"
#include "geometry/shape_text.h"
#include "platform/classic_locale.h"

namespace brimtal {
namespace {

// These tests compare the crown shapes with values computed elsewhere and with closed forms simple
// enough to work by hand. Most of them build a CrownShape with a small helper, bind it to a roll
// length in metres and a crown height in mm as a ShapeProfile, and read depths at x in mm from the
// middle of the roll. Fit tests go further: measuring points come from the profile, readings are
// made up from it, and Evaluate has to recover what was put in. The text and CSV tests send shapes
// and tables out and back, and list input that must be refused with its problem and line.
struct ReferenceLine {
  std::string kase;
  double x = 0;
  long double value = 0;
};

// tests/fixtures/shape_reference.txt, made by make_shape_reference.py beside it.
std::vector<ReferenceLine> Reference() {
  // A file that cannot be opened yields an empty vector rather than an error, so the tests that
  // use it must check that they found their cases.
  std::ifstream file(std::string(BRIMTAL_FIXTURES) + "/shape_reference.txt");
  std::vector<ReferenceLine> lines;
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    ReferenceLine r;
    std::string x, value;
    std::getline(fields, r.kase, '\t');
    std::getline(fields, x, '\t');
    std::getline(fields, value, '\t');
    // stod throws on an empty field, so a blank line in the fixture ends the calling test with an
    // exception.
    r.x = std::stod(x);
    // Read as long double, because rounding the reference to double first would use up part of the
    // tolerance in ExpectNear.
    r.value = std::strtold(value.c_str(), nullptr);
    lines.push_back(r);
  }
  return lines;
}

// The angle is in degrees. Length and crown height are not part of a shape; they are given to
// ShapeProfile.
CrownShape CosineShape(double angle) {
  CrownShape shape;
  shape.kind = ShapeKind::kCosine;
  shape.angle = angle;
  return shape;
}

// Element i is the coefficient of x to the power i + 1, so {0, -1e-7, 0, 0, 0} is -1e-7 * x^2.
// There is no constant term, which keeps the depth at the middle 0.
CrownShape Polynomial(std::array<double, 5> a) {
  CrownShape shape;
  shape.kind = ShapeKind::kPolynomial;
  shape.coefficients = a;
  return shape;
}

CrownShape Table(std::vector<TablePoint> table) {
  CrownShape shape;
  shape.kind = ShapeKind::kPointTable;
  shape.table = std::move(table);
  return shape;
}

// Within a few units in the last place of a double: the extended format's rounding and
// the reference's exact value differ by no more.
void ExpectNear(double actual, long double expected, const std::string& what) {
  // The subtraction is done in long double. For a depth of 0.1 the bound is about 4e-17, roughly
  // three steps between neighbouring doubles there. The absolute 1e-19 matters where the expected
  // depth is 0 and the relative part vanishes.
  EXPECT_LE(std::fabs(actual - expected), 4e-16L * std::fabs(expected) + 1e-19L)
      << what << ": " << FormatClassic("%.20g", actual) << " against "
      << FormatClassic("%.20Lg", expected);
}

TEST(ShapeReference, CosineAndSplineTargetsMatchTheIndependentTable) {
  std::size_t cosines = 0, tables = 0;
  for (const ReferenceLine& r : Reference()) {
    std::optional<CrownShape> shape;
    // rfind with position 0 tests for a prefix without searching further. The prefix is 19
    // characters long, hence substr(19) for the angle; "table " is 6.
    if (r.kase.rfind("cosine h=0.1 theta=", 0) == 0) {
      shape = CosineShape(std::stod(r.kase.substr(19)));
      ++cosines;
    } else if (r.kase.rfind("table ", 0) == 0) {
      // Table cases carry their points in the stored text form, so this also depends on ParseShape
      // accepting them.
      shape = ParseShape("table", r.kase.substr(6));
      ++tables;
    } else {
      // The fixture also holds the circle fit lines, which belong to the next test.
      continue;
    }
    ASSERT_TRUE(shape) << r.kase;
    const ShapeProfile profile(*shape, 2, 0.1);
    ExpectNear(profile.Depth(r.x), r.value, r.kase + " at " + std::to_string(r.x));
    // What the protocol prints from it.
    EXPECT_EQ(FormatClassic("%10.3lf", profile.Depth(r.x)), FormatClassic("%10.3Lf", r.value))
        << r.kase;
  }
  // Exact counts keep the test from passing on an absent fixture or on renamed cases that no
  // longer match a prefix.
  EXPECT_EQ(cosines, 32u);
  EXPECT_EQ(tables, 11u);
}

TEST(ShapeReference, CircleFitStaysTheParabolaOfTheExactLeastSquares) {
  // Points 0, 300, 600, 900, 1000 of L 2 m, h 0.1 mm; the readings of the reference.
  const std::vector<MeasuringPoint> points = MeasuringPoints(2, CrownDiameter(2, 0.1), 300);
  // Each pair is the left reading, then the right one, in the order of the points. At x = 0 both
  // sides are the same place, yet the two readings may differ.
  const std::vector<PointReadings> readings = {
      {0.001, -0.001}, {0.012, 0.008}, {0.020, 0.036}, {0.121, 0.080}, {0.100, 0.095}};
  const ShapeProfile circle(CrownShape{}, 2, 0.1);
  const Evaluation e = Evaluate(points, readings, 0.01, circle);
  ASSERT_TRUE(e.fit);
  long double crown = 0, taper = 0, residual = 0;
  for (const ReferenceLine& r : Reference()) {
    // In these lines the x column selects the quantity: 0 is the crown, 1 the taper, and other
    // values the largest residual.
    if (r.kase.rfind("circle fit ", 0) != 0) continue;
    (r.x == 0 ? crown : r.x == 1 ? taper : residual) = r.value;
  }
  // Stays 0 if the fixture has no crown line, in which case the comparisons below would mean
  // nothing.
  ASSERT_NE(crown, 0);
  EXPECT_NEAR(e.fit->crown, crown, 1e-15);
  EXPECT_NEAR(e.fit->taper, taper, 1e-15);
  EXPECT_NEAR(e.fit->largestResidual, residual, 1e-15);
  // And to the last bit what the parabola fit without any shape gives.
  const Evaluation parabola = Evaluate(points, readings, 0.01, 1000.0);
  // The 1000.0 given to this overload is half of the 2 m length in mm, in the place where the
  // other call passes a profile.
  ASSERT_TRUE(parabola.fit);
  // Exact equality on purpose: a circle profile has to take the same arithmetic path as the plain
  // parabola, so even a reordered sum can fail here.
  EXPECT_EQ(e.fit->crown, parabola.fit->crown);
  EXPECT_EQ(e.fit->taper, parabola.fit->taper);
  EXPECT_EQ(e.fit->largestResidual, parabola.fit->largestResidual);
  EXPECT_EQ(e.fit->c, parabola.fit->c);
}

TEST(CosineShape, AtSixtyDegreesAQuarterOfTheLengthIsDeeperThanTheCircles) {
  const ShapeProfile cosine(CosineShape(60), 2, 0.1);
  const ShapeProfile circle(CrownShape{}, 2, 0.1);
  // A quarter of the length from the middle: x = H/2.
  EXPECT_EQ(FormatClassic("%.3lf", cosine.Depth(500) / 0.1), "0.268");
  EXPECT_EQ(FormatClassic("%.3lf", circle.Depth(500) / 0.1), "0.250");
  // Whatever the angle, the shape is scaled to reach the full crown height at both ends.
  EXPECT_DOUBLE_EQ(cosine.Depth(1000), 0.1);
  EXPECT_DOUBLE_EQ(cosine.Depth(-1000), 0.1);
}

TEST(CosineShape, ApproachesTheParabolaAsTheAngleShrinks) {
  const ShapeProfile circle(CrownShape{}, 2, 0.1);
  // Starts above the 0.1 mm crown, so the first angle is compared with a bound it easily meets and
  // each later one with its predecessor.
  double previous = 1;
  for (double angle : {30.0, 5.0, 0.5, 0.01}) {
    const ShapeProfile cosine(CosineShape(angle), 2, 0.1);
    double largest = 0;
    // The gap is zero at the middle and the ends and widest near x = 707, so the scan has to cover
    // the inside of the roll and not just a few marked points.
    for (double x = -1000; x <= 1000; x += 50) {
      largest = std::max(largest, std::fabs(cosine.Depth(x) - circle.Depth(x)));
    }
    EXPECT_LT(largest, previous) << angle;
    previous = largest;
  }
  // The gap shrinks with the square of the angle. At 0.01 degrees it is below 1e-10 in theory,
  // while 1 - cos is only about 1.5e-8, so rounding in that difference shows up here first.
  EXPECT_LT(previous, 1e-9);
}

// Compares with EXPECT_EQ, not a tolerance: the circle must give the same bits as ProfileDepth, or
// printed protocols could change in a last digit.
TEST(CircleShape, IsExactlyTheProtocolsProfile) {
  for (double l : {0.1, 2.0, 2.345, 6.0}) {
    for (double h : {0.001, 0.05, 0.1, 10.0}) {
      const double d = CrownDiameter(l, h);
      const ShapeProfile circle(CrownShape{}, l, h);
      // l * 500 is half the length in mm, 1172.5 for 2.345 m. On the 0.1 m roll the half length is
      // 50, so x = 300 lies beyond the end and the two must agree there too.
      for (double x : {0.0, 45.0, 300.0, l * 500}) {
        EXPECT_EQ(circle.Depth(x), ProfileDepth(x, d));
        EXPECT_EQ(circle.Depth(-x), ProfileDepth(x, d));
      }
      // The overload that takes a profile has to yield the same points as the one that takes a
      // diameter.
      EXPECT_EQ(MeasuringPoints(circle, l, 45), MeasuringPoints(l, d, 45));
    }
  }
}

TEST(PolynomialShape, IsTheNegatedPolynomialAndAsymmetricWithOddTerms) {
  // A CVC roll: a cubic term stands the roll above the middle at one end, below at the other.
  const ShapeProfile cvc(Polynomial({0, 0, -2e-11, 0, 0}), 2, 0.1);
  // Depth is the polynomial negated: -(-2e-11 * 1000^3) = 0.02 on the right, and the odd power
  // flips the sign on the left.
  EXPECT_NEAR(cvc.Depth(1000), 0.02, 1e-15);
  EXPECT_NEAR(cvc.Depth(-1000), -0.02, 1e-15);
  EXPECT_FALSE(cvc.symmetric());
  const std::vector<MeasuringPoint> points = MeasuringPoints(cvc, 2, 500);
  // Steps of 500 mm over a half length of 1000 give x = 0, 500 and 1000.
  ASSERT_EQ(points.size(), 3u);
  // An asymmetric profile needs a target of its own for the left side, stored beside the right
  // one.
  EXPECT_EQ(points[2].leftDepth, cvc.Depth(-1000));
  // Only the coefficients of x^2 and x^4 are set here, so both sides are equal.
  EXPECT_TRUE(ShapeProfile(Polynomial({0, -1e-7, 0, 3e-14, 0}), 2, 0.1).symmetric());
  // For a symmetric profile leftDepth stays empty, and one depth serves both sides.
  EXPECT_FALSE(MeasuringPoints(ShapeProfile(Polynomial({0, -1e-7, 0, 0, 0}), 2, 0.1), 2, 500)
                   .back()
                   .leftDepth);
}

// One shape with the verdict expected of CheckProfile. The length valL is in metres. The bound is
// the limit that was broken, in the unit of the quantity checked: degrees, a number of points or
// mm. It is 0 when there is no problem or no limit to quote.
struct CheckCase {
  const char* name;
  CrownShape shape;
  double valL;
  ShapeProblem problem;
  double bound;
};

class ShapeChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(ShapeChecks, NameTheirBound) {
  const CheckCase& c = GetParam();
  const ShapeCheck check = CheckProfile(ShapeProfile(c.shape, c.valL, 0.1));
  EXPECT_EQ(check.problem, c.problem);
  EXPECT_EQ(check.bound, c.bound);
}

// Evenly spaced x from -1000 to 1000, with depths cycling through 0, 0.01 and 0.02 so the table is
// neither flat nor too deep. Needs a count of at least 2, since it divides by count - 1.
std::vector<TablePoint> ManyPoints(std::size_t count) {
  std::vector<TablePoint> table;
  for (std::size_t i = 0; i < count; ++i) {
    table.push_back({-1000 + 2000.0 * static_cast<double>(i) / static_cast<double>(count - 1),
                     0.01 * static_cast<double>(i % 3)});
  }
  return table;
}

// The polynomial cases sit just past their limits at x = 1000: -1.1e-5 * 1e6 is 11 mm deep and
// 0.011 * 1000 is 11 mm high, both over 10, while 9e-10 * 1e6 = 0.0009 stays under 0.001. With
// -1e306 the fifth power overflows a double. A table must reach both ends at 1000 or start exactly
// at 0 as a half table, so one that starts at 1 is not covering.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShapeChecks,
    ::testing::Values(
        CheckCase{"AngleZero", CosineShape(0), 2, ShapeProblem::kAngleTooSmall, 0},
        CheckCase{"AngleNegative", CosineShape(-5), 2, ShapeProblem::kAngleTooSmall, 0},
        CheckCase{"AngleAbove180", CosineShape(180.001), 2, ShapeProblem::kAngleTooLarge, 180},
        CheckCase{"Angle180", CosineShape(180), 2, ShapeProblem::kNone, 0},
        CheckCase{"AngleTiny", CosineShape(1e-6), 2, ShapeProblem::kNone, 0},
        CheckCase{"OnePoint", Table({{0, 0}}), 2, ShapeProblem::kTooFewPoints, 2},
        CheckCase{"FiveHundredPoints", Table(ManyPoints(500)), 2, ShapeProblem::kNone, 0},
        CheckCase{"FiveHundredOne", Table(ManyPoints(501)), 2, ShapeProblem::kTooManyPoints, 500},
        CheckCase{"NotIncreasing", Table({{-1000, 0.1}, {0, 0}, {0, 0}, {1000, 0.1}}), 2,
                  ShapeProblem::kNotIncreasing, 0},
        CheckCase{"ShortOnTheRight", Table({{-1000, 0.1}, {0, 0}, {999, 0.1}}), 2,
                  ShapeProblem::kNotCovering, 1000},
        CheckCase{"ShortOnTheLeft", Table({{-990, 0.1}, {0, 0}, {1000, 0.1}}), 2,
                  ShapeProblem::kNotCovering, 1000},
        CheckCase{"HalfFromOneEnd", Table({{1, 0}, {1000, 0.1}}), 2, ShapeProblem::kNotCovering,
                  1000},
        CheckCase{"HalfTable", Table({{0, 0}, {1000, 0.1}}), 2, ShapeProblem::kNone, 0},
        CheckCase{"Longer", Table({{-1200, 0.1}, {0, 0}, {1200, 0.1}}), 2, ShapeProblem::kNone, 0},
        CheckCase{"TooDeep", Polynomial({0, -1.1e-5, 0, 0, 0}), 2, ShapeProblem::kTooDeep, 10},
        CheckCase{"TooHigh", Polynomial({0.011, 0, 0, 0, 0}), 2, ShapeProblem::kTooDeep, 10},
        CheckCase{"Flat", Polynomial({0, -9e-10, 0, 0, 0}), 2, ShapeProblem::kFlat, 0.001},
        CheckCase{"Zero", Polynomial({0, 0, 0, 0, 0}), 2, ShapeProblem::kFlat, 0.001},
        CheckCase{"Overflowing", Polynomial({0, 0, 0, 0, -1e306}), 2, ShapeProblem::kNotFinite, 0},
        CheckCase{"NaNCoefficient", Polynomial({0, std::nan(""), 0, 0, 0}), 2,
                  ShapeProblem::kNotFinite, 0},
        CheckCase{"CvcBelowAndAbove", Polynomial({1e-5, 0, -2e-11, 0, 0}), 2, ShapeProblem::kNone,
                  0}),
    [](const auto& info) { return std::string(info.param.name); });

// Includes numbers that a short format would damage: 0.1 + 0.2 is not the double 0.3, and 1.0 / 3
// needs its full digits to read back unchanged.
TEST(ShapeText, EveryShapeReadsBackAsItWasStored) {
  const std::vector<CrownShape> shapes = {
      CrownShape{},
      CosineShape(60),
      CosineShape(0.1 + 0.2),
      Polynomial({1e-5, -1.25e-10, -2.0000000000000001e-11, 0, 3.3e-19}),
      Table({{-1000, 0.1}, {-0.5, 1.0 / 3}, {1000, -0.0}}),
      Table({{0, 0}, {1000, 0.1}})};
  for (const CrownShape& shape : shapes) {
    const std::string text = ShapeParametersText(shape);
    const auto back = ParseShape(ShapeName(shape.kind), text);
    ASSERT_TRUE(back) << text;
    EXPECT_EQ(*back, shape) << text;
    // Writing the shape again must give the same text. Comparing shapes alone would not notice a
    // lost minus on -0.0, which equals 0.0.
    EXPECT_EQ(ShapeParametersText(*back), text);
  }
  EXPECT_EQ(ShapeParametersText(CosineShape(60)), "theta=60");
  EXPECT_EQ(ShapeParametersText(Polynomial({0, -1.25e-10, 0, 0, 0})),
            "a1=0 a2=-1.25e-10 a3=0 a4=0 a5=0");
  EXPECT_EQ(ShapeParametersText(Table({{-1000, 0.1}, {1000, 0.25}})), "-1000:0.1 1000:0.25");
  // The last two are the smallest positive and the largest finite double, where a conversion that
  // rounds wrongly ends in 0 or infinity.
  for (double value : {1e-5, 9.99e-6, 123456.789, 1e15, -0.0, 5e-324, 1.7976931348623157e308}) {
    EXPECT_EQ(ScanDoubleClassic(ShortestNumber(value).c_str()), value) << ShortestNumber(value);
  }
}

// The reader is stricter than a plain number scan: a hexadecimal value, a leading space, a decimal
// comma, an overflow to infinity and a doubled separator are refused. Range rules apply here too,
// so theta=0, theta=200 and a table with one point or a repeated x do not load.
TEST(ShapeText, RefusesWhatItWouldNotWrite) {
  const std::pair<const char*, const char*> refused[] = {
      {"ellipse", ""},
      {"circle", "x"},
      {"cosine", "theta=0"},
      {"cosine", "theta=200"},
      {"cosine", "theta=6,0"},
      {"cosine", "theta= 60"},
      {"cosine", "theta=inf"},
      {"polynomial", "a1=0 a2=0 a3=0 a4=0"},
      {"polynomial", "a1=0 a2=0 a3=0 a4=0 a6=0"},
      {"polynomial", "a1=0 a2=0x1p3 a3=0 a4=0 a5=0"},
      {"polynomial", "a1=0 a2=1e999 a3=0 a4=0 a5=0"},
      {"table", ""},
      {"table", "0:0"},
      {"table", "0:0 0:1"},
      {"table", "0:0 1:nan"},
      {"table", "0:0  1:1"},
  };
  for (const auto& [name, parameters] : refused) {
    EXPECT_FALSE(ParseShape(name, parameters)) << name << " " << parameters;
  }
}

// Lines count from 1 and include headings and blank lines. The line is 0 when the file was read,
// or when it holds no pair to point at.
struct CsvCase {
  const char* name;
  std::string bytes;
  TableFileProblem problem;
  std::size_t line;
  std::vector<TablePoint> table;
};

class PointTableFile : public ::testing::TestWithParam<CsvCase> {};

TEST_P(PointTableFile, IsReadOrRefusedWithItsLine) {
  const CsvCase& c = GetParam();
  const TableFileImport read = ParsePointTableCsv(c.bytes);
  EXPECT_EQ(read.problem, c.problem);
  EXPECT_EQ(read.line, c.line);
  EXPECT_EQ(read.table, c.table);
  // An accepted table must survive being written and read again, whatever separators the first
  // file used.
  if (read.ok()) {
    const TableFileImport again = ParsePointTableCsv(FormatPointTableCsv(read.table));
    EXPECT_TRUE(again.ok());
    EXPECT_EQ(again.table, read.table);
  }
}

std::string FiveHundredAndOneLines() {
  std::string text = "x;depth\n";
  for (int i = 0; i <= 500; ++i) text += std::to_string(i) + ";0\n";
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PointTableFile,
    ::testing::Values(
        CsvCase{"SemicolonsAndCommas",
                "\xEF\xBB\xBFx [mm];hloubka [mm]\r\n-1000;0,1\r\n0;0\r\n"
                "1000;0,125\r\n",
                TableFileProblem::kNone,
                0,
                {{-1000, 0.1}, {0, 0}, {1000, 0.125}}},
        CsvCase{"CommasAndFullStops",
                "0,0\n\n 500 , 2.5e-2 \n1000,0.1",
                TableFileProblem::kNone,
                0,
                {{0, 0}, {500, 0.025}, {1000, 0.1}}},
        CsvCase{"Empty", "", TableFileProblem::kNoPairs, 0, {}},
        CsvCase{"HeadingOnly", "x;depth\r\n", TableFileProblem::kNoPairs, 0, {}},
        CsvCase{"OnePair", "x;depth\n0;0\n", TableFileProblem::kTooFewPoints, 2, {}},
        CsvCase{"ThreeFields", "0;0\n1;1;1\n", TableFileProblem::kNotTwoFields, 2, {}},
        CsvCase{"NoSeparator", "0;0\n1 1\n", TableFileProblem::kNotTwoFields, 2, {}},
        CsvCase{"CommaDecimalsWithCommas", "0,0\n1,5,1\n", TableFileProblem::kNotTwoFields, 2, {}},
        CsvCase{"WordsLater", "0;0\nx;depth\n", TableFileProblem::kNotANumber, 2, {}},
        CsvCase{"HalfNumericHeading", "x1;depth\n0;0\n", TableFileProblem::kNotANumber, 1, {}},
        CsvCase{"Infinite", "0;0\n1;1e400\n", TableFileProblem::kNotANumber, 2, {}},
        CsvCase{"Hex", "0;0\n0x10;1\n", TableFileProblem::kNotANumber, 2, {}},
        CsvCase{"Decreasing", "x;d\n\n0;0\n5;1\n5;2\n", TableFileProblem::kNotIncreasing, 5, {}},
        CsvCase{"TooMany", FiveHundredAndOneLines(), TableFileProblem::kTooManyPoints, 502, {}},
        CsvCase{"Binary", std::string("\x00\x01;\x02", 4), TableFileProblem::kNotANumber, 1, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Readings that are exactly share * target + a tilt + an offset.
std::vector<PointReadings> Ground(const ShapeProfile& profile,
                                  const std::vector<MeasuringPoint>& points, double share,
                                  double taper, double offset) {
  std::vector<PointReadings> readings;
  // The taper is the difference between the two ends, so each end gets half of it: 0.006 adds
  // 0.003 at x = h and takes 0.003 away at x = -h.
  const double h = profile.halfLength();
  for (const MeasuringPoint& p : points) {
    const auto at = [&](double x) {
      return share * profile.Depth(x) + taper * x / (2 * h) + offset;
    };
    // Left reading first, the order Evaluate expects.
    readings.push_back({at(-p.x), at(p.x)});
  }
  return readings;
}

// The readings are noise free, so the fit has to return the three numbers that made them, with
// residuals down at rounding level.
TEST(ShapeFit, FindsTheShareTaperAndOffsetOfEachShape) {
  const std::vector<CrownShape> shapes = {
      CosineShape(60), CosineShape(180), Polynomial({1e-5, 0, -2e-11, 0, 0}),
      Table({{-1000, 0.05}, {-600, 0.02}, {-200, 0.001}, {100, 0}, {500, -0.01}, {1000, -0.04}})};
  for (const CrownShape& shape : shapes) {
    const ShapeProfile profile(shape, 2, 0.1);
    const std::vector<MeasuringPoint> points = MeasuringPoints(profile, 2, 100);
    const Evaluation e =
        Evaluate(points, Ground(profile, points, 0.9, 0.006, 0.002), std::nullopt, profile);
    ASSERT_TRUE(e.fit) << ShapeParametersText(shape);
    EXPECT_NEAR(e.fit->share, 0.9, 1e-9) << ShapeParametersText(shape);
    EXPECT_NEAR(e.fit->taper, 0.006, 1e-9);
    EXPECT_NEAR(e.fit->a, 0.002, 1e-9);
    EXPECT_LT(e.fit->largestResidual, 1e-12);
    // -250 and 730 lie between the measuring points, which are 100 mm apart, so FittedDepth is
    // checked away from the data as well.
    for (double x : {-1000.0, -250.0, 0.0, 730.0}) {
      EXPECT_NEAR(FittedDepth(*e.fit, profile, x),
                  0.9 * profile.Depth(x) + 0.006 * x / 2000 + 0.002, 1e-12);
    }
    // The cosine reaches the full crown of 0.1 at its ends, so its fitted crown is 0.9 * 0.1 =
    // 0.09.
    if (shape.kind == ShapeKind::kCosine) {
      EXPECT_NEAR(e.fit->crown, 0.09, 1e-12);
    }
  }
}

// At 180 degrees the cosine is half the crown deep at x = 500, 0.05 mm, where the parabola has
// 0.025. No share, taper and offset of a parabola can take up that difference, so it ends up in
// the crown and the residual.
TEST(ShapeFit, AParabolaMisreportsACosineRollThatItsOwnFitGetsRight) {
  const ShapeProfile cosine(CosineShape(180), 2, 0.1);
  const std::vector<MeasuringPoint> points = MeasuringPoints(cosine, 2, 100);
  const std::vector<PointReadings> readings = Ground(cosine, points, 1, 0, 0);
  const ShapeProfile circle(CrownShape{}, 2, 0.1);
  const Evaluation asCircle = Evaluate(points, readings, 0.005, circle);
  const Evaluation asCosine = Evaluate(points, readings, 0.005, cosine);
  ASSERT_TRUE(asCircle.fit && asCosine.fit);
  EXPECT_GT(std::fabs(asCircle.fit->crown - 0.1), 0.005);
  EXPECT_GT(asCircle.fit->largestResidual, 0.005);
  EXPECT_NEAR(asCosine.fit->crown, 0.1, 1e-12);
  EXPECT_LT(asCosine.fit->largestResidual, 1e-12);
  EXPECT_EQ(asCosine.verdict, Verdict::kWithin);
}

// The left target at x = 1000 is -0.02 and the reading -0.016, a deviation of 0.004 over the
// tolerance of 0.003. Held against the right side's 0.02 it would be -0.036 instead.
TEST(ShapeFit, DeviationsOfAnAsymmetricShapeAreAgainstEachSidesTarget) {
  const ShapeProfile cvc(Polynomial({0, 0, -2e-11, 0, 0}), 2, 0.1);
  const std::vector<MeasuringPoint> points = MeasuringPoints(cvc, 2, 500);
  // Only the end point is given readings.
  std::vector<PointReadings> readings(points.size());
  readings[2] = {-0.02 + 0.004, 0.02};  // left 4 um above its target, right on it
  const Evaluation e = Evaluate(points, readings, 0.003, cvc);
  ASSERT_TRUE(e.worst);
  EXPECT_EQ(e.worst->side, Side::kLeft);
  EXPECT_NEAR(e.worst->deviation, 0.004, 1e-12);
  EXPECT_EQ(e.verdict, Verdict::kOut);
}

}  // namespace
}  // namespace brimtal
