#pragma once
// The names of the temporary files a replacement writes beside its target, and when one
// that was left behind may go. Folders are shared between PCs (a Q-DAS folder on a file
// server), and a PID means nothing on another PC: a temporary names the computer that
// writes it, and only that computer judges it by its PID. Anyone's temporary may go once
// it is a day old, which no write lasts.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace brimtal {

// This computer's name as temporaries carry it: letters, digits and '-' only.
std::string TemporaryHost();

// ".brimtal-HOST-PID-": what this process's temporaries begin with; the platform adds a
// unique ending of letters and digits.
std::string TemporaryNameStart();

struct TemporaryName {
  std::string host;  // "" for a temporary of a Brimtal that did not name its computer
  unsigned long pid = 0;
};

// What a name in a folder says of the write that left it; nothing for any other name.
std::optional<TemporaryName> ParseTemporaryName(std::string_view name);

inline constexpr std::chrono::hours kAbandonedTemporaryAge{24};

// Whether a temporary may be removed: one of this computer's whose process is gone, or
// anyone's that is older than kAbandonedTemporaryAge. processGone is asked only of this
// computer's own.
bool MayRemoveTemporary(const TemporaryName& name, std::chrono::seconds age,
                        const std::function<bool(unsigned long pid)>& processGone);

}  // namespace brimtal
