// Any bytes from a serial gauge, in pieces with pauses between them on a simulated clock,
// under each shipped profile: a reading comes out exactly where the model says a whole line
// came, whether the line-cut timer ran before the bytes after a pause were read or not.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../gauge_line_model.h"
#include "fuzz_check.h"
#include "gauge/gauge_profile.h"
#include "gauge/line_decoder.h"

namespace {

using namespace brimtal;
using std::chrono::milliseconds;

std::vector<GaugeProfile> ShippedProfiles() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(BRIMTAL_GAUGE_PROFILES)) {
    if (entry.path().extension() == ".gauge") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  std::vector<GaugeProfile> profiles;
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const ProfileParse parse = ParseGaugeProfile(text.str(), file.stem().string());
    FUZZ_CHECK(parse.ok());
    profiles.push_back(parse.profile);
  }
  FUZZ_CHECK(!profiles.empty());
  return profiles;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  static const std::vector<GaugeProfile> shipped = ShippedProfiles();
  // Made once: compiling the patterns costs more than decoding. A reset empties one; the
  // model's judge only decodes whole lines.
  static const auto make = [] {
    std::vector<std::unique_ptr<GaugeLineDecoder>> made;
    for (const GaugeProfile& p : shipped) made.push_back(std::make_unique<GaugeLineDecoder>(p));
    return made;
  };
  static const std::vector<std::unique_ptr<GaugeLineDecoder>> decoders = make(), judges = make();
  FuzzedDataProvider in(data, size);
  const std::size_t choice = in.ConsumeIntegral<std::uint8_t>() % shipped.size();
  const GaugeProfile& profile = shipped[choice];
  GaugeLineDecoder& decoder = *decoders[choice];
  decoder.Reset();

  // Each piece: a pause short of the line timeout, at it, just short of it or far beyond;
  // and whether the timer ran out before the piece was read.
  const int timeout = profile.lineTimeoutMs;
  std::vector<testing::Piece> pieces;
  std::vector<bool> timerFirst;
  while (in.remaining_bytes() > 0) {
    const std::uint8_t control = in.ConsumeIntegral<std::uint8_t>();
    int pause = (control >> 3) % (timeout / 2);
    switch (control & 3) {
      case 1:
        pause = timeout - 1;
        break;
      case 2:
        pause = timeout;
        break;
      case 3:
        pause = timeout * 3;
        break;
    }
    pieces.push_back({milliseconds(pause), in.ConsumeRandomLengthString(64)});
    timerFirst.push_back((control & 4) != 0);
  }

  std::vector<std::string> readings;
  milliseconds now{0};
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    now += pieces[i].pause;
    if (timerFirst[i] && decoder.LineBegun() && pieces[i].pause >= milliseconds(timeout)) {
      const std::optional<GaugeLine> cut = decoder.Cut();
      FUZZ_CHECK(cut && cut->refusal == GaugeRefusal::kCut);
    }
    for (const GaugeLine& line : decoder.Feed(pieces[i].bytes, now)) {
      FUZZ_CHECK(line.shown.size() <= kLongestShownLine + 3);
      if (line.accepted()) readings.push_back(line.valueText);
    }
  }
  int broken = 0;
  FUZZ_CHECK(readings == testing::ModelReadings(profile, *judges[choice], pieces, broken));
  return 0;
}
