// Any bytes from a serial gauge, in pieces of any size with line cuts between them, under
// each shipped profile or one parsed from the input: no crash or hang. Lines come out the
// same however the bytes are cut into pieces; every line shows as printable ASCII; a
// reading is a plain number the reading cells take, and it goes into its cell exactly as
// typed; a refused line changes nothing; and on short lines the matcher finds what the
// engine's backtracking one finds.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "gauge/gauge_profile.h"
#include "gauge/line_decoder.h"
#include "gauge/line_pattern_syntax.h"
#include "geometry/readings.h"
#include "geometry/validation.h"
#include "session/gauge_length.h"
#include "session/session.h"

namespace {

using namespace brimtal;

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

bool Printable(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

bool PlainNumber(std::string_view text) {
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  const std::size_t point = text.find('.');
  const auto digits = [](std::string_view part) {
    return !part.empty() &&
           std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  return digits(text.substr(0, point)) &&
         (point == std::string_view::npos || digits(text.substr(point + 1)));
}

void CheckLine(const GaugeLine& line) {
  FUZZ_CHECK(Printable(line.shown));
  FUZZ_CHECK(line.refusal >= GaugeRefusal::kNone && line.refusal <= GaugeRefusal::kNoise);
  if (line.accepted()) {
    FUZZ_CHECK(PlainNumber(line.valueText));
    FUZZ_CHECK(ParseReading(line.valueText).has_value());
  } else {
    FUZZ_CHECK(line.valueText.empty());
  }
}

bool SameLines(const std::vector<GaugeLine>& a, const std::vector<GaugeLine>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
    return x.refusal == y.refusal && x.valueText == y.valueText && x.shown == y.shown;
  });
}

// Whether no line, ended or not, runs past the longest a gauge sends: only then is the
// cut into pieces unseen, since an unended line that long is dropped as noise at once.
bool LinesShort(std::string_view bytes, const std::string& end) {
  for (std::size_t from = 0;;) {
    const std::size_t at = bytes.find(end, from);
    const std::size_t stop = at == std::string_view::npos ? bytes.size() : at;
    if (stop - from + end.size() > kLongestGaugeLine) return false;
    if (at == std::string_view::npos) return true;
    from = at + end.size();
  }
}

// The matcher against the engine's backtracking one, which is what ECMAScript's rules are
// written for: the same texts match and every group holds the same. Only on short texts
// and patterns with few repetitions, where backtracking cannot run long.
FUZZ_CHECKER bool FewRepetitions(const std::string& pattern) {
  return std::count_if(pattern.begin(), pattern.end(),
                       [](char c) { return c == '*' || c == '+' || c == '?' || c == '{'; }) <= 6;
}

void CheckLikeBacktracking(const GaugeProfile& profile, const std::vector<GaugeLine>& lines) {
  constexpr std::size_t kShort = 10;
  if (!FewRepetitions(profile.pattern)) return;
  const std::regex reading(profile.pattern, kLinePatternSyntax);
  const std::regex backtracking(profile.pattern, std::regex::ECMAScript);
  std::vector<std::pair<std::regex, std::regex>> errors;
  for (const std::string& error : profile.errorPatterns) {
    if (FewRepetitions(error))
      errors.emplace_back(std::regex(error, kLinePatternSyntax),
                          std::regex(error, std::regex::ECMAScript));
  }
  for (const GaugeLine& line : lines) {
    // Any text will do: the line as shown, its bytes escaped.
    const std::string& text = line.shown;
    if (text.size() > kShort) continue;
    std::smatch ours, theirs;
    FUZZ_CHECK(std::regex_match(text, ours, reading) ==
               std::regex_match(text, theirs, backtracking));
    FUZZ_CHECK(ours.size() == theirs.size());
    for (std::size_t i = 0; i < ours.size(); ++i) {
      FUZZ_CHECK(ours[i].matched == theirs[i].matched);
      FUZZ_CHECK(ours[i].first == theirs[i].first && ours[i].second == theirs[i].second);
    }
    for (const auto& [error, errorBacktracking] : errors)
      FUZZ_CHECK(std::regex_search(text, error) == std::regex_search(text, errorBacktracking));
  }
}

Session& TheSession() {
  static Session session("/nonexistent/brimtal");  // never started: nothing is saved
  static const bool ready = [] {
    for (auto [row, text] :
         {std::pair{kRowL, "0.3"}, {kRowS, "100"}, {kRowV, "0.1"}, {kRowM, "50"}}) {
      session.Inputs().LeaveRow(row, text);
    }
    return true;
  }();
  (void)ready;
  return session;
}

}  // namespace

