/*
 * Turns a migration's text into single statements for one engine, in one pass over the characters.
 * Text gathers in a buffer, which is trimmed, checked for the server-only marker and handed on at
 * each semicolon that ends a statement.
 */
#include "migrations.h"

#include <algorithm>

namespace brimtal {

// Relies on the list being in ascending order: the last entry is the highest, and an empty list
// gives 0.
int LatestSchemaVersion() {
  return Migrations().empty() ? 0 : Migrations().back().version;
}

namespace {

constexpr std::string_view kSpace = " \t\r\n";

// The tag of a dollar quote opening at text[at] ("$$" or "$name$"), or nothing.
std::string_view DollarTag(std::string_view text, std::size_t at) {
  // The caller keeps at inside text. Digits are not taken in a tag, so "$fn$" is one but "$1$"
  // stays plain text.
  if (text[at] != '$') return {};
  std::size_t end = at + 1;
  while (end < text.size() && (text[end] == '_' || (text[end] >= 'a' && text[end] <= 'z') ||
                               (text[end] >= 'A' && text[end] <= 'Z'))) {
    ++end;
  }
  if (end >= text.size() || text[end] != '$') return {};
  return text.substr(at, end - at + 1);
}

}  // namespace

std::vector<std::string> MigrationStatements(std::string_view sql, SqlEngine engine) {
  static constexpr std::string_view kBytes = "@BYTES@";
  static constexpr std::string_view kOnPc = "@ON_PC@";
  static constexpr std::string_view kServerOnly = "@SERVER_ONLY@";
  std::vector<std::string> statements;
  std::string current;
  const auto finish = [&] {
    std::string_view statement = current;
    const auto first = statement.find_first_not_of(kSpace);
    // A blank piece, such as what follows the last ';', gives no statement.
    if (first != std::string_view::npos) {
      statement = statement.substr(first, statement.find_last_not_of(kSpace) - first + 1);
      bool kept = true;
      if (statement.substr(0, kServerOnly.size()) == kServerOnly) {
        kept = !engine.onPc;
        statement.remove_prefix(kServerOnly.size());
        // remove_prefix may not pass the end, so npos is cut down to the size.
        statement.remove_prefix(std::min(statement.find_first_not_of(kSpace), statement.size()));
      }
      if (kept) statements.emplace_back(statement);
    }
    current.clear();
  };
  bool quoted = false;
  for (std::size_t i = 0; i < sql.size(); ++i) {
    const char c = sql[i];
    if (quoted) {
      current += c;
      if (c == '\'') quoted = false;  // a doubled '' reopens at once on the next character
    } else if (const std::string_view tag = DollarTag(sql, i); !tag.empty()) {
      // Up to the same tag again, or the end: what lies between is the body, untouched.
      const std::size_t close = sql.find(tag, i + tag.size());
      const std::size_t end = close == std::string_view::npos ? sql.size() : close + tag.size();
      current += sql.substr(i, end - i);
      // One short of the end, because the loop's own step adds one.
      i = end - 1;
    } else if (c == '\'') {
      quoted = true;
      current += c;
    } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
      const auto end = sql.find('\n', i);
      // A comment without a line end runs to the end of the text; finish below still takes what
      // came before it.
      if (end == std::string_view::npos) break;
      i = end;
      // The line end stays so that the words on either side of the comment don't run together.
      current += '\n';
    } else if (c == ';') {
      finish();
    } else if (sql.substr(i, kBytes.size()) == kBytes) {
      current += engine.bytesType;
      i += kBytes.size() - 1;
    } else if (sql.substr(i, kOnPc.size()) == kOnPc) {
      current += engine.onPc ? '1' : '0';
      i += kOnPc.size() - 1;
    } else {
      current += c;
    }
  }
  // The last statement needs no ';' of its own.
  finish();
  return statements;
}

}  // namespace brimtal
