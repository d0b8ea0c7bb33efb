// Any bytes as the history server's connection string: no crash; one that is taken is
// one libpq reads whole, with no password in it; one that is refused says why, in UTF-8
// when it was UTF-8, and a URI naming a password is refused for the password, never with
// libpq's complaint that would repeat it.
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
      FUZZ_CHECK(std::string_view(o->keyword) != "password" || o->val == nullptr || *o->val == 0);
    }
    PQconninfoFree(options);
    PQfreemem(error);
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
