#pragma once
// The shop's rolls as a manager plans purchases by them: every roll with its diameter, its
// scrap diameter, the grinds it has left and the date it is expected at scrap, soonest
// first, those below scrap already at the top; and which are due within the months a new
// roll takes to come. As a table, a CSV and a PDF; texts are Windows-1250.

#include <cstdint>
#include <string>
#include <vector>

#include "geometry/length_units.h"
#include "history/roll_life.h"
#include "texts/text_table.h"

namespace brimtal {

struct RollRow {
  std::string rollId;  // Windows-1250
  std::string diameter, scrapDiameter, grindsLeft, forecast;
  bool due = false;         // due within the months asked, or below scrap
  bool belowScrap = false;  // already
};

struct RollsView {
  std::vector<std::string> headings;
  std::vector<RollRow> rows;
  std::string summary;  // "1,234 rolls, 17 due within 6 months"
};

inline constexpr int kDefaultDueMonths = 6;

// The diameters in units (the history keeps millimetres), the headings naming them.
RollsView MakeRollsView(const std::vector<RollDiameters>& rolls, std::int64_t now, int dueMonths,
                        Language language, LengthUnits units = LengthUnits::kMetric);

// The table as CSV, in the rules of the history's CSV: a heading line, ';' between
// fields, CR LF, Windows-1250.
std::string RollsCsv(const RollsView& view, Language language);

}  // namespace brimtal
