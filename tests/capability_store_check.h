#pragma once
// What every history store must answer for a capability study, checked the same way on
// the PC's SQLite file and on the shop's server: the period's bounds both included, the
// grinder and shape filters, time order, and missing values kept missing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "history/history_store.h"
#include "sample_grinds.h"

namespace brimtal::testing {

inline double Taper(std::int64_t time) {
  return -static_cast<double>(time) / 1e5;
}

inline void CheckCapabilityQueries(HistoryStore& store) {
  struct Grind {
    const char* grinder;
    const char* shape;
    std::int64_t time;
    bool fit;
  };
  // Recorded out of time order; two share a second.
  const Grind grinds[] = {{"WS 2", "circle", 300, true}, {"WS 1", "circle", 100, true},
                          {"WS 2", "cosine", 200, true}, {"WS 2", "circle", 500, false},
                          {"WS 2", "circle", 300, true}, {"Ö 3", "circle", 400, true},
                          {"WS 2", "circle", 99, true},  {"WS 2", "circle", 501, true}};
  std::vector<GrindRecord> records;
  for (const Grind& g : grinds) {
    GrindRecord r = FullRecord("W-" + std::to_string(g.time), g.time, Verdict::kWithin);
    r.grinder = g.grinder;
    r.shape = g.shape;
    r.h = 0.1 + static_cast<double>(g.time) / 1e6;
    r.achievedCrown = g.fit ? std::optional<double>(r.h + 0.001) : std::nullopt;
    // Each its own taper, which tells the grinds apart where crown errors round alike.
    r.taper = g.fit ? std::optional<double>(Taper(g.time)) : std::nullopt;
    if (g.time == 400) r.tolerance.reset();
    ASSERT_TRUE(store.Record(r).ok());
    records.push_back(r);
  }
  // The crown error exactly as the program works it out: achieved crown - h.
  const auto crownError = [](std::int64_t time) {
    const double h = 0.1 + static_cast<double>(time) / 1e6;
    return (h + 0.001) - h;
  };
  CapabilitySample out;
  ASSERT_TRUE(store.CapabilityGrinds({"WS 2", "circle", 100, 500}, out).ok());
  ASSERT_EQ(out.counted.size(), 2u);
  EXPECT_EQ(out.counted[0].crownError, crownError(300));
  EXPECT_EQ(out.counted[1].crownError, crownError(300));
  EXPECT_EQ(out.counted[0].taper, Taper(300));
  EXPECT_EQ(out.counted[0].tolerance, 0.01);
  // Every grind that counts comes with its time, roll, grinder and largest deviation.
  EXPECT_EQ(out.counted[0].time, 300);
  EXPECT_EQ(out.rolls.at(out.counted[0].roll), "W-300");
  EXPECT_EQ(out.grinders.at(out.counted[0].grinder), "WS 2");
  EXPECT_EQ(out.counted[0].largestDeviation, 0.0123);
  // The grind left out is named by its time and roll.
  ASSERT_EQ(out.leftOut.size(), 1u);
  EXPECT_FALSE(out.leftOut[0].crownError);
  EXPECT_FALSE(out.leftOut[0].taper);
  EXPECT_EQ(out.leftOut[0].time, 500);
  EXPECT_EQ(out.leftOut[0].rollId, "W-500");

  // Those that count in time order: h, and so the crown error, grows with the time here.
  ASSERT_TRUE(store.CapabilityGrinds({"", "", 0, 1000}, out).ok());
  ASSERT_EQ(out.counted.size(), 6u);
  const std::int64_t countedTimes[] = {99, 100, 200, 300, 300, 501};
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(out.counted[i].crownError, crownError(countedTimes[i])) << i;
    EXPECT_EQ(out.counted[i].taper, Taper(countedTimes[i])) << i;
    EXPECT_EQ(out.counted[i].time, countedTimes[i]) << i;
  }
  // Those left out, oldest first: no tolerance (400), no fit (500).
  ASSERT_EQ(out.leftOut.size(), 2u);
  EXPECT_EQ(out.leftOut[0].time, 400);
  EXPECT_FALSE(out.leftOut[0].tolerance);
  EXPECT_EQ(out.leftOut[1].time, 500);
  const Capability capability = CapabilityOf(out);
  EXPECT_EQ(capability.counted, 6u);
  EXPECT_EQ(capability.withoutTolerance, 1u);
  EXPECT_EQ(capability.withoutFit, 1u);
  ASSERT_TRUE(store.CapabilityGrinds({"", "cosine", 0, 1000}, out).ok());
  ASSERT_EQ(out.counted.size(), 1u);
  EXPECT_TRUE(out.leftOut.empty());
  EXPECT_EQ(out.counted[0].crownError, crownError(200));
  ASSERT_TRUE(store.CapabilityGrinds({"Ö 3", "", 0, 1000}, out).ok());
  EXPECT_TRUE(out.counted.empty());
  ASSERT_EQ(out.leftOut.size(), 1u);
  EXPECT_FALSE(out.leftOut[0].tolerance);
  EXPECT_EQ(out.leftOut[0].rollId, "W-400");
  ASSERT_TRUE(store.CapabilityGrinds({"WS 2", "", 502, 1000}, out).ok());
  EXPECT_TRUE(out.counted.empty() && out.leftOut.empty());
  // A grinder's name is data, never part of the statement.
  ASSERT_TRUE(store.CapabilityGrinds({"' OR '1'='1", "", 0, 1000}, out).ok());
  EXPECT_TRUE(out.counted.empty() && out.leftOut.empty());

  std::vector<std::string> grinders;
  ASSERT_TRUE(store.Grinders(grinders).ok());
  EXPECT_EQ(grinders, (std::vector<std::string>{"WS 1", "WS 2", "Ö 3"}));

  // A name with quotes and backslashes is found as it stands, however the statement
  // carries it.
  GrindRecord quoted = FullRecord("W-2000", 2000, Verdict::kWithin);
  quoted.grinder = "O'Neil \\' 4";
  quoted.shape = "c'\\";
  ASSERT_TRUE(store.Record(quoted).ok());
  ASSERT_TRUE(store.CapabilityGrinds({quoted.grinder, quoted.shape, 0, 3000}, out).ok());
  EXPECT_EQ(out.counted.size(), 1u);
  ASSERT_TRUE(store.CapabilityGrinds({"O'Neil \\", "", 0, 3000}, out).ok());
  EXPECT_TRUE(out.counted.empty());
}

}  // namespace brimtal::testing
