// A control that takes its correction table in inches: its places and corrections
// converted from the millimetres the correction is made in, checked station by station
// against the same table in millimetres at a fine resolution, converted here.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "correction/table_writing.h"
#include "sample_correction.h"

namespace brimtal {
namespace {

using testing::SampleCorrection;

TableFormat Parsed(const std::string& text) {
  const FormatParse parse = ParseTableFormat(text, "test");
  EXPECT_TRUE(parse.ok()) << text;
  return parse.format;
}

// The station lines "z;correction" of a written table.
std::vector<std::pair<double, double>> Stations(const std::string& written) {
  std::vector<std::pair<double, double>> stations;
  std::size_t at = 0;
  while (at < written.size()) {
    const std::size_t end = written.find('\n', at);
    const std::string line = written.substr(at, end - at);
    at = end == std::string::npos ? written.size() : end + 1;
    const std::size_t semicolon = line.find(';');
    if (line.empty() || line[0] == '#' || semicolon == std::string::npos) continue;
    stations.push_back(
        {std::strtod(line.c_str(), nullptr), std::strtod(line.c_str() + semicolon + 1, nullptr)});
  }
  return stations;
}

TEST(InchCorrectionTable, PlacesAndCorrectionsAreInInches) {
  const std::string common =
      "name = t\nstations = pairs\nline end = \\n\nline = {z};{correction}\n";
  const TableFormat inches = Parsed(common +
                                    "unit = in\nresolution = 0.00001\nz unit = in\n"
                                    "z resolution = 0.0001\npoints = 21\nheader = {unit}\n");
  const TableFormat fine = Parsed(
      common + "unit = mm\nresolution = 0.000000001\nz resolution = 0.000001\npoints = 21\n");
  const Correction correction = SampleCorrection();
  const std::string inchTable =
      WriteCorrectionTable(inches, TabulateCorrection(correction, inches.layout, 21), Provenance{});
  const std::string mmTable =
      WriteCorrectionTable(fine, TabulateCorrection(correction, fine.layout, 21), Provenance{});
  EXPECT_EQ(inchTable.substr(0, 3), "in\n");
  const auto inch = Stations(inchTable), mm = Stations(mmTable);
  ASSERT_EQ(inch.size(), 21u);
  ASSERT_EQ(mm.size(), 21u);
  bool anyCorrection = false;
  for (std::size_t i = 0; i < inch.size(); ++i) {
    // To the ten-thousandth of an inch along the roll, the hundred-thousandth across it.
    EXPECT_EQ(std::llround(inch[i].first * 1e4), std::llround(mm[i].first * 1e4 / 25.4)) << i;
    EXPECT_EQ(std::llround(inch[i].second * 1e5), std::llround(mm[i].second * 1e5 / 25.4)) << i;
    anyCorrection = anyCorrection || std::llround(inch[i].second * 1e5) != 0;
  }
  EXPECT_TRUE(anyCorrection);
  // The places' unit is refused unless it is one of the two symbols.
  EXPECT_FALSE(ParseTableFormat(common + "z unit = ft\n", "test").ok());
  EXPECT_FALSE(ParseTableFormat(common + "z unit = inch\n", "test").ok());
}

}  // namespace
}  // namespace brimtal
