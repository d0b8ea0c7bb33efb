#include "line_decoder.h"

#include <algorithm>
#include <cctype>
#include <regex>
#include <utility>

#include "line_pattern_syntax.h"

namespace brimtal {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsNoise(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (byte < 0x20 && !IsBlank(c)) || byte >= 0x7F;
}

// A sign, digits and at most one decimal point between digits: never a hex number, an
// exponent, inf or a text that scanf would read only the start of.
bool IsPlainNumber(std::string_view text) {
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  const auto digits = [](std::string_view part) {
    return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  return !whole.empty() && digits(whole) && digits(fraction) &&
         (point == std::string_view::npos || !fraction.empty());
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// A gauge switched to inches says so in one of these (lower case).
bool IsInchWord(std::string_view word) {
  return word == "in" || word == "inch" || word == "inches" || word == "\"";
}

}  // namespace

struct GaugeLineDecoder::Patterns {
  std::regex reading;
  std::vector<std::regex> errors;
};

GaugeLineDecoder::GaugeLineDecoder(const GaugeProfile& profile)
    : profile_(profile), patterns_(std::make_unique<Patterns>()) {
  patterns_->reading = std::regex(profile.pattern, kLinePatternSyntax);
  for (const std::string& error : profile.errorPatterns)
    patterns_->errors.emplace_back(error, kLinePatternSyntax);
}

GaugeLineDecoder::~GaugeLineDecoder() = default;

std::vector<GaugeLine> GaugeLineDecoder::Feed(std::string_view bytes,
                                              std::chrono::milliseconds arrived) {
  std::vector<GaugeLine> lines;
  if (bytes.empty()) return lines;  // nothing arrived: the pause goes on
  // The timer and the bytes may come in either order when the window is busy: the pause
  // itself decides.
  if (LineBegun() && arrived - lastBytesAt_ >= std::chrono::milliseconds(profile_.lineTimeoutMs)) {
    if (std::optional<GaugeLine> cut = Cut()) lines.push_back(std::move(*cut));
  }
  lastBytesAt_ = arrived;
  const std::string& end = profile_.lineEnd;
  partial_.append(bytes);
  std::size_t from = 0;
  // Searching only where a new end can be: the end's length back from the new bytes.
  std::size_t searchFrom = partial_.size() - bytes.size();
  searchFrom -= std::min(searchFrom, end.size() - 1);
  for (std::size_t at; (at = partial_.find(end, std::max(from, searchFrom))) != std::string::npos;
       from = at + end.size()) {
    // A tail ends here: the line after it is a line again.
    if (std::exchange(inTail_, false)) continue;
    const std::string_view line = std::string_view(partial_).substr(from, at - from);
    if (!Trimmed(line).empty()) lines.push_back(Decode(line));
  }
  partial_.erase(0, from);
  if (inTail_) {
    KeepOnlyALineEndsStart();
  } else if (partial_.size() > kLongestGaugeLine) {
    // A line that never ends is noise, not a growing buffer; its rest is no line.
    lines.push_back(
        {GaugeRefusal::kNoise, {}, PrintableStart(Trimmed(partial_), kLongestShownLine)});
    inTail_ = true;
    KeepOnlyALineEndsStart();
  }
  return lines;
}

std::optional<GaugeLine> GaugeLineDecoder::Cut() {
  if (!LineBegun()) return std::nullopt;
  GaugeLine cut{GaugeRefusal::kCut, {}, PrintableStart(Trimmed(partial_), kLongestShownLine)};
  inTail_ = true;
  KeepOnlyALineEndsStart();
  return cut;
}

void GaugeLineDecoder::Reset() {
  partial_.clear();
  inTail_ = false;
}

void GaugeLineDecoder::KeepOnlyALineEndsStart() {
  // A line end of two bytes may have begun with the last byte.
  const std::size_t keep = std::min(partial_.size(), profile_.lineEnd.size() - 1);
  partial_.erase(0, partial_.size() - keep);
}

bool GaugeLineDecoder::LineBegun() const {
  return !inTail_ && !Trimmed(partial_).empty();
}

GaugeLine GaugeLineDecoder::Decode(std::string_view raw) const {
  const std::string_view line = Trimmed(raw);
  GaugeLine result{GaugeRefusal::kNone, {}, PrintableStart(line, kLongestShownLine)};
  if (line.size() > kLongestGaugeLine || std::any_of(line.begin(), line.end(), IsNoise)) {
    result.refusal = GaugeRefusal::kNoise;
    return result;
  }
  const std::string text(line);
  for (const std::regex& error : patterns_->errors) {
    if (std::regex_search(text, error)) {
      result.refusal = GaugeRefusal::kErrorCode;
      return result;
    }
  }
  std::smatch match;
  if (!std::regex_match(text, match, patterns_->reading)) {
    result.refusal = GaugeRefusal::kNoMatch;
    return result;
  }
  const auto group = static_cast<std::size_t>(profile_.valueGroup);
  const std::string value = group < match.size() ? match[group].str() : std::string();
  const std::string unit =
      profile_.unitGroup > 0 && match[static_cast<std::size_t>(profile_.unitGroup)].matched
          ? match[static_cast<std::size_t>(profile_.unitGroup)].str()
          : profile_.unit;
  const std::string unitWord = Lower(Trimmed(unit));
  if (unitWord != "mm") {
    if (!IsInchWord(unitWord)) {
      result.refusal = GaugeRefusal::kOtherUnit;
      return result;
    }
    result.inches = true;
  }
  // The value must be a number by itself, whatever the pattern let through.
  if (!IsPlainNumber(value)) {
    result.refusal = GaugeRefusal::kNoMatch;
    return result;
  }
  result.valueText = value;
  return result;
}

std::string PrintableBytes(std::string_view bytes) {
  return PrintableStart(bytes, std::string::npos);
}

std::string PrintableStart(std::string_view bytes, std::size_t longest) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    const std::size_t size = byte >= 0x20 && byte < 0x7F ? 1 : 4;
    if (longest - text.size() < size) {
      text += "...";
      break;
    }
    if (size == 1) {
      text += c;
    } else {
      text += "\\x";
      text += kHex[byte >> 4];
      text += kHex[byte & 15];
    }
  }
  return text;
}

}  // namespace brimtal
