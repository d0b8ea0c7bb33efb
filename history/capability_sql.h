#pragma once
// The one read of a capability study, the same SQL on SQLite and PostgreSQL but for how a
// value is written and the time and roll are given. Every grind of the period comes once,
// oldest first, with its tolerance, crown error and taper, and its time and roll for when it
// is left out (Counts() decides). A million of them are read in one pass over the study's
// index.

#include <cstdint>
#include <functional>
#include <string>

#include "history_store.h"

namespace brimtal {

// How a statement names each of the query's values, in the order from, to, then the
// grinder and the shape where the query names them.
struct SqlValues {
  std::function<std::string(std::int64_t)> integer;
  std::function<std::string(const std::string&)> text;
};

// SQLite's numbered parameters, ?1, ?2, ..., bound in that order. The server takes its
// values as literals, since its COPY takes no parameters.
SqlValues NumberedParameters();

// What the time and roll columns hold. A server sends every value it selects, so there a
// grind that counts sends NULL for them. SQLite hands a value over only when it is read,
// and deciding in SQL would cost a third of the pass: its store takes them plain and reads
// them for the grinds left out alone.
enum class LeftOutColumns { kNullWhereCounted, kPlain };

// Columns: tolerance, crown error, taper, recorded_at and roll_id (as leftOut says).
std::string CapabilitySql(const CapabilityQuery& query, const SqlValues& values,
                          LeftOutColumns leftOut = LeftOutColumns::kNullWhereCounted);

}  // namespace brimtal
