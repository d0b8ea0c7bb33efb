/*
 * Makes one line of text for each grinder's correction effect, in the order given; no effects give
 * no lines.
 */
#include "correction_effect_texts.h"

#include "platform/classic_locale.h"
#include "texts/cp1250.h"
#include "texts/filled_text.h"

namespace brimtal {

std::vector<std::string> CorrectionEffectLines(const std::vector<GrinderCorrectionEffect>& effects,
                                               Language language) {
  std::vector<std::string> lines;
  for (const GrinderCorrectionEffect& e : effects) {
    std::string line = FilledText(txCorrectionsLeft, language,
                                  {Utf8ToCp1250(e.grinder), FormatClassic("%.2lf", e.residualLeft),
                                   FormatClassic("%zu", e.grinds)});
    // The second half depends on halvingGain: with a value the line names that gain, without one
    // it says the corrections did not help.
    line += e.halvingGain ? FilledText(txCorrectionsHalving, language,
                                       {FormatClassic("%.2lf", *e.halvingGain)})
                          : std::string(TextTable(txCorrectionsDidNotHelp, language));
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace brimtal
