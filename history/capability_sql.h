#pragma once
// The two reads of a capability study, the same SQL on SQLite and PostgreSQL but for how a
// parameter is written. The grinds that count give only their tolerance, crown error and
// taper, the least a study needs; a million of them are read in well under a second. Those
// left out, few, give their time and roll as well, to be named.

#include <string>

#include "history_store.h"

namespace brimtal {

struct CapabilityStatements {
  std::string counted;  // tolerance, crown error, taper; oldest first
  std::string leftOut;  // recorded_at, roll_id, tolerance, crown error, taper; oldest first
};

// parameterSign: '?' for SQLite, '$' for PostgreSQL. Both statements take the same
// parameters in this order: from, to, then the grinder and the shape where the query
// names them.
CapabilityStatements CapabilitySql(const CapabilityQuery& query, char parameterSign);

}  // namespace brimtal
