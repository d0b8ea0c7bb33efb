#pragma once
// A grind's time on the PC's calendar, in its time zone, for texts people read.

#include <cstdint>
#include <ctime>
#include <optional>

namespace brimtal {

// Nothing where the platform cannot place the time.
std::optional<std::tm> LocalCalendar(std::int64_t secondsSinceEpoch);

}  // namespace brimtal
