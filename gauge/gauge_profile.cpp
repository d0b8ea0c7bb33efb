#include "gauge_profile.h"

#include <charconv>
#include <optional>
#include <regex>
#include <vector>

#include "line_pattern_syntax.h"

#include "platform/escaped_text.h"

namespace brimtal {
namespace {

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

std::optional<int> Number(std::string_view text, int least, int most) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < least || value > most)
    return std::nullopt;
  return value;
}

// Longer than any line a gauge sends needs: the regular expression engine recurses, and a
// huge pattern is no gauge's.
constexpr std::size_t kLongestPattern = 200;

// More repetitions than any gauge line has characters, or a back-reference to more groups
// than a profile may name. The engine multiplies the digits of either out in a long
// without a check, and builds a state for every repetition: a typo of a few digits would
// overflow or stall the program as it reads its profiles.
constexpr unsigned long kLargestRepeat = 1000;
constexpr unsigned long kLargestGroup = 99;

bool NumbersBeyondAnyGauge(std::string_view pattern) {
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    unsigned long largest = 0;
    if (pattern[i] == '\\' && i + 1 < pattern.size() && isDigit(pattern[i + 1])) {
      largest = kLargestGroup;
    } else if (pattern[i] == '{') {
      largest = kLargestRepeat;
    } else {
      if (pattern[i] == '\\') ++i;  // an escaped character, a brace too
      continue;
    }
    unsigned long number = 0;
    for (++i; i < pattern.size() &&
              (isDigit(pattern[i]) || (largest == kLargestRepeat && pattern[i] == ','));
         ++i) {
      number = pattern[i] == ',' ? 0 : number * 10 + static_cast<unsigned long>(pattern[i] - '0');
      if (number > largest) return true;
    }
    --i;
  }
  return false;
}

// A repetition of something that itself repeats or has alternatives ("(a+)+", "(a|ab)*",
// "a?*", "a{1,30}{1,30}"). A backtracking matcher tries every way of splitting a line
// between them, exponentially many, and what the groups inside hold after the repetition is
// where engines disagree. No gauge's line needs one, so a profile is kept to patterns that
// any engine reads the same way and fast.
bool NestedRepetition(std::string_view pattern) {
  struct Group {
    bool repeats = false;      // holds a quantifier
    bool alternative = false;  // holds a '|'
  };
  std::vector<Group> groups{Group{}};
  Group atom;              // the last atom, when it was a group
  bool afterAtom = false;  // a quantifier may follow
  bool afterQuantifier = false;
  bool lazy = false;  // the quantifier just read was made lazy
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    bool repeating = false;
    if (c == '*' || c == '+') {
      repeating = true;
    } else if (c == '?') {
      if (afterQuantifier && !lazy) {  // lazy: "a*?", "a+?"
        lazy = true;
        continue;
      }
    } else if (c == '{' && (afterAtom || afterQuantifier)) {  // "a{2}{3}" stacks too
      const std::size_t close = pattern.find('}', i);
      if (close == std::string_view::npos) return false;  // the engine refuses it
      const std::string_view count = pattern.substr(i + 1, close - i - 1);
      const std::size_t comma = count.find(',');
      const std::string_view upper =
          comma == std::string_view::npos ? count : count.substr(comma + 1);
      repeating = upper.empty() || upper.size() > 1 || upper.front() > '1';
      i = close;
    } else {
      afterQuantifier = false;
      lazy = false;
      afterAtom = true;
      atom = Group{};
      if (c == '\\') {
        ++i;
      } else if (c == '[') {
        // A class is one atom: skip to its end, past escaped ']'. Unlike POSIX, a leading
        // ']' ends it: "[]" is the empty class.
        std::size_t j = i + 1;
        if (j < pattern.size() && pattern[j] == '^') ++j;
        while (j < pattern.size() && pattern[j] != ']') j += pattern[j] == '\\' ? 2 : 1;
        i = j;
      } else if (c == '(') {
        groups.push_back(Group{});
        afterAtom = false;
        // "(?:", "(?=", "(?!": the kind of group, not a quantifier.
        if (i + 2 < pattern.size() && pattern[i + 1] == '?') i += 2;
      } else if (c == ')') {
        if (groups.size() < 2) return false;  // the engine refuses it
        atom = groups.back();
        groups.pop_back();
        groups.back().repeats |= atom.repeats;
        groups.back().alternative |= atom.alternative;
      } else if (c == '|') {
        groups.back().alternative = true;
        afterAtom = false;
      } else if (c == '^' || c == '$') {
        afterAtom = false;
      }
      continue;
    }
    // A quantifier.
    if (afterQuantifier) return true;  // "a?*", "a+*"
    if (repeating && (atom.repeats || atom.alternative)) return true;
    groups.back().repeats = true;
    afterQuantifier = true;
    lazy = false;
    afterAtom = false;
  }
  return false;
}

