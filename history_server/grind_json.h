#pragma once
// A grind and its readings as the JSON that the server's record_grind takes (migration 4):
// the grind one object of its columns by name, its readings an array in their order.
// Doubles go in the shortest form that reads back as the same double, so that the server
// keeps exactly what this PC keeps; bytes as BYTEA's hex text.

#include <string>
#include <vector>

#include "history/grind_columns.h"
#include "history/grind_record.h"

namespace brimtal {

std::string GrindJson(const GrindRow& row);
std::string ReadingsJson(const std::vector<GrindReading>& readings);

}  // namespace brimtal
