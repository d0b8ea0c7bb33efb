// Prints what the program computes as capability for a fixture of grinds
// (time;h;tolerance;achieved;taper, a heading first, blank for none), one key=value a
// line, for capability_reference.py to check against its own exact working.

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "history/capability.h"

namespace {

// Turns one field into a number, keeping blank apart from zero: blank gives nothing, which passes
// on as a missing measurement, while "0" gives a real 0.0 that counts as a value.
std::optional<double> Number(const std::string& text) {
  if (text.empty()) return std::nullopt;
  std::istringstream in(text);
  // A stream starts with the program's global locale; the classic one makes "0.05" read with a
  // point as the decimal sign whatever that is.
  in.imbue(std::locale::classic());
  double value = 0.0;
  in >> value;
  return value;
}

void Print(const char* key, std::optional<double> value) {
  // Seventeen significant digits are enough to bring back exactly the same double, so the
  // comparison loses nothing to printing.
  if (value)
    std::printf("%s=%.17g\n", key, *value);
  else
    std::printf("%s=none\n", key);
}

void PrintList(const char* key, const std::vector<std::size_t>& indices) {
  std::printf("%s=", key);
  // The comma belongs to every index but the first: 2 and 5 print as "2,5", and an empty list
  // leaves nothing after the equals sign.
  for (std::size_t i = 0; i < indices.size(); ++i) std::printf(i ? ",%zu" : "%zu", indices[i]);
  std::printf("\n");
}

void PrintCharacteristic(const std::string& prefix, const brimtal::CharacteristicCapability& c) {
  // Each call returns a temporary string that lives until the end of its full statement, so its
  // c_str() stays valid while Print runs.
  auto key = [&](const char* name) { return prefix + name; };
  Print(key("mean").c_str(), c.chart.mean);
  Print(key("mr_mean").c_str(), c.chart.meanMovingRange);
  Print(key("lcl").c_str(), c.chart.lowerLimit);
  Print(key("ucl").c_str(), c.chart.upperLimit);
  Print(key("mr_ucl").c_str(), c.chart.movingRangeLimit);
  Print(key("s").c_str(), c.overallDeviation);
  PrintList(key("outside").c_str(), c.chart.outside);
  PrintList(key("ranges_outside").c_str(), c.chart.rangesOutside);
  // Without indices a default-constructed set is read instead, so the four keys below are printed
  // in either case.
  const brimtal::CapabilityIndices none;
  const brimtal::CapabilityIndices& indices = c.indices ? *c.indices : none;
  Print(key("cp").c_str(), indices.cp);
  Print(key("cpk").c_str(), indices.cpk);
  Print(key("pp").c_str(), indices.pp);
  Print(key("ppk").c_str(), indices.ppk);
  Print(key("cp_lower").c_str(), c.cpBounds ? std::optional(c.cpBounds->lower) : std::nullopt);
  Print(key("cp_upper").c_str(), c.cpBounds ? std::optional(c.cpBounds->upper) : std::nullopt);
  Print(key("cpk_lower").c_str(), c.cpkLowerBound);
  Print(key("ad_a2").c_str(), c.normality ? std::optional(c.normality->a2) : std::nullopt);
  Print(key("ad_p").c_str(), c.normality ? std::optional(c.normality->p) : std::nullopt);
  Print(key("p_low").c_str(), c.percentiles ? std::optional(c.percentiles->low) : std::nullopt);
  Print(key("p_median").c_str(),
        c.percentiles ? std::optional(c.percentiles->median) : std::nullopt);
  Print(key("p_high").c_str(), c.percentiles ? std::optional(c.percentiles->high) : std::nullopt);
  Print(key("ppm_observed").c_str(), c.outsideShare.observedPpm);
  Print(key("ppm_expected").c_str(), c.outsideShare.expectedPpm);
  // Each flag is a point and its rule joined by a colon: point 4 under rule 1, then point 7 under
  // rule 2, gives "4:1,7:2".
  std::printf("%s=", key("flags").c_str());
  for (std::size_t i = 0; i < c.flags.size(); ++i) {
    std::printf(i ? ",%zu:%d" : "%zu:%d", c.flags[i].point, c.flags[i].rule);
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: capability_report FIXTURE.csv\n", stderr);
    return 2;
  }
  std::ifstream in(argv[1]);
  std::string line;
  std::getline(in, line);
  std::vector<brimtal::CapabilityGrind> grinds;
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::istringstream row(line);
    for (std::string field; std::getline(row, field, ';');) fields.push_back(field);
    // Splitting yields no field after a final semicolon, and the sixth column may be absent;
    // padding with blanks makes fields[0] to fields[5] valid to index, and the added ones read as
    // nothing.
    fields.resize(6);
    // time;h;tolerance;achieved crown;taper[;largest deviation]
    const std::optional<double> achieved = Number(fields[3]);
    std::optional<double> crownError;
    // The error is signed, achieved less h: 0.052 against 0.050 gives about 0.002. A row with an
    // achieved crown must therefore have h as well.
    if (achieved) crownError = *achieved - *Number(fields[1]);
    brimtal::CapabilityGrind grind;
    grind.tolerance = Number(fields[2]);
    grind.crownError = crownError;
    grind.taper = Number(fields[4]);
    // The time is required in every row. It passes through a double, which holds whole numbers
    // exactly up to 2^53.
    grind.time = static_cast<std::int64_t>(*Number(fields[0]));
    grind.largestDeviation = Number(fields[5]);
    grinds.push_back(grind);
  }
  const brimtal::Capability capability = brimtal::CapabilityOf(grinds);
  std::printf("counted=%zu\nwithout_tolerance=%zu\nwithout_fit=%zu\n", capability.counted,
              capability.withoutTolerance, capability.withoutFit);
  Print("common_tolerance", capability.commonTolerance);
  PrintCharacteristic("crown_", capability.crownError);
  PrintCharacteristic("taper_", capability.taper);
  PrintCharacteristic("largest_", capability.largestDeviation);
  return 0;
}
