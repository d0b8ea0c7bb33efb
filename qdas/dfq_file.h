#pragma once
// Grinds as a Q-DAS transfer file (.dfq), the format quality offices' SPC software reads:
// one "Kxxxx/n value" a line, CR LF. SPC software pools values by part and characteristic,
// so a part is what a grinder's grinds share (the shop's part number for the kind of roll,
// the grinder, the limits) and its four characteristics have the same nominal and limits
// for every value: the crown error (achieved - h), the taper, the largest |deviation| and
// the stock removed. Each value names its own roll (K0014), time and numbers.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/length_units.h"
#include "history/grind_record.h"
#include "texts/text_encoding.h"
#include "texts/text_table.h"

namespace brimtal {

// K1001, where the shop has set none: the field the quality software requires is never
// missing.
inline constexpr std::string_view kDfqDefaultPartNumber = "ROLL";
// K1081, the machine number, is text of at most this many characters.
inline constexpr std::size_t kDfqLongestMachineNumber = 24;

// Each value carries its own grind's operator and grinder numbers, as they were recorded.
struct DfqOptions {
  std::string partNumber = std::string(kDfqDefaultPartNumber);
  TextEncoding encoding = TextEncoding::kWindows1250;
  Language language = kCzech;  // of the characteristics' descriptions
  // What the characteristics are stated in (K2142) and their values given in (K2022 the
  // decimals); the grinds hold millimetres.
  LengthUnits units = LengthUnits::kMetric;
};

inline constexpr int kDfqCharacteristics = 4;

// One file for the grinds, in the order given: a part for each grinder and set of limits,
// in the order their first grind comes, its characteristics numbered on across the file
// (K0100 their total), then each grind's values, a block of four under its part's numbers.
std::string DfqFile(const std::vector<GrindRecord>& grinds, const DfqOptions& options);

// The file's name for a grind: its UUID, so that a grind written twice is one file.
std::string DfqFileName(const GrindRecord& record);

// "DD.MM.YYYY/HH:MM:SS" in the PC's time zone; empty where the calendar cannot hold it.
std::string DfqTime(std::int64_t secondsSinceEpoch);

}  // namespace brimtal
