#pragma once
// A grind's time: whole seconds since 1970-01-01 00:00:00 UTC, the same on every PC and
// server whatever its time zone.

#include <cstdint>
#include <string>

namespace brimtal {

std::int64_t NowUtcSeconds();

// ISO 8601 in UTC, e.g. "2026-12-15T08:30:05Z".
std::string IsoUtcText(std::int64_t secondsSinceEpoch);

}  // namespace brimtal
