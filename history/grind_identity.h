#pragma once
// Which grind a record is. A grind is what was measured: the roll, L, S, h and M, the
// shape and its parameters, the tolerance, the diameters and the readings, each as the
// protocol prints it. Not the language, the time, the path, nor who wrote it down: the
// same measurement written again, in another language or from a reopened protocol, is the
// same grind, and its key is the same on every PC and on the server.

#include <string>

#include "grind_record.h"

namespace brimtal {

// The measured part of a record as text; equal texts, the same grind.
std::string GrindIdentity(const GrindRecord& record);

// A name-based (version 5) UUID of that text: the grind's key.
std::string GrindUuid(const GrindRecord& record);

}  // namespace brimtal
