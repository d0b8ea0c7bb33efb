#pragma once
// The schema as numbered forward migrations, history/schema/NNNN_name.sql, built into the
// program so nothing is looked up at run time. A database records each migration it has
// run in schema_version; the highest is its version.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brimtal {

struct Migration {
  int version = 0;
  std::string_view sql;  // with @BYTES@ where the engine's byte-string type goes
};

// What differs between the engines in a migration's text: "@BYTES@" becomes bytesType,
// and "@ON_PC@" is 1 in a PC's own history and 0 on the shop's server, for statements
// that only a PC's history needs. A statement that opens with "@SERVER_ONLY@" runs on the
// shop's server alone: its roles, grants and functions have no place in a PC's file.
struct SqlEngine {
  std::string_view bytesType;
  bool onPc = true;
};
inline constexpr SqlEngine kSqliteEngine{"BLOB", true};
inline constexpr SqlEngine kPostgresEngine{"BYTEA", false};

// In order, numbered 1, 2, 3 ... without gaps.
std::span<const Migration> Migrations();
int LatestSchemaVersion();

// One migration's statements for an engine: the placeholders are filled in, "--" comments
// go, and the text is split at each ';' outside a quoted string ('...', or PostgreSQL's
// $$...$$ and $tag$...$tag$ that a function's body needs), because drivers run one
// statement at a time. A quoted text is taken as it stands.
std::vector<std::string> MigrationStatements(std::string_view sql, SqlEngine engine);

}  // namespace brimtal
