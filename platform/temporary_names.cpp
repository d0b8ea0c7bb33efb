#include "platform/temporary_names.h"

#include "platform/file_replacement.h"
#include "platform/identity.h"

namespace brimtal {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsAlphanumeric(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

std::string TemporaryHost() {
  static const std::string host = [] {
    // A DNS label's length at most, so that a name stays short whatever the target's.
    std::string name = HostName().substr(0, 63);
    for (char& c : name) {
      if (!IsAlphanumeric(c) && c != '-') c = '_';
    }
    return name.empty() ? std::string("_") : name;
  }();
  return host;
}

std::string TemporaryNameStart() {
  return std::string(kTemporaryPrefix) + TemporaryHost() + "-" + std::to_string(ProcessId()) + "-";
}

// Read from the right: HOST may hold '-', the PID and the ending may not. An older
// Brimtal's ".brimtal-PID-ENDING" reads as a temporary of no named computer.
std::optional<TemporaryName> ParseTemporaryName(std::string_view name) {
  if (name.substr(0, kTemporaryPrefix.size()) != kTemporaryPrefix) return std::nullopt;
  name.remove_prefix(kTemporaryPrefix.size());
  const auto endingDash = name.rfind('-');
  if (endingDash == std::string_view::npos || endingDash + 1 == name.size()) return std::nullopt;
  for (char c : name.substr(endingDash + 1)) {
    if (!IsAlphanumeric(c)) return std::nullopt;
  }
  const std::string_view rest = name.substr(0, endingDash);
  const auto pidDash = rest.rfind('-');
  const std::string_view digits =
      pidDash == std::string_view::npos ? rest : rest.substr(pidDash + 1);
  if (digits.empty() || digits.size() > 10) return std::nullopt;
  TemporaryName parsed;
  for (char c : digits) {
    if (!IsDigit(c)) return std::nullopt;
    parsed.pid = parsed.pid * 10 + static_cast<unsigned long>(c - '0');
  }
  if (parsed.pid == 0) return std::nullopt;
  if (pidDash != std::string_view::npos) parsed.host = std::string(rest.substr(0, pidDash));
  return parsed;
}

bool MayRemoveTemporary(const TemporaryName& name, std::chrono::seconds age,
                        const std::function<bool(unsigned long pid)>& processGone) {
  if (age >= kAbandonedTemporaryAge) return true;
  return name.host == TemporaryHost() && processGone(name.pid);
}

}  // namespace brimtal
