// A diameter as any of a roll's fields takes it: before, after, and the roll's scrap
// diameter in the history window, with the same range and the same words.

#include "session/diameter_entry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "texts/text_table.h"

namespace brimtal {
namespace {

constexpr TextChoice kEnglishMetric{kEnglish, 0};

struct Case {
  const char* typed;
  std::optional<double> value;  // when accepted
  const char* message;          // "" when accepted
};

class DiameterEntryTest : public ::testing::TestWithParam<Case> {};

TEST_P(DiameterEntryTest, TakesTheRollsAShopGrindsAndSaysWhyNot) {
  const Case& c = GetParam();
  const DiameterEntry entry = EnterDiameter(c.typed, kEnglishMetric);
  EXPECT_EQ(entry.accepted, std::string(c.message).empty());
  EXPECT_EQ(entry.message, c.message);
  if (entry.accepted) {
    EXPECT_EQ(entry.value, c.value);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Typed, DiameterEntryTest,
    ::testing::Values(Case{"", std::nullopt, ""}, Case{"   ", std::nullopt, ""},
                      Case{"612,5", 612.5, ""}, Case{" 50", 50.0, ""}, Case{"2500", 2500.0, ""},
                      Case{"49.999", std::nullopt, "Min. value  >  50.000 mm"},
                      Case{"0", std::nullopt, "Min. value  >  50.000 mm"},
                      Case{"-780", std::nullopt, "Min. value  >  50.000 mm"},
                      Case{"2500.001", std::nullopt, "Max. value  <  2500.000 mm"},
                      Case{"7.8e2", 780.0, ""},
                      // A typo'd exponent is read as far as it is a number, as every
                      // field reads it: 7.8 mm, which no roll is.
                      Case{"7.8e", std::nullopt, "Min. value  >  50.000 mm"},
                      // A word, a number too large for a double.
                      Case{"abc", std::nullopt, "Not a number"},
                      Case{"1e999", std::nullopt, "Not a number"}));

TEST(DiameterEntry, SpeaksTheWindowsLanguage) {
  for (const Language language : kLanguages) {
    const DiameterEntry entry = EnterDiameter("x", {language, 0});
    EXPECT_EQ(entry.message, TextTable(txNotANumber, language)) << language;
  }
}

}  // namespace
}  // namespace brimtal
