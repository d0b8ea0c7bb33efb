#include "text_table.h"

#include <stdexcept>
#include <string>

#include "cp1250.h"
#include "language_words.h"

namespace brimtal {
namespace {

// Every listed language's words in Windows-1250, read from the embedded files once.
struct WordTable {
  std::array<std::array<std::string, kTextCount>, kLanguageCount> words;
  WordTable() {
    std::array<LanguageWords, kLanguageCount> read;
    for (const Language language : kLanguages) {
      const std::string_view code = kLanguageList[language].code;
      read[language] = ReadLanguageWords(code, EmbeddedWords(code).value_or(""));
    }
    for (const Language language : kLanguages) {
      for (int row = 0; row < kTextCount; ++row) {
        const std::optional<std::string>& word = read[language].texts[row];
        words[language][row] = word ? *word : read[kEnglish].texts[row].value_or("");
      }
    }
  }
};

const WordTable& Words() {
  static const WordTable table;
  return table;
}

// Columns: metric, imperial.
constexpr Cp1250Literal kUnits[kUnitCount][kUnitSystemCount] = {
    /* unBase  */ {u8"m", u8"inch"},
    /* unSmall */ {u8"mm", u8"inch"},
    /* unLarge */ {u8"km", u8"mil"},
};

}  // namespace

std::string_view TextTable(TextId row, Language language) {
  if (row < 0 || row >= kTextCount || language >= kLanguageCount) {
    throw std::out_of_range("no such text");
  }
  return Words().words[language][row];
}

std::string_view UnitTable(UnitId row, std::int32_t unitSystem) {
  if (row < 0 || row >= kUnitCount || unitSystem < 0 || unitSystem >= kUnitSystemCount) {
    throw std::out_of_range("no such unit");
  }
  return kUnits[row][unitSystem].view();
}

}  // namespace brimtal
