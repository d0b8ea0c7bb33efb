// Any bytes as a roll ID, checked by itself and typed (or scanned) into the session's
// field: an ID is 1 to 32 ASCII letters, digits and "-_./", nothing else; the field takes
// such an ID (blanks around it dropped) or nothing, and a refused text changes nothing.
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "history/roll_id.h"
#include "session/session.h"

namespace {

bool RollIdCharacter(char c) {
  return std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_./")
             .find(c) != std::string_view::npos;
}

bool ByTheRule(std::string_view id) {
  if (id.empty() || id.size() > 32) return false;
  for (char c : id) {
    if (!RollIdCharacter(c)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using namespace brimtal;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  FUZZ_CHECK(IsValidRollId(text) == ByTheRule(text));

  static Session session("/nonexistent/brimtal");  // never started: nothing is saved
  const std::string before = session.Measuring().rollId();
  const ValueEntry entry = session.Measuring().SetRollId(text);
  if (entry.accepted) {
    FUZZ_CHECK(entry.message.empty());
    FUZZ_CHECK(entry.shown == session.Measuring().rollId());
    FUZZ_CHECK(session.Measuring().rollId().empty() || IsValidRollId(session.Measuring().rollId()));
    // What is kept is the text itself, without the blanks around it.
    if (!session.Measuring().rollId().empty())
      FUZZ_CHECK(text.find(session.Measuring().rollId()) != std::string_view::npos);
  } else {
    FUZZ_CHECK(!entry.message.empty());
    FUZZ_CHECK(session.Measuring().rollId() == before);
    FUZZ_CHECK(!session.Docs().EverythingShownAccepted());
  }
  return 0;
}
