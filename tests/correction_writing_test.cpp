// A correction table written in a control's format: the same bytes on every PC, and read
// back by the format, the table's own values to the format's resolution.

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "correction/table_writing.h"
#include "correction_table_reader.h"
#include "sample_correction.h"
#include "temp_dir.h"

namespace brimtal {
namespace {

const std::string kShipped = BRIMTAL_CORRECTION_FORMATS;
constexpr double kHalf = testing::kSampleHalfLength;
using testing::SampleCorrection;

Provenance SomeProvenance() {
  Provenance provenance;
  provenance.roll = "R 17";
  provenance.grind = "G-5";
  provenance.grindTime = "2026-12-31 14:05";
  provenance.target = "circle, h = 0.200 mm";
  provenance.date = "2027-01-01";
  provenance.filter = SmoothingFor(50);
  return provenance;
}

TableFormat Parsed(const std::string& text) {
  const FormatParse parse = ParseTableFormat(text, "test");
  EXPECT_TRUE(parse.ok()) << text;
  return parse.format;
}

struct RoundTrip {
  const char* name;
  std::string formatText;  // empty: the shipped file of that name
};

void PrintTo(const RoundTrip& c, std::ostream* os) {
  *os << c.name;
}

class RoundTripTest : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(RoundTripTest, ReadsBackTheTablesValuesToTheResolution) {
  const TableFormat format =
      GetParam().formatText.empty()
          ? ReadTableFormat(kShipped + "/" + GetParam().name + ".format").format
          : Parsed(GetParam().formatText);
  ASSERT_FALSE(format.line.empty());
  const Correction correction = SampleCorrection();
  ASSERT_TRUE(correction.ok());
  const CorrectionTable table =
      TabulateCorrection(correction, format.layout, format.layout.pointLimit);
  ASSERT_EQ(table.size(), format.layout.pointLimit);
  const std::string written = WriteCorrectionTable(format, table, SomeProvenance());
  const auto read = testing::ReadCorrectionTable(format, written);
  ASSERT_TRUE(read) << written.substr(0, 2000);
  ASSERT_EQ(read->values.size(), table.size());
  if (read->count) {
    EXPECT_EQ(*read->count, table.size());
  }
  const double zStep = format.zResolution.value();
  const double resolution = format.layout.resolution.value();
  for (std::size_t i = 0; i < table.size(); ++i) {
    EXPECT_NEAR(read->values[i], table.Value(i), resolution * 1e-6) << i;
    // Placed by start and step, the rounding of each adds up along the table.
    const double placed =
        format.line.find("{z}") == std::string::npos ? static_cast<double>(i + 1) : 1.0;
    EXPECT_NEAR(read->z[i], table.z[i], zStep / 2 * placed + 1e-9) << i;
    // And the value is the correction's there, to half the resolution.
    const double x = format.layout.origin == TableOrigin::kMiddle ? table.z[i] : table.z[i] - kHalf;
    EXPECT_NEAR(read->values[i], InLayoutUnit(correction.profile.At(x), format.layout),
                resolution / 2 * (1 + 1e-9))
        << i;
  }
  EXPECT_EQ(read->comments.empty(), format.commentPrefix.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Formats, RoundTripTest,
    ::testing::Values(
        RoundTrip{"csv", ""}, RoundTrip{"equidistant", ""},
        RoundTrip{"CommaDiameterWithIndexAndFooter",
                  "unit = um\nresolution = 0.5\nmeasure = diameter\npoints = 37\n"
                  "decimal point = ,\nline end = \\n\nz resolution = 0.001\n"
                  "header = N;Z;{unit}\nline = {index};{z};{correction}\nfooter = END {count}\n"},
        RoundTrip{"PairsFromTheLeftEndNoComments",
                  "origin = left end\nresolution = 0.001\npoints = 2\nline = X{z} C{correction}\n"},
        RoundTrip{"EquidistantWithCommentsAndTabs",
                  "stations = equidistant\nresolution = 0.00001\npoints = 10000\n"
                  "z resolution = 0.000001\ncomment = (\nheader = {start}\\t{step}\\t{end}\n"
                  "line = \\t{correction}\nfooter = )\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TableWritingTest, WritesTheSameBytesOnEveryPcAndUnderAnyLocale) {
  const TableFormat format = ReadTableFormat(kShipped + "/csv.format").format;
  CorrectionTable table;
  table.layout = format.layout;
  table.halfLength = kHalf;
  table.z = {-kHalf, 0, kHalf};
  table.steps = {0, 125, 3};
  table.extraStock = 0.0021;
  const std::string expected =
      "# Brimtal correction table, CSV, z in mm from the middle, correction in um\r\n"
      "# roll: R 17\r\n"
      "# grind: G-5\r\n"
      "# ground: 2026-12-31 14:05\r\n"
      "# target: circle, h = 0.200 mm\r\n"
      "# smoothing: Gaussian low-pass, sigma = S/2, ends mirrored; S = 50.000 mm, sigma = "
      "25.000 mm, half passed at a wavelength of 133.411 mm\r\n"
      "# gain: 1.000, clamp 0.0500 mm on the radius\r\n"
      "# extra stock: 0.0021 mm on the radius\r\n"
      "# stations: 3, z from the middle in mm, correction in um on the radius\r\n"
      "# made: 2027-01-01\r\n"
      "z_mm;correction_um\r\n"
      "-1000.00;0.0\r\n"
      "0.00;12.5\r\n"
      "1000.00;0.3\r\n";
  EXPECT_EQ(WriteCorrectionTable(format, table, SomeProvenance()), expected);
  for (const char* locale : {"de_DE.UTF-8", "cs_CZ.UTF-8"}) {
    if (std::setlocale(LC_ALL, locale) == nullptr) continue;
    EXPECT_EQ(WriteCorrectionTable(format, table, SomeProvenance()), expected) << locale;
  }
  std::setlocale(LC_ALL, "C");
}

TEST(TableWritingTest, WritesExactDecimalsWithTheFormatsPointAndNoNegativeZero) {
  const TableFormat format = Parsed(
      "unit = um\nresolution = 0.5\nz resolution = 0.01\ndecimal point = ,\nline end = \\n\n"
      "line = {index};{z};{correction}\nfooter = END {count} {roll}\n");
  CorrectionTable table;
  table.layout = format.layout;
  table.halfLength = 1.25;
  table.z = {-0.004, 2.5};
  table.steps = {3, 0};
  Provenance provenance;
  provenance.roll = "R\r\n17\t";  // one line, whatever the text holds
  EXPECT_EQ(WriteCorrectionTable(format, table, provenance),
            "1;0,00;1,5\n2;2,50;0,0\nEND 2 R  17 \n");
}

TEST(TableWritingTest, ProvenanceTextsCannotMakeLinesOfTheirOwn) {
  const TableFormat format = ReadTableFormat(kShipped + "/csv.format").format;
  Provenance provenance = SomeProvenance();
  provenance.roll = "R 17\r\nz_mm;correction_um\r\n0;999";
  provenance.date.clear();  // an empty text is no line
  const CorrectionTable table = TabulateCorrection(SampleCorrection(), format.layout, 200);
  const std::string written = WriteCorrectionTable(format, table, provenance);
  const auto read = testing::ReadCorrectionTable(format, written);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->values.size(), 200u);
  EXPECT_EQ(read->comments.at(1), "roll: R 17  z_mm;correction_um  0;999");
  for (const std::string& comment : read->comments) {
    EXPECT_FALSE(comment.starts_with("made:")) << comment;
  }
}

TEST(TableWritingTest, AFormatThatWouldFillTheDiskWritesNothing) {
  // 10000 stations of a line of 1000 placeholders: some 40 MB.
  std::string line;
  for (int i = 0; i < 1000; ++i) line += "{z}";
  const TableFormat format = Parsed("points = 10000\nline = " + line + "\n");
  const CorrectionTable table = TabulateCorrection(SampleCorrection(), format.layout, 10000);
  ASSERT_EQ(table.size(), 10000u);
  EXPECT_EQ(WriteCorrectionTable(format, table, SomeProvenance()), "");
  // A tenth of the stations fits.
  const std::string fits = WriteCorrectionTable(
      format, TabulateCorrection(SampleCorrection(), format.layout, 1000), SomeProvenance());
  EXPECT_GT(fits.size(), kLargestWrittenTable / 4);
  EXPECT_LE(fits.size(), kLargestWrittenTable);
}

TEST(TableWritingTest, ARefusedCorrectionIsNoFile) {
  const TableFormat format = ReadTableFormat(kShipped + "/equidistant.format").format;
  const Correction refused = MakeCorrection({}, {}, kHalf, 50, {});
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(WriteCorrectionTable(format, TabulateCorrection(refused, format.layout, 200),
                                 SomeProvenance()),
            "");
}

}  // namespace
}  // namespace brimtal
