/*
 * Runs capability studies over the grind history and keeps the newest answer ready to be shown.
 * Each read is given two steps: one works on the store and fills a shared object, the other adopts
 * that object when the read is done. The view is then rebuilt from the kept answer, the chosen row
 * and the kept corrections, so a change of row, language or units needs only Reword.
 */
#include "capability_studies.h"

#include "correction_effect_texts.h"
#include "history/correction_effects.h"
#include "program_language.h"
#include "texts/text_table.h"

namespace brimtal {

// Just one of byGrinder and capability is filled. A named grinder leaves byGrinder empty, so the
// second test also serves the study of a single grinder.
CapabilityAnswer AnswerStudy(const CapabilitySample& grinds, const CapabilityStudy& choice) {
  CapabilityAnswer answer;
  answer.choice = choice;
  if (choice.grinder.empty()) answer.byGrinder = CapabilityByGrinder(grinds, choice.rules);
  // The pooled study of all grinders is shown only where no grinder has one of its own.
  if (answer.byGrinder.empty()) answer.capability = CapabilityOf(grinds, choice.rules);
  return answer;
}

CapabilityView ViewOfAnswer(const CapabilityAnswer& answer, std::size_t grinder, Language language,
                            LengthUnits units) {
  CapabilityStudy shownChoice = answer.choice;
  // The charts are of one grinder; the table is of all.
  if (!answer.byGrinder.empty()) shownChoice.grinder = answer.byGrinder.at(grinder).grinder;
  CapabilityView view = MakeCapabilityView(answer.shown(grinder), shownChoice, language, units);
  if (!answer.byGrinder.empty()) {
    view.grinders = MakeGrinderRows(answer.byGrinder, language);
    // MakeCapabilityView has named the row's grinder as if it alone had been studied. This relies
    // on header[0] being the grinder's line.
    view.header[0] = std::string(TextTable(txColGrinder, language)) + ": " +
                     std::string(TextTable(txAllGrinders, language)) + " (" +
                     view.grinders.at(grinder).grinder + ")";
  }
  return view;
}

CapabilityStudies::CapabilityStudies(ServerSync& server, const ProgramSettings& settings,
                                     const ShopPreferences& shop,
                                     std::function<LocalHistory*()> local)
    : server_(server), settings_(settings), shop_(shop), local_(std::move(local)) {}

void CapabilityStudies::ReadGrinders(ServerSync::ReadDone done) {
  auto grinders = std::make_shared<std::vector<std::string>>();
  // Both steps share the vector, which must outlive this call. A failed read leaves the former
  // list in grinders_, and done is told either way.
  server_.Read([grinders](HistoryStore& store) { return store.Grinders(*grinders); },
               [this, grinders, done = std::move(done)](HistoryResult result, bool fromServer) {
                 if (result.ok()) grinders_ = std::move(*grinders);
                 if (done) done(std::move(result), fromServer);
               });
}

void CapabilityStudies::Study(const CapabilityStudy& choice, const CapabilityQuery& query) {
  const int study = ++studies_;
  auto answer = std::make_shared<CapabilityAnswer>();
  server_.Read(
      [query, choice, answer](HistoryStore& store) {
        CapabilitySample grinds;
        HistoryResult result = store.CapabilityGrinds(query, grinds);
        // Worked out where the grinds were read, so that a year's grinds never hold the window.
        if (result.ok()) *answer = AnswerStudy(grinds, choice);
        return result;
      },
      [this, study, answer, query](HistoryResult result, bool fromServer) {
        // With studies 1 and 2 under way, the answer to 1 finds studies_ at 2 and is dropped. If
        // the newest read fails, result_ tells so while answer_ stays that of the last good study.
        if (study != studies_) return;  // a newer choice is on its way
        result_ = std::move(result);
        fromServer_ = fromServer;
        if (result_.ok()) {
          answer_ = answer;
          chosenGrinder_ = 0;
          // The corrections are kept on this PC alone, whichever history the study read: a
          // small table, read here.
          query_ = query;
          effects_.clear();
          if (LocalHistory* local = local_ ? local_() : nullptr) {
            if (!local->CorrectionEffects(effects_).ok()) effects_.clear();
          }
        }
        Reword();
      });
}

void CapabilityStudies::ChooseGrinder(std::size_t row) {
  // Refusing rows past the table keeps chosenGrinder_ valid for the at() calls made with it.
  if (!answer_ || row >= answer_->byGrinder.size() || row == chosenGrinder_) return;
  chosenGrinder_ = row;
  Reword();
}

const Capability* CapabilityStudies::shown() const {
  if (!answer_) return nullptr;
  return &answer_->shown(chosenGrinder_);
}

void CapabilityStudies::Reword() {
  if (answer_) {
    const Language language = ProgramLanguage(settings_);
    view_ = ViewOfAnswer(*answer_, chosenGrinder_, language, shop_.Units());
    std::vector<GrinderCorrectionEffect> effects =
        CorrectionEffectsByGrinder(effects_, query_.from, query_.to);
    // Filtered by the grinder of the query, not by the chosen row: a study of all grinders lists
    // the corrections of all.
    std::erase_if(effects, [this](const GrinderCorrectionEffect& e) {
      return !query_.grinder.empty() && e.grinder != query_.grinder;
    });
    view_.corrections = CorrectionEffectLines(effects, language);
  }
  if (changed_) changed_();
}

}  // namespace brimtal
