#pragma once
// Grinds for the history's tests: one with every field set to a value that shows a
// field mixed up or rounded, and one with nothing optional.

#include <string>

#include "history/grind_record.h"
#include "history/uuid.h"

namespace brimtal::testing {

inline GrindRecord FullRecord(std::string rollId, std::int64_t time, Verdict verdict) {
  GrindRecord r;
  r.uuid = NewUuid();
  r.time = time;
  r.rollId = std::move(rollId);
  r.grinder = "Herkules WS 2";
  r.operatorName = "Jiří Dvořák";
  r.language = 2;
  r.L = 2.4;
  r.S = 100.0;
  r.h = 0.1;
  r.M = 80.0;
  r.D = 14.4001;
  r.VK = 0.000694;
  r.RK = 0.6;
  r.tolerance = 0.01;
  r.diameterBefore = 612.345;
  r.diameterAfter = 611.995;
  r.shape = "circle";
  for (int i = 0; i < 30; ++i) {
    r.readings.push_back({80.0 * (i / 2), i % 2 ? Side::kRight : Side::kLeft, 0.1 - 0.003 * i});
  }
  r.largestDeviation = GrindDeviation{-0.0123, 560.0, Side::kRight};
  r.achievedCrown = 0.085;
  r.taper = -0.006;
  r.largestResidual = 0.0021;
  r.verdict = verdict;
  r.protocolPath = "/home/jiri/protokoly/válec 17.TXT";
  r.protocolBytes = std::string("Protokol\0\xFF\xFE\r\n\x80 end", 18);
  r.operatorNumber = "4711";
  r.grinderNumber = "3";
  return r;
}

// A record with nothing optional: the NULLs must come back as nothing.
inline GrindRecord BareRecord() {
  GrindRecord r;
  r.uuid = NewUuid();
  r.time = -5;
  r.rollId = "B";
  return r;
}

}  // namespace brimtal::testing
