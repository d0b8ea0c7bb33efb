#pragma once
// The accepted inputs with their flags and the values derived from them.
// One instance lives for the whole run; everything starts at zero.

#include <cstdint>

namespace brimtal {

struct CrownState {
  double ValL = 0.0;  // cylinder length, m
  double ValS = 0.0;  // wheel width, mm
  double ValV = 0.0;  // crown rise h, mm
  double ValM = 0.0;  // measuring-point spacing, mm
  std::uint8_t OkL = 0;
  std::uint8_t OkS = 0;
  std::uint8_t OkV = 0;
  std::uint8_t OkM = 0;
  double ValR = 0.0;   // crown circle diameter D, km
  double ValVK = 0.0;  // least wheel rise, mm
  double ValRK = 0.0;  // largest dressing diameter, km
};

}  // namespace brimtal
