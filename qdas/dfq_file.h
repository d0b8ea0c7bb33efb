#pragma once
// Grinds as a Q-DAS transfer file (.dfq), the format quality offices' SPC software reads:
// one "Kxxxx/n value" a line, CR LF, the part being the roll and four characteristics per
// grind: the achieved crown, the taper, the largest deviation and the diameter after.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "history/grind_record.h"
#include "texts/text_encoding.h"

namespace brimtal {

struct DfqGrind {
  GrindRecord record;
  std::optional<double> scrapDiameter;  // the roll's, where it is known
};

// Each value carries its own grind's operator and grinder numbers, as they were recorded.
struct DfqOptions {
  TextEncoding encoding = TextEncoding::kWindows1252;
  std::uint32_t language = 0;  // of the characteristics' descriptions
};

inline constexpr int kDfqCharacteristics = 4;

// One file for the grinds, in the order given: the part and the characteristics' limits
// from the first grind, then each grind's values, a block of four.
std::string DfqFile(const std::vector<DfqGrind>& grinds, const DfqOptions& options);

// The file's name for a grind: its UUID, so that a grind written twice is one file.
std::string DfqFileName(const GrindRecord& record);

// "DD.MM.YYYY/HH:MM:SS" in the PC's time zone; empty where the calendar cannot hold it.
std::string DfqTime(std::int64_t secondsSinceEpoch);

}  // namespace brimtal
