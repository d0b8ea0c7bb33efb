/*
 * Turns a fit into two items, crown or share first and taper second, then renders them as protocol
 * lines or as one sentence. NextPassItems keeps the raw figure beside words already put into the
 * chosen language and units. NextPassLines converts the figures itself, so it needs the units
 * NextPassItems was given, or figure and words would disagree. NextPassSentence uses the words
 * alone.
 */
#include "next_pass_words.h"

#include <cmath>

#include "correction/next_pass.h"
#include "platform/classic_locale.h"
#include "signed_zero.h"
#include "texts/filled_text.h"
#include "unit_words.h"

namespace brimtal {
namespace {

// Below what the shop's gauges resolve, a change is none.
bool Nothing(double amount) {
  return std::fabs(amount) < kLeastTaper;
}

}  // namespace

std::vector<NextPassItem> NextPassItems(const CrownFit& fit, ShapeKind kind, double valV,
                                        double valL, Language language, LengthUnits units) {
  const auto length = [units](double value, Kept kind) {
    return FormatLength(value, kind, units, {.decimals = 3});
  };
  std::vector<NextPassItem> items;
  // These two kinds are judged by fit.share against 1, the others by fit.crown against valV.
  const bool share = kind == ShapeKind::kPolynomial || kind == ShapeKind::kPointTable;
  // A profile is matched by its share: 1 is the whole target.
  const NextPass next = NextPassFor(share ? fit.share : fit.crown, fit.taper, share ? 1.0 : valV);
  NextPassItem crown;
  crown.label = TextTable(share ? txRepNextShare : txRepNextCrown, language);
  crown.share = share;
  crown.figure = next.crownToAdd;
  if (Nothing(next.crownToAdd)) {
    crown.words = TextTable(txNextNothing, language);
  } else if (share) {
    // The words give a share as a percentage: 0.125 to add reads 12.5, while figure stays 0.125.
    crown.words = FilledText(next.crownToAdd > 0 ? txNextShareMore : txNextShareLess, language,
                             {FormatClassic("%.1lf", std::fabs(next.crownToAdd) * 100)});
  } else {
    // The sign picks the text, so the number goes in as a magnitude. length converts that number,
    // and InUnits then renames the unit words in the filled text.
    crown.words =
        InUnits(FilledText(next.crownToAdd > 0 ? txNextCrownMore : txNextCrownLess, language,
                           {length(std::fabs(next.crownToAdd), Kept::kMillimetre)}),
                units);
  }
  items.push_back(std::move(crown));
  NextPassItem taper;
  taper.label = TextTable(txRepNextTaper, language);
  taper.figure = next.taperAmount;
  // The end, not a sign, gives the direction here.
  if (next.deeperEnd == DeeperEnd::kNone) {
    taper.words = TextTable(txNextNothing, language);
  } else {
    // The end the fit left shallower is ground deeper, tapering to nothing at the other.
    taper.words = InUnits(
        FilledText(next.deeperEnd == DeeperEnd::kRight ? txNextTaperLeft : txNextTaperRight,
                   language,
                   {length(next.taperAmount, Kept::kMillimetre), length(valL, Kept::kMetre)}),
        units);
  }
  items.push_back(std::move(taper));
  return items;
}

std::string UnitLabel(Kept kind, LengthUnits units) {
  if (units == LengthUnits::kMetric) {
    return kind == Kept::kMetre ? "  [m] =" : kind == Kept::kKilometre ? " [km] =" : " [mm] =";
  }
  const std::string unit(
      UnitTable(kind == Kept::kKilometre ? unLarge : unSmall, UnitColumn(units)));
  // Labels end in one column whatever the unit's word.
  const std::string label = " [" + unit + "] =";
  // " [mil] =" has 8 characters and gains one space; " [inch] =" has 9 and gains none. The size is
  // tested first because subtracting a longer one from 9 would wrap round to a huge unsigned
  // count.
  return std::string(label.size() < 9 ? 9 - label.size() : 0, ' ') + label;
}

std::vector<std::string> NextPassLines(const std::vector<NextPassItem>& items, LengthUnits units) {
  std::vector<std::string> lines;
  for (const NextPassItem& item : items) {
    // As the achieved crown's and share's lines: a share is a pure number.
    if (item.share) {
      lines.push_back(FormatClassic("   %s  [-] =", item.label.c_str()) +
                      FormatWithoutNegativeZero("%8.3lf", item.figure) + "   " + item.words);
    } else {
      lines.push_back("   " + item.label + UnitLabel(Kept::kMillimetre, units) +
                      LengthWithoutNegativeZero(item.figure, Kept::kMillimetre, units,
                                                {.decimals = 3, .width = 8, .inchWidth = 8}) +
                      "   " + item.words);
    }
  }
  return lines;
}

std::string NextPassSentence(const std::vector<NextPassItem>& items, Language language) {
  // With no items, only the opening text and its colon are returned.
  std::string sentence(TextTable(txNextPass, language));
  sentence += ": ";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) sentence += "; ";
    sentence += items[i].words;
  }
  return sentence;
}

}  // namespace brimtal
