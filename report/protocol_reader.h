#pragma once
// Reading back a protocol that Brimtal wrote, in any of its languages, so that the
// measurement can be reopened, completed and written again.

#include <optional>
#include <string_view>

#include "protocol.h"
#include "texts/text_table.h"

namespace brimtal {

struct ParsedProtocol {
  Language language = kCzech;
  LengthUnits units = LengthUnits::kMetric;   // what its lengths are printed in
  double ValL = 0.0, ValV = 0.0, ValM = 0.0;  // as printed, kept in metric units
  Measurements measurements;                  // readings and tolerance
  CrownShape shape;                           // as its parameters' lines give it
  GrindRoll roll;                             // the roll's lines; none: no roll ID
  // Whether its summary says the next pass; one written before ends at its verdict.
  SummaryForm summaryForm = SummaryForm::kWithNextPass;
};

// Nothing unless the bytes are such a protocol: the header, the table rows of the very
// points L, h and M give, the readings' columns and the summary as Brimtal writes them.
std::optional<ParsedProtocol> ParseProtocol(std::string_view bytes);

}  // namespace brimtal
