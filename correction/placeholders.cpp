/*
 * Maps placeholder names to their enum values and checks a text's braces against that list. Each
 * table row carries the narrowest scope that knows the name, so a station's line accepts every row
 * and a header or footer only the kWhole ones. UnknownPlaceholder asks PlaceholderNamed about each
 * brace pair, so check and lookup cannot disagree.
 */
#include "placeholders.h"

namespace brimtal {
namespace {

struct NamedPlaceholder {
  std::string_view name;
  Placeholder placeholder;
  PlaceholderScope scope;  // the narrowest scope it is known in
};

constexpr NamedPlaceholder kPlaceholders[] = {
    {"count", Placeholder::kCount, PlaceholderScope::kWhole},
    {"start", Placeholder::kStart, PlaceholderScope::kWhole},
    {"step", Placeholder::kStep, PlaceholderScope::kWhole},
    {"end", Placeholder::kEnd, PlaceholderScope::kWhole},
    {"unit", Placeholder::kUnit, PlaceholderScope::kWhole},
    {"name", Placeholder::kName, PlaceholderScope::kWhole},
    {"roll", Placeholder::kRoll, PlaceholderScope::kWhole},
    {"index", Placeholder::kIndex, PlaceholderScope::kStation},
    {"z", Placeholder::kZ, PlaceholderScope::kStation},
    {"correction", Placeholder::kCorrection, PlaceholderScope::kStation},
};

}  // namespace

std::optional<Placeholder> PlaceholderNamed(std::string_view name, PlaceholderScope scope) {
  for (const NamedPlaceholder& named : kPlaceholders) {
    if (named.name != name) continue;
    // The name is found but out of scope: "z" in a header ends as unknown, like a misspelt name.
    if (named.scope == PlaceholderScope::kStation && scope != PlaceholderScope::kStation) break;
    return named.placeholder;
  }
  return std::nullopt;
}

std::optional<std::string> UnknownPlaceholder(std::string_view text, PlaceholderScope scope) {
  for (std::size_t open = text.find('{'); open != std::string_view::npos;
       open = text.find('{', open + 1)) {
    const std::size_t close = text.find('}', open);
    if (close == std::string_view::npos) return "{";
    // The name runs to the first '}', so "{{z}" is looked up as "{z" and refused. A '}' without an
    // opening brace is plain text.
    if (!PlaceholderNamed(text.substr(open + 1, close - open - 1), scope)) {
      return std::string(text.substr(open, close - open + 1));
    }
  }
  return std::nullopt;
}

}  // namespace brimtal
