#pragma once
// The quality office's capability studies: the choice (grinder, shape, period, rule set),
// what was read and worked out for it, and the view of it in the session's language. A
// study is read where the session reads the history (the shop's server, or this PC) and
// worked out there, off the window's thread; only the newest choice's answer is kept. A
// language switch words it anew without reading again. For all grinders, each grinder is
// studied apart, and the charts are of the one chosen from their table.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "capability_view.h"
#include "history/capability.h"
#include "history/history_store.h"
#include "program_settings.h"
#include "server_sync.h"
#include "shop_preferences.h"
#include "texts/text_table.h"

namespace brimtal {

// What a study worked out: for one grinder, its capability; for all grinders, each
// grinder's apart, and the pooled one only where no grinder has a grind that counts, so
// that the page can still say what was left out.
struct CapabilityAnswer {
  CapabilityStudy choice;
  Capability capability;
  std::vector<GrinderCapability> byGrinder;

  const Capability& shown(std::size_t grinder) const {
    return byGrinder.empty() ? capability : byGrinder.at(grinder).capability;
  }
};

CapabilityAnswer AnswerStudy(const CapabilitySample& grinds, const CapabilityStudy& choice);
// The page's words for an answer, the charts of the grinder in this row of the table.
CapabilityView ViewOfAnswer(const CapabilityAnswer& answer, std::size_t grinder, Language language,
                            LengthUnits units = LengthUnits::kMetric);

class CapabilityStudies {
 public:
  // local: this PC's history, which keeps the corrections written from its grinds.
  // shop: the units its lines in lengths are in.
  CapabilityStudies(ServerSync& server, const ProgramSettings& settings,
                    const ShopPreferences& shop, std::function<LocalHistory*()> local = {});

  // Reads the grinds of this choice and works out their capability; changed() is told when
  // the answer is there.
  void Study(const CapabilityStudy& choice, const CapabilityQuery& query);
  void OnChanged(std::function<void()> changed) { changed_ = std::move(changed); }

  // Reads which grinders the history holds; done is told when they are there.
  void ReadGrinders(ServerSync::ReadDone done);
  const std::vector<std::string>& grinders() const { return grinders_; }

  // For all grinders: the charts of this row of their table.
  void ChooseGrinder(std::size_t row);
  std::size_t chosenGrinder() const { return chosenGrinder_; }

  // The words anew in the session's language, from what was read.
  void Reword();

  bool answered() const { return answer_ != nullptr; }
  const HistoryResult& result() const { return result_; }
  bool fromServer() const { return fromServer_; }
  const CapabilityView& view() const { return view_; }
  // The study the charts show, for a point's words; nothing before an answer.
  const Capability* shown() const;

 private:
  ServerSync& server_;
  const ProgramSettings& settings_;
  const ShopPreferences& shop_;
  std::function<void()> changed_;
  int studies_ = 0;
  std::shared_ptr<const CapabilityAnswer> answer_;
  HistoryResult result_;
  bool fromServer_ = false;
  std::size_t chosenGrinder_ = 0;
  CapabilityView view_;
  std::vector<std::string> grinders_;
  std::function<LocalHistory*()> local_;
  std::vector<CorrectionEffect> effects_;  // read with the newest answer
  CapabilityQuery query_;                  // its period
};

}  // namespace brimtal