// The number of groups a pattern has, or nothing when it does not compile.
std::optional<unsigned> PatternGroups(const std::string& pattern) {
  if (pattern.size() > kLongestPattern || NumbersBeyondAnyGauge(pattern) ||
      NestedRepetition(pattern)) {
    return std::nullopt;
  }
  try {
    return static_cast<unsigned>(std::regex(pattern, kLinePatternSyntax).mark_count());
  } catch (const std::regex_error&) {
    return std::nullopt;
  }
}

template <typename Choice>
struct Named {
  std::string_view name;
  Choice choice;
};

template <typename Choice, std::size_t N>
std::optional<Choice> Chosen(std::string_view text, const Named<Choice> (&names)[N]) {
  for (const auto& named : names) {
    if (named.name == text) return named.choice;
  }
  return std::nullopt;
}

constexpr Named<Parity> kParities[] = {{"none", Parity::kNone},
                                       {"even", Parity::kEven},
                                       {"odd", Parity::kOdd},
                                       {"mark", Parity::kMark},
                                       {"space", Parity::kSpace}};
constexpr Named<FlowControl> kFlowControls[] = {{"none", FlowControl::kNone},
                                                {"hardware", FlowControl::kHardware},
                                                {"software", FlowControl::kSoftware}};

}  // namespace

ProfileParse ParseGaugeProfile(std::string_view text, std::string_view fallbackName) {
  ProfileParse parse;
  GaugeProfile& profile = parse.profile;
  if (text.size() > kLargestProfile) {
    parse.problems.push_back({0, ProfileFault::kTooLarge, {}});
    return parse;
  }
  int patternLine = 0, valueGroupLine = 0, unitGroupLine = 0;
  bool patternGiven = false;  // a pattern line, even a refused one
  for (int number = 1; !text.empty(); ++number) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = Trimmed(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.empty() || line.front() == '#') continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || Trimmed(line.substr(0, equals)).empty()) {
      parse.problems.push_back({number, ProfileFault::kNotKeyValue, {}});
      continue;
    }
    const std::string key(Trimmed(line.substr(0, equals)));
    const std::string_view value = Trimmed(line.substr(equals + 1));
    const auto bad = [&] { parse.problems.push_back({number, ProfileFault::kBadValue, key}); };
    const auto number_into = [&](int& into, int least, int most) {
      if (const auto n = Number(value, least, most)) {
        into = *n;
      } else {
        bad();
      }
    };
    if (key == "name") {
      if (value.empty()) bad();
      profile.name = value;
    } else if (key == "baud") {
      number_into(profile.baud, 50, 4000000);
    } else if (key == "data bits") {
      number_into(profile.dataBits, 5, 8);
    } else if (key == "stop bits") {
      number_into(profile.stopBits, 1, 2);
    } else if (key == "parity") {
      if (const auto parity = Chosen(value, kParities)) {
        profile.parity = *parity;
      } else {
        bad();
      }
    } else if (key == "flow control") {
      if (const auto flow = Chosen(value, kFlowControls)) {
        profile.flowControl = *flow;
      } else {
        bad();
      }
    } else if (key == "request" || key == "line end") {
      const std::optional<std::string> bytes = Unescaped(value);
      if (!bytes || (key == "line end" && bytes->empty())) {
        bad();
      } else {
        (key == "request" ? profile.request : profile.lineEnd) = *bytes;
      }
    } else if (key == "pattern" || key == "error") {
      const std::string pattern(value);
      patternGiven = patternGiven || key == "pattern";
      if (pattern.empty() || !PatternGroups(pattern)) {
        parse.problems.push_back({number, ProfileFault::kBadPattern, key});
      } else if (key == "pattern") {
        profile.pattern = pattern;
        patternLine = number;
      } else {
        profile.errorPatterns.push_back(pattern);
      }
    } else if (key == "value group") {
      number_into(profile.valueGroup, 1, 99);
      valueGroupLine = number;
    } else if (key == "unit group") {
      number_into(profile.unitGroup, 1, 99);
      unitGroupLine = number;
    } else if (key == "unit") {
      if (value.empty()) bad();
      profile.unit = value;
    } else if (key == "line timeout") {
      number_into(profile.lineTimeoutMs, 10, 60000);
    } else {
      parse.problems.push_back({number, ProfileFault::kUnknownKey, key});
    }
  }
  if (profile.name.empty()) profile.name = fallbackName;
  if (patternLine == 0) {
    if (!patternGiven) parse.problems.push_back({0, ProfileFault::kMissingPattern, {}});
    return parse;
  }
  // The groups must be the pattern's own.
  const unsigned groups = PatternGroups(profile.pattern).value_or(0);
  if (profile.valueGroup > static_cast<int>(groups)) {
    parse.problems.push_back(
        {valueGroupLine ? valueGroupLine : patternLine, ProfileFault::kBadGroup, "value group"});
  }
  if (profile.unitGroup > static_cast<int>(groups)) {
    parse.problems.push_back({unitGroupLine, ProfileFault::kBadGroup, "unit group"});
  }
  return parse;
}

}  // namespace brimtal
