// The connection string's check without a server: what libpq says of a string it cannot
// read reaches the window as UTF-8.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "history_server/pg_connection.h"
#include "texts/utf8.h"

namespace brimtal {
namespace {

bool WholeCharacters(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    const std::size_t length = DecodeUtf8(text, i, cp);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

// libpq quotes the one byte it did not expect: the first of a four-byte character here.
// The reason says so without cutting the character, and quotes the rest of the URI whole.
TEST(ConnectionStringCheck, AReasonQuotingPartOfACharacterStaysUtf8) {
  struct Case {
    std::string conninfo;
    std::string kept;  // quoted in the reason as it stands
  } cases[] = {
      {"postgres://[d;erpos]\xF0\x91\x8C\x8A/\xF0\x91\x8C\x8A/\r", "\xF0\x91\x8C\x8A/"},
      {"postgresql://[::1]\xC3\xA9:5432/rolls", "[::1]\xC3\xA9:5432"},
      {"postgresql://[db]\xE2\x82\xAC/rolls", "/rolls"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(WholeCharacters(c.conninfo)) << c.conninfo;
    const HistoryResult checked = CheckConnectionString(c.conninfo);
    EXPECT_EQ(checked.problem, HistoryProblem::kBadServerSetting) << c.conninfo;
    EXPECT_TRUE(WholeCharacters(checked.detail)) << checked.detail;
    EXPECT_NE(checked.detail.find(c.kept), std::string::npos) << checked.detail;
  }
}

}  // namespace
}  // namespace brimtal
