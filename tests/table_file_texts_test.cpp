// A table of points pasted from a spreadsheet is read by the file's rules and refused in
// the file's words, so the operator learns the same line and reason either way.

#include "session/table_file_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "texts/text_table.h"

namespace brimtal {
namespace {

constexpr TextChoice kEnglishMetric{kEnglish, 0};

TEST(PastedTable, ASpreadsheetsCopyWithDecimalCommasIsTheTable) {
  const TableFileImport read =
      ReadPastedTable("x\tdepth\r\n-1000\t-0,02\r\n0\t0\r\n1000\t0,02\r\n");
  ASSERT_TRUE(read.ok()) << TableFileProblemText(read, kEnglishMetric);
  EXPECT_EQ(read.table, (std::vector<TablePoint>{{-1000, -0.02}, {0, 0}, {1000, 0.02}}));
  EXPECT_EQ(TableFileProblemText(read, kEnglishMetric), "");
}

TEST(PastedTable, IsRefusedWithTheLineAndTheReasonAsAFileIs) {
  struct Case {
    const char* pasted;
    const char* message;
  };
  std::string tooMany;
  for (int i = 0; i <= 500; ++i) tooMany += std::to_string(i) + "\t0\n";
  const Case cases[] = {
      {"0\t0\n1000\tdeep\n", "line 2: Not a number"},
      {"-1000\t0\n1000\t0\n500\t0,1\n", "line 3: x must increase"},
      {"0\t0\t1\n1000\t0\n", "line 1: not two fields"},
      {"0\t0\n", "line 1: Number of points: at least 2"},
      {"", "no pair of numbers"},
      {"text from another program", "line 1: not two fields"},
      {tooMany.c_str(), "line 501: Number of points: at most 500"},
  };
  for (const Case& c : cases) {
    const TableFileImport read = ReadPastedTable(c.pasted);
    EXPECT_FALSE(read.ok()) << c.pasted;
    EXPECT_TRUE(read.table.empty());
    EXPECT_EQ(TableFileProblemText(read, kEnglishMetric), c.message) << c.pasted;
  }
}

}  // namespace
}  // namespace brimtal
