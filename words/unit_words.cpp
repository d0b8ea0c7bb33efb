#include "unit_words.h"

#include "texts/text_table.h"

namespace brimtal {
namespace {

// A letter or digit of any of the languages: ASCII ones, and every Windows-1250 byte
// above 0x7F (the accented letters among them).
bool WordByte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u >= 0x80;
}

}  // namespace

std::string InUnits(std::string_view text, LengthUnits units) {
  if (units == LengthUnits::kMetric) return std::string(text);
  std::string out;
  out.reserve(text.size() + 16);
  std::size_t at = 0;
  while (at < text.size()) {
    if (!WordByte(text[at])) {
      out += text[at++];
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && WordByte(text[end])) ++end;
    const std::string_view word = text.substr(at, end - at);
    const int column = UnitColumn(units);
    if (word == "mm") {
      out += UnitTable(unSmall, column);
    } else if (word == "m") {
      out += UnitTable(unBase, column);
    } else if (word == "km") {
      out += UnitTable(unLarge, column);
    } else {
      out += word;
    }
    at = end;
  }
  return out;
}

}  // namespace brimtal
