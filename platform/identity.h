#pragma once
// Who and where: the defaults for the operator's and the grinder's names in a grind's
// record, until the shop sets its own.

#include <string>

namespace brimtal {

// The logged-in user's name (UTF-8); "" when the system does not say.
std::string UserName();

// This computer's name (UTF-8); "" when the system does not say.
std::string HostName();

// This process's ID.
unsigned long ProcessId();

}  // namespace brimtal
