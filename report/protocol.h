#pragma once
// The measuring protocol: a fixed header and a table of target depths, Windows-1250 text
// with CR LF line ends.

#include <cstdint>
#include <string>

namespace brimtal {

struct ProtocolValues {
  double ValL = 0.0;   // m
  double ValV = 0.0;   // mm
  double ValR = 0.0;   // km
  double ValRK = 0.0;  // km
  double ValM = 0.0;   // mm, the table's step
};

// A protocol is written only for a crown circle of at least 1 m and a step of at least 1 mm.
bool ProtocolPreconditionHolds(double valR, double valM);

// The whole file, as its bytes.
std::string FormatProtocol(const ProtocolValues& values, std::uint32_t language);

}  // namespace brimtal
