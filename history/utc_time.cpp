/*
 * Reads the system clock as whole seconds and formats such a count as ISO text, using only
 * calendar arithmetic, so no time zone setting enters.
 */
#include "utc_time.h"

#include <chrono>
#include <cstdio>

namespace brimtal {

std::int64_t NowUtcSeconds() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::string IsoUtcText(std::int64_t secondsSinceEpoch) {
  using namespace std::chrono;
  const sys_seconds time{seconds{secondsSinceEpoch}};
  // floor, not a truncating cast, keeps times before 1970 right: -1 gives 1969-12-31T23:59:59Z,
  // with the clock part never negative.
  const sys_days day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss clock{time - day};
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  return text;
}

}  // namespace brimtal
