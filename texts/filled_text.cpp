/*
 * Fills a text's '#'s with the figures from left to right; once these run out a '#' stays as it
 * is, and spare figures are dropped.
 */
#include "filled_text.h"

namespace brimtal {

std::string FilledText(TextId id, Language language, const std::vector<std::string>& figures) {
  std::string out;
  std::size_t next = 0;
  for (char c : TextTable(id, language)) {
    if (c == '#' && next < figures.size()) {
      out += figures[next++];
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace brimtal
