#pragma once
// Turns the bytes a gauge sends into lines, and each line into a reading in mm or a
// refusal with its reason. A reading that cannot be trusted is never a reading: a line the
// profile's pattern does not match, a unit other than mm (an inch reading is refused, not
// converted), the gauge's error or over-range code, a line cut short by a pause, noise.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gauge_profile.h"

namespace brimtal {

enum class GaugeRefusal { kNone, kNoMatch, kNotMm, kErrorCode, kCut, kNoise };

struct GaugeLine {
  GaugeRefusal refusal = GaugeRefusal::kNone;  // kNone: a reading
  std::string valueText;  // the value as the gauge sent it ("+0000.123"), when a reading
  std::string shown;      // the line as received, printable: other bytes as \xHH
  bool accepted() const { return refusal == GaugeRefusal::kNone; }
};

// Longer than any reading a gauge sends: a line this long is noise.
inline constexpr std::size_t kLongestGaugeLine = 80;

class GaugeLineDecoder {
 public:
  // The profile must have parsed without problems.
  explicit GaugeLineDecoder(const GaugeProfile& profile);
  ~GaugeLineDecoder();
  GaugeLineDecoder(const GaugeLineDecoder&) = delete;
  GaugeLineDecoder& operator=(const GaugeLineDecoder&) = delete;

  // The lines these bytes end, in order; a line's start stays until its end comes.
  std::vector<GaugeLine> Feed(std::string_view bytes);

  // The line-cut timer ran out: the line begun, if any, is refused. Blanks alone (the LF
  // of a CR LF when lines end in CR) are no line.
  std::optional<GaugeLine> Cut();

  // Whether a line has begun and not ended.
  bool LineBegun() const;

  // One complete line, without its end.
  GaugeLine Decode(std::string_view line) const;

 private:
  struct Patterns;
  GaugeProfile profile_;
  std::unique_ptr<Patterns> patterns_;
  std::string partial_;
};

// The printable form of bytes: ASCII as it is, anything else as \xHH.
std::string PrintableBytes(std::string_view bytes);

}  // namespace brimtal