// Two decoders per shipped profile, made once: compiling their patterns costs more than
// decoding. A reset empties a decoder for the next input.
struct Decoders {
  std::unique_ptr<GaugeLineDecoder> pieces, whole;
};

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  static const std::vector<GaugeProfile> shipped = ShippedProfiles();
  static const std::vector<Decoders> made = [] {
    std::vector<Decoders> decoders;
    for (const GaugeProfile& p : shipped) {
      decoders.push_back(
          {std::make_unique<GaugeLineDecoder>(p), std::make_unique<GaugeLineDecoder>(p)});
    }
    return decoders;
  }();
  FuzzedDataProvider in(data, size);
  const std::uint8_t choice = in.ConsumeIntegral<std::uint8_t>();
  GaugeProfile profile = shipped[choice % shipped.size()];
  Decoders parsed;
  GaugeLineDecoder* pieces = made[choice % shipped.size()].pieces.get();
  GaugeLineDecoder* whole = made[choice % shipped.size()].whole.get();
  pieces->Reset();
  whole->Reset();
  if (choice & 0x80) {
    // A profile the shop wrote: only one that parses without problems is ever used.
    const std::string text = in.ConsumeRandomLengthString(kLargestProfile + 1);
    const ProfileParse parse = ParseGaugeProfile(text, "fallback");
    if (!parse.ok()) {
      for (const ProfileProblem& problem : parse.problems) {
        FUZZ_CHECK(problem.line >= 0 && problem.line <= static_cast<int>(text.size()) + 1);
      }
      return 0;
    }
    const GaugeProfile& p = parse.profile;
    FUZZ_CHECK(!p.name.empty() && !p.pattern.empty() && !p.lineEnd.empty() && !p.unit.empty());
    FUZZ_CHECK(p.baud >= 50 && p.baud <= 4000000 && p.dataBits >= 5 && p.dataBits <= 8);
    FUZZ_CHECK(p.stopBits >= 1 && p.stopBits <= 2);
    FUZZ_CHECK(p.lineTimeoutMs >= 10 && p.lineTimeoutMs <= 60000);
    FUZZ_CHECK(p.valueGroup >= 1 && p.unitGroup >= 0);
    profile = p;
    parsed = {std::make_unique<GaugeLineDecoder>(p), std::make_unique<GaugeLineDecoder>(p)};
    pieces = parsed.pieces.get();
    whole = parsed.whole.get();
  }

  // The bytes in pieces, a cut now and then; and the same bytes again in one piece.
  std::vector<GaugeLine> lines;
  std::string all;
  bool cut = false;
  while (in.remaining_bytes() > 0) {
    const std::string piece = in.ConsumeRandomLengthString(256);
    all += piece;
    for (const GaugeLine& line : pieces->Feed(piece)) {
      CheckLine(line);
      lines.push_back(line);
    }
    if (in.ConsumeBool()) {
      const bool begun = pieces->LineBegun();
      const std::optional<GaugeLine> rest = pieces->Cut();
      FUZZ_CHECK(rest.has_value() == begun);
      FUZZ_CHECK(!pieces->LineBegun());
      if (rest) {
        CheckLine(*rest);
        FUZZ_CHECK(rest->refusal == GaugeRefusal::kCut);
      }
      cut = cut || begun;
    }
  }
  if (choice & 0x80) CheckLikeBacktracking(profile, lines);
  if (!cut && LinesShort(all, profile.lineEnd)) {
    FUZZ_CHECK(SameLines(whole->Feed(all), lines));
  }

  // Each line as the window hands it to the session, into the cell after the last.
  Session& session = TheSession();
  const std::size_t points = session.Inputs().points().size();
  FUZZ_CHECK(points > 0);
  std::size_t next = 0;
  for (const GaugeLine& line : lines) {
    const ReadingCell cell{next / 2 % points, next % 2 == 0 ? Side::kLeft : Side::kRight};
    const Measurements before = session.Measuring().measurements();
    const GaugeReading reading = session.Measuring().TakeGaugeReading(cell, line);
    FUZZ_CHECK(reading.taken == line.accepted());
    if (reading.taken) {
      FUZZ_CHECK(reading.cell == cell);
      // The length the gauge sent, in millimetres or inches, kept to the last bit.
      FUZZ_CHECK(session.Measuring().measurements().readings[cell.point].at(cell.side) ==
                 GaugeMillimetres(line));
      ++next;
    } else {
      FUZZ_CHECK(!reading.message.empty());
      FUZZ_CHECK(session.Measuring().measurements().readings == before.readings);
    }
  }
  return 0;
}
