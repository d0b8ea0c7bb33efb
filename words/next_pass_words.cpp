#include "next_pass_words.h"

#include <cmath>

#include "correction/next_pass.h"
#include "platform/classic_locale.h"
#include "signed_zero.h"
#include "texts/filled_text.h"

namespace brimtal {
namespace {

// Below what the shop's gauges resolve, a change is none.
bool Nothing(double amount) {
  return std::fabs(amount) < kLeastTaper;
}

}  // namespace

std::vector<NextPassItem> NextPassItems(const CrownFit& fit, ShapeKind kind, double valV,
                                        double valL, Language language) {
  std::vector<NextPassItem> items;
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
    crown.words = FilledText(next.crownToAdd > 0 ? txNextShareMore : txNextShareLess, language,
                             {FormatClassic("%.1lf", std::fabs(next.crownToAdd) * 100)});
  } else {
    crown.words = FilledText(next.crownToAdd > 0 ? txNextCrownMore : txNextCrownLess, language,
                             {FormatClassic("%.3lf", std::fabs(next.crownToAdd))});
  }
  items.push_back(std::move(crown));
  NextPassItem taper;
  taper.label = TextTable(txRepNextTaper, language);
  taper.figure = next.taperAmount;
  if (next.deeperEnd == DeeperEnd::kNone) {
    taper.words = TextTable(txNextNothing, language);
  } else {
    // The end the fit left shallower is ground deeper, tapering to nothing at the other.
    taper.words = FilledText(
        next.deeperEnd == DeeperEnd::kRight ? txNextTaperLeft : txNextTaperRight, language,
        {FormatClassic("%.3lf", next.taperAmount), FormatClassic("%.3lf", valL)});
  }
  items.push_back(std::move(taper));
  return items;
}

std::vector<std::string> NextPassLines(const std::vector<NextPassItem>& items) {
  std::vector<std::string> lines;
  for (const NextPassItem& item : items) {
    // As the achieved crown's and share's lines: a share is a pure number.
    lines.push_back(
        FormatClassic(item.share ? "   %s  [-] =" : "   %s [mm] =", item.label.c_str()) +
        FormatWithoutNegativeZero("%8.3lf", item.figure) + "   " + item.words);
  }
  return lines;
}

std::string NextPassSentence(const std::vector<NextPassItem>& items, Language language) {
  std::string sentence(TextTable(txNextPass, language));
  sentence += ": ";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) sentence += "; ";
    sentence += items[i].words;
  }
  return sentence;
}

}  // namespace brimtal
