#include "capability_studies.h"

#include "texts/text_table.h"

namespace brimtal {

CapabilityStudies::CapabilityStudies(ServerSync& server, const TSettingsRecord& settings)
    : server_(server), settings_(settings) {}

void CapabilityStudies::Study(const CapabilityStudy& choice, const CapabilityQuery& query) {
  const int study = ++studies_;
  auto answer = std::make_shared<Answer>();
  answer->choice = choice;
  server_.Read(
      [query, answer](HistoryStore& store) {
        CapabilitySample grinds;
        HistoryResult result = store.CapabilityGrinds(query, grinds);
        // Worked out where the grinds were read, so that a year's grinds never hold the window.
        if (result.ok()) {
          answer->capability = CapabilityOf(grinds, answer->choice.rules);
          if (answer->choice.grinder.empty()) {
            answer->byGrinder = CapabilityByGrinder(grinds, answer->choice.rules);
          }
        }
        return result;
      },
      [this, study, answer](HistoryResult result, bool fromServer) {
        if (study != studies_) return;  // a newer choice is on its way
        result_ = std::move(result);
        fromServer_ = fromServer;
        if (result_.ok()) {
          answer_ = answer;
          chosenGrinder_ = 0;
        }
        Reword();
      });
}

void CapabilityStudies::ChooseGrinder(std::size_t row) {
  if (!answer_ || row >= answer_->byGrinder.size() || row == chosenGrinder_) return;
  chosenGrinder_ = row;
  Reword();
}

const Capability* CapabilityStudies::shown() const {
  if (!answer_) return nullptr;
  if (!answer_->byGrinder.empty()) return &answer_->byGrinder[chosenGrinder_].capability;
  return &answer_->capability;
}

void CapabilityStudies::Reword() {
  if (answer_) {
    const std::uint32_t language = settings_.Language;
    CapabilityStudy shownChoice = answer_->choice;
    if (!answer_->byGrinder.empty()) {
      // The charts are of one grinder; the table is of all.
      shownChoice.grinder = answer_->byGrinder[chosenGrinder_].grinder;
    }
    view_ = MakeCapabilityView(*shown(), shownChoice, language);
    if (!answer_->byGrinder.empty()) {
      view_.grinders = MakeGrinderRows(answer_->byGrinder, language);
      view_.header[0] = std::string(TextTable(txColGrinder, language)) + ": " +
                        std::string(TextTable(txAllGrinders, language)) + " (" +
                        view_.grinders[chosenGrinder_].grinder + ")";
    }
  }
  if (changed_) changed_();
}

}  // namespace brimtal
