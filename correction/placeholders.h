#pragma once
// The placeholders of a format's texts, the one list the format's check and the writer
// both take them from.

#include <optional>
#include <string>
#include <string_view>

namespace brimtal {

enum class Placeholder {
  kCount,
  kStart,
  kStep,
  kEnd,
  kUnit,
  kName,
  kRoll,
  kIndex,
  kZ,
  kCorrection
};

enum class PlaceholderScope {
  kWhole,    // a header or footer line: what holds for the whole table
  kStation,  // the line of one station: those and the station's own
};

// The placeholder named by name ("z", not "{z}") in this scope; nothing when it is none.
std::optional<Placeholder> PlaceholderNamed(std::string_view name, PlaceholderScope scope);

// The first placeholder of text that the scope does not know, as written ("{zz}"), or "{"
// for one never closed; nothing when every one is known.
std::optional<std::string> UnknownPlaceholder(std::string_view text, PlaceholderScope scope);

}  // namespace brimtal
