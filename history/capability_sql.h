#pragma once
// The one read of a capability study, the same SQL on SQLite and PostgreSQL but for how a
// value is written. Every grind of the period comes once, oldest first, with its
// tolerance, crown error, taper and largest deviation, its time, roll and grinder. A
// million of them are read in one pass over the study's index.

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

// Columns: tolerance, crown error, taper, largest_deviation, recorded_at, roll_id, grinder.
std::string CapabilitySql(const CapabilityQuery& query, const SqlValues& values);

}  // namespace brimtal
