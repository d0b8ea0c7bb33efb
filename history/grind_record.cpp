/*
 * Turns a stored verdict code back into a Verdict, range-checked before the cast.
 */
#include "grind_record.h"

namespace brimtal {

std::optional<Verdict> VerdictFromCode(std::int64_t code) {
  if (code < VerdictCode(Verdict::kNone) || code > VerdictCode(Verdict::kOut)) return {};
  return static_cast<Verdict>(code);
}

}  // namespace brimtal
