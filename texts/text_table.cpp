#include "text_table.h"

#include <mutex>
#include <stdexcept>
#include <string>

#include "cp1250.h"
#include "language_words.h"

namespace brimtal {
namespace {

// A language's words in Windows-1250, read from its embedded file when it is first
// spoken: a start reads its own language's, not all of them.
struct WordTable {
  std::once_flag read;
  std::array<std::string, kTextCount> words;
};

const std::array<std::string, kTextCount>& WordsOf(Language language) {
  static std::array<WordTable, kLanguageCount> tables;
  WordTable& table = tables[language];
  std::call_once(table.read, [&] {
    const std::string_view code = kLanguageList[language].code;
    LanguageWords read = ReadLanguageWords(code, EmbeddedWords(code).value_or(""));
    for (int row = 0; row < kTextCount; ++row) {
      if (read.texts[row]) {
        table.words[row] = std::move(*read.texts[row]);
      } else if (language != kEnglish) {
        table.words[row] = WordsOf(kEnglish)[row];
      }
    }
  });
  return table.words;
}

}  // namespace

std::string_view TextTable(TextId row, Language language) {
  if (row < 0 || row >= kTextCount || language >= kLanguageCount) {
    throw std::out_of_range("no such text");
  }
  return WordsOf(language)[row];
}

std::string_view UnitTable(UnitId row, std::int32_t unitSystem) {
  if (row < 0 || row >= kUnitCount || unitSystem < 0 || unitSystem >= kUnitSystemCount) {
    throw std::out_of_range("no such unit");
  }
  // The list's words go millimetres, metres, kilometres. They are ASCII, the same bytes in
  // Windows-1250, and each a literal's, so NUL-terminated.
  constexpr std::size_t kWordOf[kUnitCount] = {/* unBase */ 1, /* unSmall */ 0, /* unLarge */ 2};
  return kUnitSystemList[static_cast<std::size_t>(unitSystem)].words[kWordOf[row]];
}

}  // namespace brimtal
