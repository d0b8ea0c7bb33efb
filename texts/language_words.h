#pragma once
// The words of a language as its file under texts/languages/ gives them: one text to a
// line, `name = "words"`, in UTF-8; '#' at a line's start makes it a comment. Inside the
// quotes \" stands for a quote and \\ for a backslash.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "texts/text_table.h"

namespace brimtal {

// What is wrong with a language's words, for the one who writes them.
struct WordsProblem {
  std::string language;  // its code
  std::string word;      // the text's name, where one is named
  std::string what;
  int line = 0;  // 1-based; 0 where it is no one line's
};

struct LanguageWords {
  std::array<std::optional<std::string>, kTextCount> texts;  // Windows-1250
  std::vector<WordsProblem> problems;
};

// Reads a words file's text. A line that is no text, a name no text has, a name given
// twice (the first is kept), a letter Windows-1250 lacks and a text left out are problems.
LanguageWords ReadLanguageWords(std::string_view code, std::string_view file);

// The words files the build embedded (texts/embed_words.cmake), ended by an empty code.
struct EmbeddedWordsFile {
  std::string_view code, bytes;
};
extern const EmbeddedWordsFile kEmbeddedWordsFiles[];
extern const std::size_t kEmbeddedWordsFileCount;

// The embedded file of a code; none where the build found none.
std::optional<std::string_view> EmbeddedWords(std::string_view code);

// Every problem of every listed language's words, a language without a file among them,
// and a file no language lists.
std::vector<WordsProblem> LanguageWordsProblems();

}  // namespace brimtal
