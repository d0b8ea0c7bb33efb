// Any bytes as a server's binary COPY, cut into messages where the input says: every
// value read lies inside its message, a refused message stays refused, and nothing is
// read after the trailer.
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "history_server/pg_binary_copy.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using namespace brimtal;
  if (size == 0) return 0;
  // The first byte: where the messages are cut, as a step through the rest.
  const std::size_t step = 1 + data[0] % 64;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  PgBinaryCopyReader reader;
  for (std::size_t at = 0; at < bytes.size(); at += step) {
    const std::string_view message = bytes.substr(at, step);
    const bool wasFinished = reader.finished();
    const bool ok = reader.Read(message, [&](const std::vector<PgField>& fields) {
      for (const PgField& field : fields) {
        if (field.null()) continue;
        FUZZ_CHECK(field.data >= message.data());
        FUZZ_CHECK(field.data + field.size <= message.data() + message.size());
        double d = 0.0;
        std::int64_t i = 0;
        bool b = false;
        FUZZ_CHECK(Float8Of(field.bytes(), d) == (field.size == 8));
        FUZZ_CHECK(Int8Of(field.bytes(), i) == (field.size == 8));
        (void)BoolOf(field.bytes(), b);
      }
      return true;
    });
    FUZZ_CHECK(ok || !reader.problem().empty());
    // After the trailer nothing more is the server's rows.
    if (wasFinished && !message.empty()) FUZZ_CHECK(!ok);
    if (!ok) break;
  }
  return 0;
}
