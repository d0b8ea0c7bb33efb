// The controls' table formats as data: the shipped ones say what their controls take, and
// a broken file is refused with the line and the reason.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "correction/format_catalog.h"
#include "correction/table_format.h"
#include "temp_dir.h"

namespace brimtal {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Feeds format descriptions, made of "key = value" lines, through the parser and compares the
// resulting layout, templates and problems. ReadTableFormat takes a path, ParseTableFormat takes
// the text with a fallback name, and LoadTableFormats gathers whole folders into one list. A parse
// carries both the format and its problems, and ok() tells whether it can be used. The refusal
// cases share one table, where each text stands beside the full list of problems it must produce.
const std::string kShipped = BRIMTAL_CORRECTION_FORMATS;

TEST(TableFormatTest, TheShippedFormatsSayWhatTheirControlsTake) {
  const FormatParse csv = ReadTableFormat(kShipped + "/csv.format");
  ASSERT_TRUE(csv.ok());
  EXPECT_EQ(csv.format.layout.unit, TableUnit::kMicrometre);
  // A DecimalStep is a whole number and a count of decimals, so {1, 1} is 0.1 um here. The
  // equidistant format's {1, 4} is 0.0001 mm, the same step in the other unit.
  EXPECT_EQ(csv.format.layout.resolution, (DecimalStep{1, 1}));
  EXPECT_EQ(csv.format.layout.origin, TableOrigin::kMiddle);
  EXPECT_EQ(csv.format.layout.measure, TableMeasure::kRadius);
  EXPECT_EQ(csv.format.stations, TableStations::kPairs);
  EXPECT_EQ(csv.format.header, std::vector<std::string>{"z_mm;correction_um"});
  EXPECT_EQ(csv.format.line, "{z};{correction}");
  EXPECT_EQ(csv.format.commentPrefix, "# ");
  EXPECT_EQ(csv.format.lineEnd, "\r\n");
  EXPECT_EQ(csv.format.extension, ".csv");

  const FormatParse equidistant = ReadTableFormat(kShipped + "/equidistant.format");
  ASSERT_TRUE(equidistant.ok());
  EXPECT_EQ(equidistant.format.layout.unit, TableUnit::kMillimetre);
  EXPECT_EQ(equidistant.format.layout.resolution, (DecimalStep{1, 4}));
  EXPECT_EQ(equidistant.format.layout.origin, TableOrigin::kLeftEnd);
  EXPECT_EQ(equidistant.format.layout.pointLimit, 200u);
  EXPECT_EQ(equidistant.format.stations, TableStations::kEquidistant);
  EXPECT_EQ(equidistant.format.header.size(), 3u);
  // With the correction alone on each line, the places have to be told elsewhere.
  // EquidistantWithoutStep below shows that such a format is refused when it gives {start} but no
  // {step}.
  EXPECT_EQ(equidistant.format.line, "{correction}");
  EXPECT_EQ(equidistant.format.extension, ".txt");
}

TEST(TableFormatTest, EscapesBecomeBytesAndTheNameFallsBackToTheFile) {
  TempDir dir;
  // The doubled backslashes reach the file as single ones, so the parser and not the C++ compiler
  // decodes them. The text also mixes both line ends, a blank line and spaces around a key and its
  // value, none of which may end up in the format.
  WriteFile(dir / "mill 3.format",
            "# comment\r\n\r\n  line = {index}\\t{z}\\x20{correction}\\\\ \r\n"
            "line end = \\n\ncomment = ;\\x20\ndecimal point = ,\nmeasure = diameter\n"
            "header = {count} stations, {start} to {end} by {step} {unit} for {roll} on {name}\n"
            "footer = M30\nfooter = %\nz resolution = 0.5\nresolution = 0.0005\npoints = 10000\n");
  const FormatParse parse = ReadTableFormat(dir / "mill 3.format");
  ASSERT_TRUE(parse.ok()) << parse.problems.size();
  const TableFormat& format = parse.format;
  EXPECT_EQ(format.name, "mill 3");
  EXPECT_EQ(format.line, "{index}\t{z} {correction}\\");
  EXPECT_EQ(format.lineEnd, "\n");
  // Spaces around a value are trimmed before escapes are decoded, which is why \x20 can keep a
  // space at the end of the prefix while a plain one would be lost.
  EXPECT_EQ(format.commentPrefix, "; ");
  EXPECT_EQ(format.decimalPoint, ',');
  EXPECT_EQ(format.layout.measure, TableMeasure::kDiameter);
  // A repeated footer key adds a line and keeps the file's order; it does not replace the earlier
  // one.
  EXPECT_EQ(format.footer, (std::vector<std::string>{"M30", "%"}));
  EXPECT_EQ(format.zResolution, (DecimalStep{5, 1}));
  EXPECT_EQ(format.layout.resolution, (DecimalStep{5, 4}));
  // The largest count accepted: TooManyPoints below refuses 10001.
  EXPECT_EQ(format.layout.pointLimit, 10000u);
  // The second argument is only the fallback name, so a name key in the text wins over "x".
  EXPECT_EQ(ParseTableFormat("name = Mine\nline = {z}", "x").format.name, "Mine");
}

TEST(TableFormatTest, AFileThatCannotBeReadSaysSo) {
  TempDir dir;
  const std::string folder = dir / "folder.format";
  // A folder with the right extension exists but cannot be read as a file, so it must fail like a
  // missing one rather than parse as an empty format.
  std::filesystem::create_directory(testing::Utf8(folder));
  for (const std::string& path : {dir / "missing.format", folder}) {
    const FormatParse parse = ReadTableFormat(path);
    ASSERT_EQ(parse.problems.size(), 1u) << path;
    EXPECT_EQ(parse.problems[0].line, 0);
    EXPECT_EQ(parse.problems[0].fault, FormatFault::kUnreadable);
    EXPECT_FALSE(parse.problems[0].detail.empty());
  }
}

// One text and every problem it must give, in order. The name becomes part of the test's name, so
// it must be unique and made of letters and digits.
struct BadFormat {
  const char* name;
  std::string text;
  std::vector<FormatProblem> problems;
};

// Without this, a failing case would be printed as raw bytes instead of its name.
void PrintTo(const BadFormat& c, std::ostream* os) {
  *os << c.name;
}

class BadFormatTest : public ::testing::TestWithParam<BadFormat> {};

TEST_P(BadFormatTest, IsRefusedWithTheLineAndTheReason) {
  // The whole lists are compared, so a second problem that follows from the first fails the case
  // just as a missing one does.
  EXPECT_EQ(ParseTableFormat(GetParam().text, "x").problems, GetParam().problems);
}

// A valid line template with both placeholders. Without it each case would also report
// kMissingLine and hide whether its own fault was found alone.
constexpr char kLine[] = "line = {z};{correction}\n";

// Puts the faulty line third, after a comment and the valid template, so the expected line number
// is 3 in each case built here. This also proves that comment lines are counted.
BadFormat Bad(const char* name, const std::string& line, FormatFault fault, const char* detail) {
  return {name, std::string("# a format\n") + kLine + line + "\n", {{3, fault, detail}}};
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BadFormatTest,
    ::testing::Values(
        Bad("NotKeyValue", "unit mm", FormatFault::kNotKeyValue, ""),
        Bad("NoKey", " = mm", FormatFault::kNotKeyValue, ""),
        Bad("UnknownKey", "units = mm", FormatFault::kUnknownKey, "units"),
        Bad("UnknownUnit", "unit = inch", FormatFault::kBadValue, "unit"),
        Bad("ZeroResolution", "resolution = 0.000", FormatFault::kBadValue, "resolution"),
        Bad("TenDecimals", "resolution = 0.0000000001", FormatFault::kBadValue, "resolution"),
        Bad("ResolutionWithExponent", "resolution = 1e-3", FormatFault::kBadValue, "resolution"),
        Bad("NegativeZResolution", "z resolution = -0.1", FormatFault::kBadValue, "z resolution"),
        Bad("OnePoint", "points = 1", FormatFault::kBadValue, "points"),
        Bad("TooManyPoints", "points = 10001", FormatFault::kBadValue, "points"),
        Bad("PointsNoNumber", "points = 200x", FormatFault::kBadValue, "points"),
        Bad("UnknownOrigin", "origin = right end", FormatFault::kBadValue, "origin"),
        Bad("UnknownMeasure", "measure = chord", FormatFault::kBadValue, "measure"),
        Bad("UnknownStations", "stations = some", FormatFault::kBadValue, "stations"),
        Bad("SemicolonDecimalPoint", "decimal point = ;", FormatFault::kBadValue, "decimal point"),
        Bad("EmptyLineEnd", "line end =", FormatFault::kBadValue, "line end"),
        Bad("UnknownEscape", "comment = \\q", FormatFault::kBadValue, "comment"),
        Bad("ShortHexEscape", "header = \\x4", FormatFault::kBadValue, "header"),
        Bad("EmptyName", "name =", FormatFault::kBadValue, "name"),
        Bad("ExtensionWithAPath", "extension = .csv/../x", FormatFault::kBadValue, "extension"),
        Bad("ExtensionWithoutADot", "extension = csv", FormatFault::kBadValue, "extension"),
        Bad("ExtensionAlone", "extension = .", FormatFault::kBadValue, "extension"),
        Bad("ExtensionTooLong", "extension = .abcdefghijklmnop", FormatFault::kBadValue,
            "extension"),
        Bad("StationPlaceholderInTheHeader", "header = z={z}", FormatFault::kUnknownPlaceholder,
            "{z}"),
        Bad("UnknownPlaceholderInTheFooter", "footer = {total}", FormatFault::kUnknownPlaceholder,
            "{total}"),
        Bad("UnclosedPlaceholder", "header = {count", FormatFault::kUnknownPlaceholder, "{"),
        BadFormat{"UnknownPlaceholderInTheLine",
                  "name = n\nline = {z};{value}\n",
                  {{2, FormatFault::kUnknownPlaceholder, "{value}"}}},
        BadFormat{"EmptyLineTemplate", "line =\n", {{1, FormatFault::kBadValue, "line"}}},
        BadFormat{"NoLineTemplate", "name = n\n", {{0, FormatFault::kMissingLine, ""}}},
        BadFormat{"PairsWithoutZ",
                  "line = {correction}\n",
                  {{0, FormatFault::kStationsNotPlaced, "pairs"}}},
        BadFormat{"EquidistantWithoutStep",
                  "stations = equidistant\nheader = {start}\nline = {correction}\n",
                  {{0, FormatFault::kStationsNotPlaced, "equidistant"}}},
        BadFormat{"EveryFaultItsOwnLine",
                  "unit = inch\r\nline = {z}\r\n\r\npoints = 0\r\nfoo = 1\r\n",
                  {{1, FormatFault::kBadValue, "unit"},
                   {4, FormatFault::kBadValue, "points"},
                   {5, FormatFault::kUnknownKey, "foo"}}},
        BadFormat{"TooLarge",
                  std::string(kLine) + "# " + std::string(kLargestTableFormat, 'x') + "\n",
                  {{0, FormatFault::kTooLarge, ""}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TableFormatTest, AFormatAtTheSizeLimitIsRead) {
  std::string text = kLine;
  // The 3 stands for "# " and the closing newline, so the text comes out at exactly the limit. One
  // comment line fills it, which leaves the format itself valid.
  text += "# " + std::string(kLargestTableFormat - text.size() - 3, 'x') + "\n";
  ASSERT_EQ(text.size(), kLargestTableFormat);
  EXPECT_TRUE(ParseTableFormat(text, "x").ok());
}

TEST(DecimalStepTest, ReadsExactDecimalSteps) {
  EXPECT_EQ(ParseDecimalStep("0.0005"), (DecimalStep{5, 4}));
  EXPECT_EQ(ParseDecimalStep("1"), (DecimalStep{1, 0}));
  // Trailing zeros are kept: 2.50 is 250 with two decimals and is not reduced to {25, 1}. Code
  // that compares steps must reckon with equal values in different forms.
  EXPECT_EQ(ParseDecimalStep("2.50"), (DecimalStep{250, 2}));
  // Nine decimals are the most accepted; TenDecimals above refuses one more.
  EXPECT_EQ(ParseDecimalStep("0.000000001"), (DecimalStep{1, 9}));
  // The whole string must be a plain positive decimal with digits on both sides of any point. Even
  // a trailing space is refused, so spaces must be trimmed before the call.
  for (const char* bad : {"", ".5", "5.", "0", "-1", "1,5", "0x1", "1 ", "10000000000"}) {
    EXPECT_FALSE(ParseDecimalStep(bad)) << bad;
  }
}

// The shop's IT adds a control's format beside the settings: it is listed with the shipped
// ones, wins over a shipped one of its name, and a broken or unreadable one is listed with
// its problem rather than left out, so that Settings can say what is wrong with it.
TEST(TableFormatCatalog, ListsTheShippedAndTheShopsFormatsTheShopsWinning) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "shop");
  // The id comes from the file's name, the name from its key. This file replaces the shipped csv
  // because both ids are "csv", although it calls itself "Our CSV".
  WriteFile(dir / "shop/csv.format", "name = Our CSV\nline = {z},{correction}\nextension = .tab\n");
  WriteFile(dir / "shop/broken.format", "unit = inch\nline = {z} {correction}\n");
  WriteFile(dir / "shop/notes.txt", "not a format");
  // Neither this folder nor notes.txt may become an entry, though the folder has the right
  // extension.
  std::filesystem::create_directories(dir.path() / "shop/folder.format");
  // The order of the folders matters: the shop's comes last and wins. The missing one in the
  // middle adds nothing and must not stop the folder after it from being read.
  const std::vector<CatalogFormat> formats =
      LoadTableFormats({kShipped, dir / "missing", dir / "shop"});
  std::vector<std::string> ids;
  for (const CatalogFormat& f : formats) ids.push_back(f.id);
  // The list is sorted by id across the folders, so the shop's broken format stands before the
  // shipped equidistant one.
  EXPECT_EQ(ids, (std::vector<std::string>{"broken", "csv", "equidistant"}));
  ASSERT_EQ(formats.size(), 3u);
  EXPECT_FALSE(formats[0].parse.ok());
  EXPECT_EQ(formats[0].parse.problems[0].line, 1);
  EXPECT_EQ(formats[1].parse.format.name, "Our CSV");
  EXPECT_EQ(formats[1].parse.format.extension, ".tab");
  EXPECT_TRUE(formats[2].parse.ok());
}

}  // namespace
}  // namespace brimtal
