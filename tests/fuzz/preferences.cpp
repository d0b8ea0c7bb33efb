// Any bytes as brimtal.ini, and any changes to what it says. Decoding never fails; saving
// unchanged preferences writes the file back byte for byte; a save with changes reads back
// what changed as a new file of them would, and the rest as it was read; it keeps every
// line Brimtal has no key for, in its order, and another save without changes keeps it.
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "settings/preferences.h"

namespace {

using namespace brimtal;

constexpr std::string_view kKeys[] = {
    "tolerance=",       "window=",           "operator=", "grinder=", "server=",
    "shape=",           "shape_parameters=", "port=",     "profile=", "grinder_number=",
    "operator_number=", "folder=",           "encoding="};

// Each line without its line end: the last line may gain one when a line follows it.
FUZZ_CHECKER std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return lines;
}

// The lines no key of Brimtal's could have been read from, found in written in their order.
FUZZ_CHECKER bool KeepsOtherLines(std::string_view read, std::string_view written) {
  const std::vector<std::string_view> out = Lines(written);
  std::size_t at = 0;
  for (std::string_view line : Lines(read)) {
    bool key = false;
    for (std::string_view k : kKeys) key = key || line.substr(0, k.size()) == k;
    if (key) continue;
    while (at < out.size() && out[at] != line) ++at;
    if (at == out.size()) return false;
    ++at;
  }
  return true;
}

// Takes the input from its front; zeros and empty texts once it runs out.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  std::uint8_t Byte() {
    if (bytes_.empty()) return 0;
    const auto b = static_cast<std::uint8_t>(bytes_.front());
    bytes_.remove_prefix(1);
    return b;
  }
  std::string_view Take(std::size_t n) {
    const std::string_view taken = bytes_.substr(0, n);
    bytes_.remove_prefix(taken.size());
    return taken;
  }
  std::string_view Rest() const { return bytes_; }

 private:
  std::string_view bytes_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  Reader in(std::string_view(reinterpret_cast<const char*>(data), size));
  // Which preferences change, and to what: another file's, or raw bytes that may be none.
  const unsigned changes = in.Byte() | (in.Byte() << 8);
  const std::size_t length = in.Byte() | (in.Byte() << 8);
  const std::string file(in.Take(length));
  const std::string_view rest = in.Rest();
  const std::string_view raw = rest.substr(0, std::min<std::size_t>(rest.find('\n'), 64));

  const Preferences read = DecodePreferences(file);
  if (!file.empty()) FUZZ_CHECK(EncodePreferences(read, file) == file);
  // A new file of them says once more what it says after one round.
  const Preferences once = DecodePreferences(EncodePreferences(read));
  FUZZ_CHECK(DecodePreferences(EncodePreferences(once)) == once);

  const Preferences other = DecodePreferences(rest);
  Preferences changed = read;
  const auto take = [&](int bit, auto member) {
    if (changes & (1u << bit)) changed.*member = other.*member;
  };
  take(0, &Preferences::tolerance);
  take(1, &Preferences::window);
  take(2, &Preferences::operatorName);
  take(3, &Preferences::grinderName);
  take(4, &Preferences::historyServer);
  take(5, &Preferences::shape);
  take(6, &Preferences::shapeParameters);
  take(7, &Preferences::gaugePort);
  take(8, &Preferences::gaugeProfile);
  take(9, &Preferences::grinderNumber);
  take(10, &Preferences::operatorNumber);
  take(11, &Preferences::qdasFolder);
  take(12, &Preferences::qdasEncoding);
  if (changes & (1u << 13)) changed.operatorName = std::string(raw);
  if (changes & (1u << 14)) changed.qdasFolder = std::string(raw);
  if ((changes & (1u << 15)) && raw.size() >= 8) {
    double tolerance = 0;
    std::memcpy(&tolerance, raw.data(), sizeof tolerance);
    changed.tolerance = tolerance;
  }

  // What changed reads back as from a new file; what did not, as it was read (a new file
  // may not hold it all: shape_parameters without a shape).
  const std::string fresh = EncodePreferences(changed);
  Preferences expected = DecodePreferences(fresh);
  const auto kept = [&](auto... members) {
    if (((changed.*members == read.*members) && ...)) ((expected.*members = read.*members), ...);
  };
  kept(&Preferences::tolerance);
  kept(&Preferences::window);
  kept(&Preferences::operatorName);
  kept(&Preferences::grinderName);
  kept(&Preferences::historyServer);
  kept(&Preferences::shape, &Preferences::shapeParameters);
  kept(&Preferences::gaugePort);
  kept(&Preferences::gaugeProfile);
  kept(&Preferences::grinderNumber);
  kept(&Preferences::operatorNumber);
  kept(&Preferences::qdasFolder);
  kept(&Preferences::qdasEncoding);
  const std::string written = EncodePreferences(changed, file);
  FUZZ_CHECK(DecodePreferences(written) == expected);
  FUZZ_CHECK(KeepsOtherLines(file, written));
  // An empty file is as none: its next save writes a new file.
  if (!written.empty())
    FUZZ_CHECK(EncodePreferences(DecodePreferences(written), written) == written);
  FUZZ_CHECK(written.size() <= file.size() + 2 * fresh.size() + 16);
  return 0;
}
