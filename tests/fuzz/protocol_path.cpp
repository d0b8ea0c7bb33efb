// Any text as a protocol or executable path: the stored path fits its field, never ends
// inside a character, and the derived paths stay within their limits.
#include <algorithm>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "report/protocol_path.h"
#include "report/protocol_writer.h"
#include "settings/settings_file.h"

namespace {

bool ValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const std::size_t len = c < 0x80         ? 1
                            : (c >> 5) == 6  ? 2
                            : (c >> 4) == 14 ? 3
                            : (c >> 3) == 30 ? 4
                                             : 0;
    if (len == 0 || i + len > s.size()) return false;
    for (std::size_t k = 1; k < len; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += len;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using namespace brimtal;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  TSettingsRecord settings;
  ResetSettings(settings);
  const std::string stored = ProtocolPathOf(text);
  StoreDataFile(settings, stored);
  FUZZ_CHECK(stored.size() <= kDataFileMaxLength);
  FUZZ_CHECK(settings.DataFileView() == stored);
  FUZZ_CHECK(std::all_of(settings.DataFile + stored.size(), settings.DataFile + kDataFileSize,
                         [](char c) { return c == '\0'; }));
  FUZZ_CHECK(text.substr(0, stored.size()) == stored);
  const std::string_view uptoNul = text.substr(0, std::min(text.find('\0'), text.size()));

  if (const auto directory = ProtocolDirectoryPart(stored)) {
    FUZZ_CHECK(!directory->empty() && directory->size() < stored.size());
    FUZZ_CHECK(stored.compare(0, directory->size(), *directory) == 0);
  }

  // The platform reports the executable's path as a C string: no NUL inside.
  const std::string settingsPath = DeriveSettingsPath(uptoNul);
  // The executable's path is a file-system name: cut, it stays whole characters.
  if (ValidUtf8(uptoNul)) FUZZ_CHECK(ValidUtf8(settingsPath));
  FUZZ_CHECK(settingsPath.size() <= kExecutablePathTaken + 4);
  FUZZ_CHECK(settingsPath.size() >= 3 &&
             settingsPath.compare(settingsPath.size() - 3, 3, "CFG") == 0);
  TSettingsRecord empty{};
  NormalizeSettings(empty, settingsPath);
  FUZZ_CHECK(empty.DataFile[kDataFileSize - 1] == '\0' && !empty.DataFileView().empty());
  return 0;
}
