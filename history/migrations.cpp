/*
 * Splits a migration's SQL into single statements and fills in what differs between engines. One
 * pass copies quoted text untouched, drops line comments and cuts at semicolons, so a semicolon or
 * placeholder inside quotes stays as it is.
 */
#include "migrations.h"

namespace brimtal {

int LatestSchemaVersion() {
  // Takes the last entry, so the list must end with its highest version.
  return Migrations().empty() ? 0 : Migrations().back().version;
}

std::vector<std::string> MigrationStatements(std::string_view sql, SqlEngine engine) {
  static constexpr std::string_view kBytes = "@BYTES@";
  static constexpr std::string_view kOnPc = "@ON_PC@";
  std::vector<std::string> statements;
  std::string current;
  const auto finish = [&] {
    // A blank piece, such as the one after a final semicolon, yields no statement.
    const auto first = current.find_first_not_of(" \t\r\n");
    if (first != std::string::npos) {
      const auto last = current.find_last_not_of(" \t\r\n");
      statements.push_back(current.substr(first, last - first + 1));
    }
    current.clear();
  };
  bool quoted = false;
  for (std::size_t i = 0; i < sql.size(); ++i) {
    const char c = sql[i];
    if (quoted) {
      current += c;
      if (c == '\'') quoted = false;  // a doubled '' reopens at once on the next character
    } else if (c == '\'') {
      quoted = true;
      current += c;
    } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
      const auto end = sql.find('\n', i);
      if (end == std::string_view::npos) break;
      // Skips to the newline; the one appended keeps the words on either side apart.
      i = end;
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
  finish();
  return statements;
}

}  // namespace brimtal
