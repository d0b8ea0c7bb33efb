#pragma once
// Random (version 4) UUIDs: the key a grind keeps wherever it is copied to, so a record
// sent twice to a server is still one grind.

#include <string>
#include <string_view>

namespace brimtal {

// "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx" in lower-case hex, y one of 8, 9, a, b.
std::string NewUuid();

// Whether text has that form (any version, lower-case hex).
bool IsUuid(std::string_view text);

}  // namespace brimtal
