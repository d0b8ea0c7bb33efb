// Any doubles that pass the writer's precondition, NaN, infinities and huge values
// included: the protocol is whole, its rows are bounded and every line ends with CR LF.
#include <algorithm>
#include <cstring>
#include <string>

#include "fuzz_check.h"
#include "report/protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using namespace brimtal;
  if (size < 41) return 0;
  double v[5];
  std::memcpy(v, data, sizeof v);
  const ProtocolValues values{v[0], v[1], v[2], v[3], v[4]};
  if (!ProtocolPreconditionHolds(values.ValR, values.ValM)) return 0;
  const std::string protocol = FormatProtocol(values, kLanguages[data[40] % kLanguageCount]);
  const auto lines = std::count(protocol.begin(), protocol.end(), '\n');
  FUZZ_CHECK(lines >= 14 + 3 && lines <= 14 + 3 * 1000 && (lines - 14) % 3 == 0);
  FUZZ_CHECK(protocol.size() >= 2 && protocol.compare(protocol.size() - 2, 2, "\r\n") == 0);
  FUZZ_CHECK(std::count(protocol.begin(), protocol.end(), '\r') == lines);
  FUZZ_CHECK(protocol.find('\0') == std::string::npos);
  return 0;
}
