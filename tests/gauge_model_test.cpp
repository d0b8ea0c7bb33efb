// The decoder against a model of what a gauge's line is: random byte streams, cut into
// random pieces with random pauses between them (time is simulated), under every shipped
// profile and one whose line ends in two bytes. A reading comes out exactly where the
// model says a whole line arrived, with no pause of the line timeout or longer from its
// first character to its end, and never longer than the longest line a gauge sends.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "gauge/gauge_profile.h"
#include "gauge/line_decoder.h"
#include "gauge_line_model.h"
#include "temp_dir.h"

namespace brimtal {
namespace {

using std::chrono::milliseconds;
using testing::ModelReadings;
using testing::Piece;

// Bytes a gauge, a noisy cable or a wrong baud rate might send.
std::string RandomBytes(std::mt19937& random) {
  static const std::vector<std::string> words = {
      "+0.007", "-0.015",       "07",   "+0.0", "0.120 mm", "1.5", "+12.3456", "E-01",
      "-OL",    "01A+0000.123", "in",   ".",    "+",        "   ", "\t",       "\r",
      "\n",     "\r\n",         "\r\n", "\r",   "\r\n",     "\r"};
  std::string bytes;
  const int count = std::uniform_int_distribution<int>(1, 24)(random);
  for (int i = 0; i < count; ++i) {
    switch (std::uniform_int_distribution<int>(0, 19)(random)) {
      case 0:  // noise
        for (int n = std::uniform_int_distribution<int>(1, 20)(random); n > 0; --n)
          bytes += static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
        break;
      case 1:  // a long run without a line end
        bytes += std::string(std::uniform_int_distribution<std::size_t>(20, 90)(random),
                             "0123456789"[i % 10]);
        break;
      default:
        bytes += words[std::uniform_int_distribution<std::size_t>(0, words.size() - 1)(random)];
    }
  }
  return bytes;
}

// The bytes in pieces of 1 to 12, most with a short pause before them, some with a pause
// just short of the line timeout, at it, or far beyond it.
std::vector<Piece> RandomPieces(const std::string& bytes, int timeoutMs, std::mt19937& random) {
  std::vector<Piece> pieces;
  for (std::size_t from = 0; from < bytes.size();) {
    const std::size_t size = std::uniform_int_distribution<std::size_t>(1, 12)(random);
    int pause = std::uniform_int_distribution<int>(0, timeoutMs / 4)(random);
    switch (std::uniform_int_distribution<int>(0, 29)(random)) {
      case 0:
        pause = timeoutMs - 1;
        break;
      case 1:
        pause = timeoutMs;
        break;
      case 2:
        pause = timeoutMs * 5;
        break;
    }
    pieces.push_back({milliseconds(pause), bytes.substr(from, size)});
    from += size;
  }
  return pieces;
}

// What the serial link does with the decoder: the line-cut timer runs while a line is
// begun and fires once it has waited the line timeout, but the window may be busy then,
// and the bytes after the pause may be handled before the timer. The clock is simulated.
std::vector<std::string> DecodedReadings(const GaugeProfile& profile,
                                         const std::vector<Piece>& pieces, std::mt19937& random) {
  GaugeLineDecoder decoder(profile);
  std::vector<std::string> readings;
  const auto take = [&](const std::vector<GaugeLine>& lines) {
    for (const GaugeLine& line : lines) {
      if (line.accepted()) readings.push_back(line.valueText);
    }
  };
  milliseconds now{1000};
  for (const Piece& piece : pieces) {
    now += piece.pause;
    const bool timerFirst = std::bernoulli_distribution(0.5)(random);
    if (timerFirst && decoder.LineBegun() && piece.pause >= milliseconds(profile.lineTimeoutMs)) {
      const std::optional<GaugeLine> cut = decoder.Cut();
      EXPECT_TRUE(cut && cut->refusal == GaugeRefusal::kCut);
    }
    take(decoder.Feed(piece.bytes, now));
  }
  return readings;
}

std::string Shown(const std::vector<Piece>& pieces) {
  std::string text;
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about "literal" + string.
  for (const Piece& piece : pieces) {
    text += '[';
    text += std::to_string(piece.pause.count());
    text += " ms] ";
    text += PrintableBytes(piece.bytes);
    text += '\n';
  }
  return text;
}

std::vector<GaugeProfile> Profiles() {
  std::vector<GaugeProfile> profiles;
  for (const char* id : {"plain", "channel-header", "request-7e2"}) {
    const ProfileParse parse = ParseGaugeProfile(
        testing::ReadFile(std::string(BRIMTAL_GAUGE_PROFILES) + "/" + id + ".gauge"), id);
    EXPECT_TRUE(parse.ok()) << id;
    profiles.push_back(parse.profile);
  }
  const ProfileParse crLf = ParseGaugeProfile(
      "line end = \\r\\n\npattern = ^([+-]?[0-9]+(\\.[0-9]+)?)( mm)?$\nline timeout = 50\n",
      "cr-lf");
  EXPECT_TRUE(crLf.ok());
  profiles.push_back(crLf.profile);
  return profiles;
}

TEST(GaugeModelTest, AReadingComesOnlyFromALineThatCameWholeAndEveryOneThatDidComes) {
  int readings = 0, broken = 0;
  for (const GaugeProfile& profile : Profiles()) {
    const GaugeLineDecoder judge(profile);
    for (unsigned seed = 1; seed <= 1000; ++seed) {
      std::mt19937 random(seed);
      const std::vector<Piece> pieces =
          RandomPieces(RandomBytes(random), profile.lineTimeoutMs, random);
      const std::vector<std::string> expected = ModelReadings(profile, judge, pieces, broken);
      ASSERT_EQ(DecodedReadings(profile, pieces, random), expected)
          << profile.name << ", seed " << seed << ":\n"
          << Shown(pieces);
      readings += static_cast<int>(expected.size());
    }
  }
  // The streams reach both sides of the model: many readings, and many lines broken.
  EXPECT_GT(readings, 600) << broken;
  EXPECT_GT(broken, 1200) << readings;
}

}  // namespace
}  // namespace brimtal
