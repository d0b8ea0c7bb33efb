// Q-DAS files in inches: the unit stated in K2142, its decimals in K2022, and every value
// and limit converted, checked against a conversion worked in integers here.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "dfq_reader.h"
#include "qdas/dfq_file.h"
#include "sample_grinds.h"

namespace brimtal {
namespace {

using testing::ReadDfq;

// v tenths of a micrometre (v * 10^-4 mm) are 10 v / 254 ten-thousandths of an inch.
std::string Inches(std::int64_t v) {
  const std::int64_t magnitude = v < 0 ? -v : v;
  const std::int64_t t = (2 * 10 * magnitude + 254) / (2 * 254);
  std::string digits = std::to_string(t);
  if (digits.size() < 5) digits.insert(0, 5 - digits.size(), '0');
  digits.insert(digits.size() - 4, ".");
  return (v < 0 && t != 0 ? "-" : "") + digits;
}

TEST(InchDfq, TheUnitIsStatedAndEveryValueAndLimitIsInIt) {
  // Crown error -0.015 mm, taper -0.006, largest deviation 0.0123, stock 0.350; limits
  // from the tolerance of 0.010 mm.
  const GrindRecord r = testing::FullRecord("W-4711", 1'800'000'000, Verdict::kOut);
  DfqOptions options;
  options.language = kEnglish;
  options.units = LengthUnits::kInch;
  const testing::DfqFields f = ReadDfq(DfqFile({r}, options));
  ASSERT_TRUE(f.problems.empty()) << f.problems.front();
  struct Want {
    std::int64_t value;
    bool limits, naturalBound;
  };
  const Want want[] = {
      {-150, true, false}, {-60, true, false}, {123, true, true}, {3500, false, false}};
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE(k);
    const Want& w = want[k - 1];
    EXPECT_EQ(f.one("K2142", k), "inch");
    EXPECT_EQ(f.one("K2022", k), "4");
    EXPECT_EQ(f.one("K0001", k), Inches(w.value));
    if (w.limits) {
      EXPECT_EQ(f.one("K2101", k), Inches(0));
      EXPECT_EQ(f.one("K2111", k), Inches(100));
      EXPECT_EQ(f.one("K2110", k), w.naturalBound ? Inches(0) : Inches(-100));
    }
  }
  // In millimetres the file is what it always was.
  options.units = LengthUnits::kMetric;
  const testing::DfqFields metric = ReadDfq(DfqFile({r}, options));
  EXPECT_EQ(metric.one("K2142", 1), "mm");
  EXPECT_EQ(metric.one("K2022", 1), "3");
  EXPECT_EQ(metric.one("K0001", 1), "-0.015");
}

}  // namespace
}  // namespace brimtal
