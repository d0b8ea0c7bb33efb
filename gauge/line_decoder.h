#pragma once
// Turns the bytes a gauge sends into lines, and each line into a reading in mm or a
// refusal with its reason. A reading that cannot be trusted is never a reading: a line the
// profile's pattern does not match, a unit other than mm (an inch reading is refused, not
// converted), the gauge's error or over-range code, a line cut short by a pause, noise.

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gauge_profile.h"

namespace brimtal {

// kOtherUnit: a unit neither millimetres nor inches. kLate: a line after a request went
// unanswered, which may answer an earlier one; the link refuses it, the decoder never does.
enum class GaugeRefusal { kNone, kNoMatch, kOtherUnit, kErrorCode, kCut, kNoise, kLate };

struct GaugeLine {
  GaugeRefusal refusal = GaugeRefusal::kNone;  // kNone: a reading
  std::string valueText;  // the value as the gauge sent it ("+0000.123"), when a reading
  // The line as received, printable (other bytes as \xHH), its start only when long.
  std::string shown;
  // The value is in inches (the gauge's unit "in", "inch", "inches" or '"'); else in mm.
  bool inches = false;
  bool accepted() const { return refusal == GaugeRefusal::kNone; }
};

// Longer than any reading a gauge sends: a line this long is noise.
inline constexpr std::size_t kLongestGaugeLine = 80;
// What a refused line shows of itself at most: enough for any reading, never a wall.
inline constexpr std::size_t kLongestShownLine = 24;

class GaugeLineDecoder {
 public:
  // The profile must have parsed without problems.
  explicit GaugeLineDecoder(const GaugeProfile& profile);
  ~GaugeLineDecoder();
  GaugeLineDecoder(const GaugeLineDecoder&) = delete;
  GaugeLineDecoder& operator=(const GaugeLineDecoder&) = delete;

  // The lines these bytes end, in order; a line's start stays until its end comes. The
  // bytes arrived at that time on a steady clock: a line begun that waited the line timeout or
  // longer for them is cut first, whether or not the line-cut timer has run out yet.
  std::vector<GaugeLine> Feed(std::string_view bytes, std::chrono::milliseconds arrived);
  // Bytes that came at once after the last.
  std::vector<GaugeLine> Feed(std::string_view bytes) { return Feed(bytes, lastBytesAt_); }

  // The line-cut timer ran out: the line begun, if any, is refused, and what follows up
  // to the next line end is its tail, never a line of its own. Blanks alone (the LF of a
  // CR LF when lines end in CR) are no line.
  std::optional<GaugeLine> Cut();

  // A port opened anew: nothing before counts.
  void Reset();

  // Whether a line has begun and not ended (a cut line's tail is no line).
  bool LineBegun() const;

  // One complete line, without its end.
  GaugeLine Decode(std::string_view line) const;

 private:
  struct Patterns;
  void KeepOnlyALineEndsStart();

  GaugeProfile profile_;
  std::unique_ptr<Patterns> patterns_;
  std::string partial_;
  bool inTail_ = false;  // dropping a cut or overlong line's rest, up to its end
  std::chrono::milliseconds lastBytesAt_{0};
};

// The printable form of bytes: ASCII as it is, anything else as \xHH.
std::string PrintableBytes(std::string_view bytes);
// The same, at most `longest` characters of it and "..." when that is not all.
std::string PrintableStart(std::string_view bytes, std::size_t longest);

}  // namespace brimtal
