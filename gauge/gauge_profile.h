#pragma once
// A gauge profile: how one kind of serial gauge talks, as data the shop can add without a
// new build. A small text file, one "key = value" a line, '#' starting a comment line:
//
//   name = Plain number, 9600 8N1
//   baud = 9600
//   data bits = 8          5 to 8
//   parity = none          none, even, odd, mark or space
//   stop bits = 1          1 or 2
//   flow control = none    none, hardware or software
//   request = ?\r          optional: what asks the gauge for one reading
//   line end = \r          the bytes that end every reply
//   pattern = ^([+-]?[0-9]+(\.[0-9]+)?)$   the whole line, ECMAScript syntax
//   value group = 1        the pattern's group that holds the value
//   unit group = 3         optional: the group that holds the unit
//   unit = mm              the unit when the line holds none: mm or in
//   error = ^E             optional, repeatable: a line the gauge sends as an error or
//                          over-range code
//   line timeout = 200     ms: a line that stops this long before its end is cut
//
// Request and line end take \r, \n, \t, \\ and \xHH; the patterns are taken as written.

#include <string>
#include <string_view>
#include <vector>

namespace brimtal {

enum class Parity { kNone, kEven, kOdd, kMark, kSpace };
enum class FlowControl { kNone, kHardware, kSoftware };

struct GaugeProfile {
  std::string name;  // UTF-8, as the settings dialog lists it
  int baud = 9600;
  int dataBits = 8;
  Parity parity = Parity::kNone;
  int stopBits = 1;
  FlowControl flowControl = FlowControl::kNone;
  std::string request;  // empty: the gauge sends by itself
  std::string lineEnd = "\r";
  std::string pattern;
  int valueGroup = 1;
  int unitGroup = 0;  // 0: the line holds no unit
  std::string unit = "mm";
  std::vector<std::string> errorPatterns;
  int lineTimeoutMs = 200;
};

// Why a profile file was refused, and where.
enum class ProfileFault {
  kNotKeyValue,     // a line that is neither a comment nor "key = value"
  kUnknownKey,      // detail: the key
  kBadValue,        // detail: the key
  kBadPattern,      // detail: the key; the regular expression does not compile
  kMissingPattern,  // line 0: the file has no pattern
  kBadGroup,        // detail: the key; the pattern has no such group
  kTooLarge,        // line 0: not a profile, by its size
  kUnreadable,      // line 0: the file could not be read
};

struct ProfileProblem {
  int line = 0;  // 1-based; 0: the file as a whole
  ProfileFault fault = ProfileFault::kNotKeyValue;
  std::string detail;
  bool operator==(const ProfileProblem&) const = default;
};

struct ProfileParse {
  GaugeProfile profile;
  std::vector<ProfileProblem> problems;  // empty: the profile can be used
  bool ok() const { return problems.empty(); }
};

inline constexpr std::size_t kLargestProfile = 16 * 1024;

// Reads a profile's text; name is what the profile is called when it names itself not.
ProfileParse ParseGaugeProfile(std::string_view text, std::string_view fallbackName);

}  // namespace brimtal
