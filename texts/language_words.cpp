/*
 * Turns a words file into Windows-1250 texts indexed by TextId, collecting what is wrong as
 * problems instead of stopping at the first. ReadLanguageWords goes line by line: it looks the
 * name up, undoes the quotes and escapes, converts the words and stores them.
 * LanguageWordsProblems runs this over each listed language's embedded file, then checks the other
 * way round, for embedded files whose code no language has.
 */
#include "language_words.h"

#include "cp1250.h"

namespace brimtal {
namespace {

// Expanded from the same list as the TextId enum, so a row's name and number cannot drift apart.
constexpr std::string_view kNames[kTextCount] = {
#define TEXT_ID(id) #id,
#include "texts/text_ids.def"
#undef TEXT_ID
};

// The files hold their texts in table order, so the row after the last one found is
// tried first: reading them stays a small part of the start-up.
std::optional<TextId> IdOfName(std::string_view name, int next) {
  // Once the last row has been found, next equals kTextCount, which must not index kNames.
  if (next < kTextCount && kNames[next] == name) return static_cast<TextId>(next);
  for (int row = 0; row < kTextCount; ++row) {
    if (kNames[row] == name) return static_cast<TextId>(row);
  }
  return std::nullopt;
}

bool Blank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && Blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && (Blank(text.back()) || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// The words between the quotes with their escapes undone; none where the quotes do not
// hold the whole rest of the line or an escape is no escape.
std::optional<std::string> Quoted(std::string_view value) {
  // The size test keeps a lone quote, both first and last character at once, from passing as a
  // pair.
  if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::nullopt;
  value = value.substr(1, value.size() - 2);
  std::string words;
  for (std::size_t i = 0; i < value.size(); ++i) {
    // With the outer quotes gone, a bare quote means the words ended early, as in "a" b".
    if (value[i] == '"') return std::nullopt;
    if (value[i] == '\\') {
      if (i + 1 == value.size() || (value[i + 1] != '"' && value[i + 1] != '\\')) {
        return std::nullopt;
      }
      ++i;
    }
    words += value[i];
  }
  return words;
}

}  // namespace

std::string_view TextIdName(TextId row) {
  return row >= 0 && row < kTextCount ? kNames[row] : std::string_view{};
}

LanguageWords ReadLanguageWords(std::string_view code, std::string_view file) {
  LanguageWords words;
  const auto problem = [&](std::string_view word, std::string what, int line) {
    words.problems.push_back({std::string(code), std::string(word), std::move(what), line});
  };
  int number = 0, next = 0;
  while (!file.empty()) {
    const std::size_t end = std::min(file.find('\n'), file.size());
    const std::string_view line = Trimmed(file.substr(0, end));
    // A last line without a newline has end equal to the file's size, and removing end + 1
    // characters would be undefined.
    file.remove_prefix(std::min(end + 1, file.size()));
    ++number;
    if (line.empty() || line.front() == '#') continue;
    // Only the first '=' splits the line, so the words may contain others.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      problem("", "not name = \"words\"", number);
      continue;
    }
    const std::string_view name = Trimmed(line.substr(0, equals));
    const std::optional<TextId> id = IdOfName(name, next);
    // An unknown name leaves next alone; the next known one is found by the full search if need
    // be, and sets it right again.
    if (id) next = *id + 1;
    const std::optional<std::string> text = Quoted(Trimmed(line.substr(equals + 1)));
    if (!id) {
      problem(name, "no text has this name", number);
    } else if (!text) {
      problem(name, "the words are not in double quotes", number);
    } else if (words.texts[*id]) {
      problem(name, "given twice", number);
    } else if (std::optional<std::string> bytes = Utf8ToCp1250Exact(*text); !bytes) {
      problem(name, "a letter Windows-1250 lacks", number);
    } else {
      words.texts[*id] = std::move(*bytes);
    }
  }
  for (int row = 0; row < kTextCount; ++row) {
    if (!words.texts[row]) problem(kNames[row], "missing", 0);
  }
  return words;
}

std::optional<std::string_view> EmbeddedWords(std::string_view code) {
  for (std::size_t i = 0; i < kEmbeddedWordsFileCount; ++i) {
    if (kEmbeddedWordsFiles[i].code == code) return kEmbeddedWordsFiles[i].bytes;
  }
  return std::nullopt;
}

std::vector<WordsProblem> LanguageWordsProblems() {
  std::vector<WordsProblem> problems;
  for (const LanguageEntry& entry : kLanguageList) {
    const std::optional<std::string_view> file = EmbeddedWords(entry.code);
    if (!file) {
      problems.push_back({std::string(entry.code), "",
                          "no file texts/languages/" + std::string(entry.code) + ".words", 0});
      continue;
    }
    const LanguageWords words = ReadLanguageWords(entry.code, *file);
    problems.insert(problems.end(), words.problems.begin(), words.problems.end());
  }
  for (std::size_t i = 0; i < kEmbeddedWordsFileCount; ++i) {
    if (!LanguageOfCode(kEmbeddedWordsFiles[i].code)) {
      problems.push_back(
          {std::string(kEmbeddedWordsFiles[i].code), "", "no line of the language list", 0});
    }
  }
  return problems;
}

}  // namespace brimtal
