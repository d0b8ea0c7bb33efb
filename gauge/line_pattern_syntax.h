#pragma once
// How a profile's patterns are compiled. libstdc++ matches by backtracking unless asked
// otherwise, and backtracking takes time polynomial or exponential in the line on a line
// that almost matches a pattern such as "^(a*a*a*a*a*a*a*a*)$": one such line would freeze
// the program. Its breadth-first matcher follows every way through the pattern at once, in
// time the line's length times the pattern's size (the length squared for a search, as of
// an error code), and keeps ECMAScript's choice of what a group holds (leftmost, greedy
// first). It takes no back-reference, which no gauge needs.

#include <regex>

#if !defined(__GLIBCXX__)
#error "the breadth-first matcher is libstdc++'s"
#endif

namespace brimtal {

inline constexpr std::regex::flag_type kLinePatternSyntax =
    std::regex::ECMAScript | std::regex_constants::__polynomial;

}  // namespace brimtal
