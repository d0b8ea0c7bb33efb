#pragma once
// What a gauge's line is, as a model to hold the decoder against: bytes with their arrival
// times, cut at the profile's line ends. A line is a reading when it came whole: no pause
// of the line timeout or longer from its first character to its end, and never left
// unended after a piece for longer than the longest line a gauge sends.

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "gauge/gauge_profile.h"
#include "gauge/line_decoder.h"

namespace brimtal::testing {

struct Piece {
  std::chrono::milliseconds pause;  // before the piece
  std::string bytes;
};

inline bool IsBlankByte(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The readings the model expects: each line between two line ends that came whole. It
// knows the line only as bytes and their arrival times; judge, a decoder for the profile
// used only for its Decode, says what a whole line says.
inline std::vector<std::string> ModelReadings(const GaugeProfile& profile,
                                              const GaugeLineDecoder& judge,
                                              const std::vector<Piece>& pieces, int& broken) {
  std::string stream;
  std::vector<std::chrono::milliseconds> at;  // each byte's arrival
  std::vector<std::size_t> pieceEnds;         // where each piece ends in the stream
  std::chrono::milliseconds now{0};
  for (const Piece& piece : pieces) {
    now += piece.pause;
    stream += piece.bytes;
    at.insert(at.end(), piece.bytes.size(), now);
    pieceEnds.push_back(stream.size());
  }
  const std::string& end = profile.lineEnd;
  const std::chrono::milliseconds timeout{profile.lineTimeoutMs};
  std::vector<std::string> readings;
  for (std::size_t from = 0, stop; (stop = stream.find(end, from)) != std::string::npos;
       from = stop + end.size()) {
    const std::size_t last = stop + end.size() - 1;  // the line end's last byte
    std::size_t first = from;
    while (first < stop && IsBlankByte(stream[first])) ++first;
    if (first == stop) continue;  // blanks alone are no line
    bool whole = true;
    for (std::size_t i = first + 1; i <= last; ++i) whole = whole && at[i] - at[i - 1] < timeout;
    // Unended after a piece for longer than a gauge's longest line: noise.
    for (const std::size_t pieceEnd : pieceEnds) {
      if (pieceEnd > from && pieceEnd <= last && pieceEnd - from > kLongestGaugeLine) whole = false;
    }
    broken += !whole;
    const GaugeLine line = judge.Decode(std::string_view(stream).substr(from, stop - from));
    if (whole && line.accepted()) readings.push_back(line.valueText);
  }
  return readings;
}

}  // namespace brimtal::testing
