/*
 * Converts epoch seconds to local calendar fields.
 */
#include "local_time.h"

namespace brimtal {

std::optional<std::tm> LocalCalendar(std::int64_t secondsSinceEpoch) {
  const std::time_t time = static_cast<std::time_t>(secondsSinceEpoch);
  std::tm local{};
#ifdef _WIN32
  // The arguments are swapped against localtime_r, and zero means success.
  if (localtime_s(&local, &time) != 0) return std::nullopt;
#else
  if (localtime_r(&time, &local) == nullptr) return std::nullopt;
#endif
  return local;
}

}  // namespace brimtal
