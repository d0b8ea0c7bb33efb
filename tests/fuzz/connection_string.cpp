// Any bytes as the history server's connection string: no crash; one that is taken is
// one libpq reads whole, with no password and no client key's passphrase in it, not even
// one that a later keyword or parameter of the same name empties, and no sslmode libpq
// does not know; one that is refused says why, in UTF-8 when it was UTF-8, and a URI
// naming a password is refused for the password, never with libpq's complaint that would
// repeat it.
#include <libpq-fe.h>

#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "history_server/pg_connection.h"
#include "valid_utf8.h"

namespace {

// The password of a URI's "user:password@", if the text is such a URI: libpq takes the
// credentials up to an '@' before any '/'.
std::string UriPassword(std::string_view text) {
  for (std::string_view scheme : {"postgresql://", "postgres://"}) {
    if (text.substr(0, scheme.size()) != scheme) continue;
    text.remove_prefix(scheme.size());
    const std::size_t at = text.find_first_of("@/");
    if (at == std::string_view::npos || text[at] != '@') return {};
    const std::size_t colon = text.substr(0, at).find(':');
    if (colon == std::string_view::npos) return {};
    return std::string(text.substr(colon + 1, at - colon - 1));
  }
  return {};
}

// Whether libpq reads text as naming a password or an sslpassword with a value.
bool ParsedSecret(const std::string& text) {
  char* error = nullptr;
  PQconninfoOption* options = PQconninfoParse(text.c_str(), &error);
  PQfreemem(error);
  if (options == nullptr) return false;
  bool secret = false;
  for (const PQconninfoOption* o = options; o->keyword != nullptr; ++o) {
    const std::string_view keyword = o->keyword;
    secret = secret || ((keyword == "password" || keyword == "sslpassword") && o->val != nullptr &&
                        *o->val != 0);
  }
  PQconninfoFree(options);
  return secret;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using namespace brimtal;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const HistoryResult checked = CheckConnectionString(text);
  if (checked.ok()) {
    // libpq reads up to the first NUL: what it reads must be the whole string.
    FUZZ_CHECK(text.find('\0') == std::string::npos);
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(text.c_str(), &error);
    FUZZ_CHECK(options != nullptr);
    for (const PQconninfoOption* o = options; o->keyword != nullptr; ++o) {
      if (o->val == nullptr || *o->val == 0) continue;
      const std::string_view keyword = o->keyword, value = o->val;
      FUZZ_CHECK(keyword != "password" && keyword != "sslpassword");
      if (keyword == "sslmode") {
        FUZZ_CHECK(value == "disable" || value == "allow" || value == "prefer" ||
                   value == "require" || value == "verify-ca" || value == "verify-full");
      }
    }
    PQconninfoFree(options);
    PQfreemem(error);
    // libpq keeps the last of a keyword written twice: cut before each later keyword or
    // parameter, what went before names no secret either.
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' || c == '&') {
        FUZZ_CHECK(!ParsedSecret(text.substr(0, i)));
      }
    }
    return 0;
  }
  FUZZ_CHECK(checked.problem == HistoryProblem::kBadServerSetting);
  FUZZ_CHECK(!checked.detail.empty());
  if (ValidUtf8(text)) FUZZ_CHECK(ValidUtf8(checked.detail));
  // A URI that names a password is refused for it, whatever else is wrong with it but a
  // NUL byte: libpq's own complaint would quote the password.
  static const std::string passwordRefused = CheckConnectionString("host=db password=x").detail;
  if (!UriPassword(text).empty() && text.find('\0') == std::string::npos) {
    FUZZ_CHECK(checked.detail == passwordRefused);
  }
  return 0;
}
