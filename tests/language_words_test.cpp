/*
 * Checks the word files behind the program's texts, from their raw lines to the table that serves
 * them. ReadLanguageWords turns a file's UTF-8 bytes into one optional Windows-1250 text per
 * TextId and a list of problems, each with its word and line. The first tests walk the listed
 * languages, holding the embedded files against TextTable and the languages against each other.
 * The later ones feed small made-up files under the code "xx", which no embedded file has, so a
 * fault can be planted and its report compared exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "texts/cp1250.h"
#include "texts/language_words.h"
#include "texts/text_table.h"

namespace brimtal {
namespace {

std::string Said(const WordsProblem& problem) {
  return "language " + problem.language + ", word " + problem.word + " (line " +
         std::to_string(problem.line) + "): " + problem.what;
}

TEST(LanguageWords, EveryListedLanguageHasEveryWordAndNothingElse) {
  const std::vector<WordsProblem> problems = LanguageWordsProblems();
  // Each problem is its own failure, so a single run names every one of them.
  for (const WordsProblem& problem : problems) ADD_FAILURE() << Said(problem);
  EXPECT_TRUE(problems.empty());
}

// Each language's words, read from its file, are the ones the program speaks.
TEST(LanguageWords, TheTableSpeaksEachLanguagesFile) {
  for (const Language language : kLanguages) {
    // A language without an embedded file is read as an empty one, so it stops at the first
    // missing text below with its code named.
    const LanguageWords words = ReadLanguageWords(
        kLanguageList[language].code, EmbeddedWords(kLanguageList[language].code).value_or(""));
    for (int row = 0; row < kTextCount; ++row) {
      const auto id = static_cast<TextId>(row);
      // Must stop the test here: the next line dereferences the optional.
      ASSERT_TRUE(words.texts[row]) << kLanguageList[language].code << " " << TextIdName(id);
      EXPECT_EQ(TextTable(id, language), *words.texts[row])
          << kLanguageList[language].code << " " << TextIdName(id);
    }
  }
}

// '#' is what the program fills in: a word with one more or one fewer says another thing.
TEST(LanguageWords, EveryTextFillsInAsMuchAsTheEnglishOne) {
  for (const Language language : kLanguages) {
    for (int row = 0; row < kTextCount; ++row) {
      const auto id = static_cast<TextId>(row);
      const std::string_view english = TextTable(id, kEnglish), words = TextTable(id, language);
      EXPECT_EQ(std::count(words.begin(), words.end(), '#'),
                std::count(english.begin(), english.end(), '#'))
          << "language " << kLanguageList[language].code << ", word " << TextIdName(id) << ": "
          << Cp1250ToUtf8(words);
    }
  }
}

// A reopened protocol's language is found by its labels: no two languages may share one.
TEST(LanguageWords, NoTwoLanguagesShareAProtocolsHeaderLabel) {
  for (TextId id : {txRepL, txRepV}) {
    for (const Language a : kLanguages) {
      for (const Language b : kLanguages) {
        // Takes each pair once and leaves out a language against itself, which would be equal by
        // nature.
        if (a < b) {
          EXPECT_NE(TextTable(id, a), TextTable(id, b))
              << TextIdName(id) << ": " << kLanguageList[a].code << " and "
              << kLanguageList[b].code;
        }
      }
    }
  }
}

struct BrokenWords {
  const char* name;
  std::string_view file;
  std::string_view word, what;
  // Counted from 1 over the whole file the test builds, whose first three lines come before the
  // case's own: 4 is the first line of `file`.
  int line;
};

class BrokenWordsTest : public ::testing::TestWithParam<BrokenWords> {};

// Each fault is named with its word and line, and the words around it are still read.
TEST_P(BrokenWordsTest, IsNamedWithItsWordAndLine) {
  // A good word ahead of the fault. For the case that gives txDone again, it also shows that the
  // first text stays and "Hotovo" does not replace it.
  std::string file = "# a comment\n\ntxDone = \"Fertig!\"\n";
  file += GetParam().file;
  const LanguageWords words = ReadLanguageWords("xx", file);
  ASSERT_TRUE(words.texts[txDone]);
  EXPECT_EQ(*words.texts[txDone], "Fertig!");
  // The planted fault is the first problem with a line, wherever it stands among those whose line
  // is 0.
  const auto named = std::find_if(words.problems.begin(), words.problems.end(),
                                  [&](const WordsProblem& p) { return p.line != 0; });
  ASSERT_NE(named, words.problems.end());
  EXPECT_EQ(named->language, "xx");
  EXPECT_EQ(named->word, GetParam().word);
  EXPECT_EQ(named->what, GetParam().what);
  // txDone is always read, hence the 1 taken off. A faulty txOpen that yields no text counts here
  // too, so it is reported twice: by its fault and as missing.
  EXPECT_EQ(named->line, GetParam().line);
  // Every other text is missing, each named.
  EXPECT_EQ(std::count_if(words.problems.begin(), words.problems.end(),
                          [](const WordsProblem& p) { return p.what == "missing"; }),
            kTextCount - 1 - (words.texts[txOpen] ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenWordsTest,
    ::testing::Values(BrokenWords{"NoEquals", "txOpen \"Open\"\n", "", "not name = \"words\"", 4},
                      BrokenWords{"UnknownName", "txOpn = \"Open\"\n", "txOpn",
                                  "no text has this name", 4},
                      BrokenWords{"NoQuotes", "txOpen = Open\n", "txOpen",
                                  "the words are not in double quotes", 4},
                      BrokenWords{"QuoteInside", "txOpen = \"Op\"en\"\n", "txOpen",
                                  "the words are not in double quotes", 4},
                      BrokenWords{"BadEscape", "txOpen = \"Op\\en\"\n", "txOpen",
                                  "the words are not in double quotes", 4},
                      BrokenWords{"Twice", "txDone = \"Hotovo\"\n", "txDone", "given twice", 4},
                      BrokenWords{"NotWindows1250", "\r\ntxOpen = \"\xE2\x82\xBD\"\r\n", "txOpen",
                                  "a letter Windows-1250 lacks", 5},
                      BrokenWords{"BrokenUtf8", "txOpen = \"\xC3\"\n", "txOpen",
                                  "a letter Windows-1250 lacks", 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LanguageWords, KeepsSpacesInsideTheQuotesAndUndoesEscapes) {
  // Spaces around the name, the equals sign and the closing quote, and the carriage return, are
  // dropped; those inside the quotes stay. The two bytes C3 A9 come out as the single byte E9.
  const LanguageWords words = ReadLanguageWords(
      "xx", "  txRepL =   \"   D\xC3\xA9lka  \"  \r\ntxOpen=\"a \\\"b\\\" \\\\ c\"\n");
  ASSERT_TRUE(words.texts[txRepL]);
  EXPECT_EQ(*words.texts[txRepL], "   D\xE9lka  ");
  ASSERT_TRUE(words.texts[txOpen]);
  EXPECT_EQ(*words.texts[txOpen], "a \"b\" \\ c");
}

TEST(LanguageWords, AFileMissingOrUnlistedIsNamed) {
  EXPECT_FALSE(EmbeddedWords("xx"));
  for (const LanguageEntry& entry : kLanguageList) EXPECT_TRUE(EmbeddedWords(entry.code));
  const LanguageWords empty = ReadLanguageWords("xx", "");
  // An empty file gives one problem per text and no other, beginning with the first TextId.
  EXPECT_EQ(empty.problems.size(), static_cast<std::size_t>(kTextCount));
  EXPECT_EQ(empty.problems.front().word, TextIdName(static_cast<TextId>(0)));
}

}  // namespace
}  // namespace brimtal
