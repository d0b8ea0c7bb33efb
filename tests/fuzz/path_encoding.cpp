// Any bytes as a stored Windows-1250 path and as a text typed into the path field: the
// stored path survives the way to the file system and back byte for byte, the undefined
// bytes included, and a typed path is either kept exactly or refused.
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "report/protocol_path.h"
#include "texts/cp1250.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using namespace brimtal;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  // Stored path -> file-system name -> back.
  const std::string native = FileSystemPath(bytes);
  FUZZ_CHECK(native.size() >= bytes.size() && native.size() <= 3 * bytes.size());
  FUZZ_CHECK(Utf8ToCp1250Exact(native) == std::string(bytes));

  // Typed text -> stored path.
  const CheckedPath checked = CheckProtocolPath(bytes);
  if (checked.problem == PathProblem::kNone) {
    FUZZ_CHECK(checked.path.size() <= kProtocolPathMaxLength);
    const auto whole = Utf8ToCp1250Exact(bytes);
    FUZZ_CHECK(whole && whole->compare(0, checked.path.size(), checked.path) == 0);
    FUZZ_CHECK(FileSystemPath(checked.path) == Cp1250ToUtf8(checked.path));
    for (char c : checked.path) FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
  } else {
    FUZZ_CHECK(checked.path.empty());
  }
  return 0;
}
