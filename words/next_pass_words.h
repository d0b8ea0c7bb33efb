#pragma once
// The next pass in the shop's words, from the fit the evaluation made: the crown (or, for a
// profile, its share) still to come and the taper to take out, each a figure and a sentence
// whose sign is said in words. The protocol, the panel, the PDF, the CSV and the history
// all say it so.

#include <string>
#include <vector>

#include "geometry/crown_shape.h"
#include "geometry/length_units.h"
#include "geometry/readings.h"
#include "texts/text_table.h"

namespace brimtal {

struct NextPassItem {
  std::string label;    // Windows-1250, 24 characters as the protocol's labels
  bool share = false;   // a pure number, not mm
  double figure = 0.0;  // mm to add (a share: the multiple of the profile to add)
  std::string words;    // Windows-1250
};

// valV: h, mm; valL: L, m. The crown's or share's item first, then the taper's.
// The words name their figures in units.
std::vector<NextPassItem> NextPassItems(const CrownFit& fit, ShapeKind kind, double valV,
                                        double valL, Language language,
                                        LengthUnits units = LengthUnits::kMetric);

// The protocol's lines after its verdict (without line ends), their figures in units.
std::vector<std::string> NextPassLines(const std::vector<NextPassItem>& items,
                                       LengthUnits units = LengthUnits::kMetric);

// A protocol's "<label> [mm] =" in units: " [mm] =" (or "  [m] =", " [km] =") in metric
// units, " [inch] =" ("  [mil] =") in inches.
std::string UnitLabel(Kept kind, LengthUnits units);

// One line for the measuring panel: "Next pass: grind 0.006 mm more crown; ...".
std::string NextPassSentence(const std::vector<NextPassItem>& items, Language language);

}  // namespace brimtal
