// The window's captions for each language: in their list's order, the units metric and
// the message labels empty, as the window sets them at a language switch.

#include <gtest/gtest.h>

#include "app/captions.h"
#include "texts/text_table.h"

namespace brimtal {
namespace {

// Builds the whole caption list for each language with ApplyTexts and checks it by position, then
// turns button tags into languages with LanguageOfTag. The first loop proves that each target
// equals its index, and the later checks lean on that when they index the list by number or by
// target. Expected words come from TextTable in the same language, so a caption left in another
// language shows.
TEST(ApplyTexts, SetsTheCaptionsInTheirOrderWithMetricUnitsAndEmptyMessages) {
  for (const Language language : kLanguages) {
    const auto captions = ApplyTexts(language);
    for (std::size_t i = 0; i < captions.size(); ++i) {
      EXPECT_EQ(static_cast<std::size_t>(captions[i].target), i);
    }
    EXPECT_EQ(captions[0].text, TextTable(txDataFile, language));
    EXPECT_EQ(captions[1].text, TextTable(txFolder, language));
    EXPECT_EQ(captions[2].text, TextTable(txCalculate, language));
    for (int row = 0; row < 7; ++row) {
      // The seven row labels are reached by adding to txLabelL, so their ids must stay consecutive
      // and in row order: row 2 is captions[5] and txLabelL + 2.
      EXPECT_EQ(captions[3 + static_cast<std::size_t>(row)].text,
                TextTable(static_cast<TextId>(txLabelL + row), language));
    }
    const char* units[] = {"m", "mm", "mm", "km", "mm", "km", "mm"};
    for (std::size_t row = 0; row < 7; ++row) {
      EXPECT_EQ(captions[10 + row].text, units[row]);
      EXPECT_EQ(captions[17 + row].text, "");
      EXPECT_EQ(captions[24].text, "");
      EXPECT_EQ(captions[25].text, TextTable(txTolerance, language));
      EXPECT_EQ(captions[26].text, "mm");
      EXPECT_EQ(captions[27].text, "");
      EXPECT_EQ(captions[28].text, TextTable(txOpen, language));
    }
    EXPECT_EQ(captions[static_cast<std::size_t>(CaptionTarget::lbShape)].text,
              TextTable(txShape, language));
    EXPECT_EQ(captions[static_cast<std::size_t>(CaptionTarget::btRead)].text,
              TextTable(txGaugeRead, language));
    EXPECT_EQ(captions.back().target, CaptionTarget::btCorrection);
    EXPECT_EQ(captions.back().text, TextTable(txCorrection, language));
  }
}

// A language's own value is its button's tag. The tags just outside the range, -1 and
// kLanguageCount, must give nothing rather than a wrong language.
TEST(LanguageOfTag, NamesTheLanguageOfEachButtonAndNoneForAnotherTag) {
  EXPECT_EQ(LanguageOfTag(0), kCzech);
  EXPECT_EQ(LanguageOfTag(1), kEnglish);
  EXPECT_EQ(LanguageOfTag(2), kGerman);
  for (const Language language : kLanguages) {
    EXPECT_EQ(LanguageOfTag(static_cast<int>(language)), language);
  }
  for (int tag : {-1, static_cast<int>(kLanguageCount), 1000}) {
    EXPECT_EQ(LanguageOfTag(tag), std::nullopt) << tag;
  }
}

}  // namespace
}  // namespace brimtal
