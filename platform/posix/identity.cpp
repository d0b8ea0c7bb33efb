/*
 * Names the user, the computer and the process; a name that cannot be had comes back empty.
 */
#include "platform/identity.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace brimtal {

std::string UserName() {
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_name != nullptr) {
    return entry->pw_name;
  }
  const char* name = std::getenv("USER");
  return name != nullptr ? name : "";
}

std::string HostName() {
  char name[256] = {};
  // One byte stays zero, so even a truncated name is terminated.
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

unsigned long ProcessId() {
  return static_cast<unsigned long>(getpid());
}

}  // namespace brimtal
