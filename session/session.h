#pragma once
// One operator's session: the settings, and the rooms each job of the window goes to: the
// crown's inputs, the measurement, its documents, the gauges and the shop's preferences,
// with the history on this PC and the shop's server. Nothing here knows the window; each
// operation returns what the window is to show, and the window applies it.

#include <functional>
#include <memory>
#include <string>

#include "capability_studies.h"
#include "crown_inputs.h"
#include "documents.h"
#include "gauge_catalog.h"
#include "grinder_correction.h"
#include "history/history_store.h"
#include "history_browser.h"
#include "measurement.h"
#include "program_language.h"
#include "qdas_outbox.h"
#include "rolls_overview.h"
#include "server_sync.h"
#include "session_paths.h"
#include "settings/settings_record.h"
#include "shop_preferences.h"

namespace brimtal {

// Opens the history at a path; made in main() (a SQLite file), tests hand in their own.
using HistoryOpener = std::function<std::unique_ptr<LocalHistory>(const std::string& path)>;

class Session : public GrindKeeping {
 public:
  // executablePath: empty to ask the platform. Without an opener nothing is recorded.
  explicit Session(std::string executablePath = {}, HistoryOpener openHistory = {});
  ~Session();
  // The rooms hold on to the session's parts: it stays where it was made.
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Derives the settings' path from the executable's path (or, where that folder cannot
  // be written, the user's configuration folder) and loads the settings, repairing what
  // is missing or damaged.
  void Start();

  const TSettingsRecord& settings() const { return Settings; }
  const std::string& settingsPath() const { return paths_.settings; }
  Language language() const { return ProgramLanguage(Settings); }
  // True when the language changed and every caption is to be applied anew.
  bool ChooseLanguage(Language language);
  // The units every length is shown, typed and printed in (kept in brimtal.ini, never in
  // the settings record). True when they changed: every figure is to be shown anew.
  LengthUnits units() const { return shop_.Units(); }
  bool ChooseUnits(LengthUnits units);

  // The rooms.
  CrownInputs& Inputs() { return inputs_; }
  const CrownInputs& Inputs() const { return inputs_; }
  Measurement& Measuring() { return measurement_; }
  const Measurement& Measuring() const { return measurement_; }
  Documents& Docs() { return documents_; }
  const Documents& Docs() const { return documents_; }
  const GaugeCatalog& Gauges() const { return gauges_; }
  // The next pass's correction table for the grinder's control.
  const GrinderCorrection& Correction() const { return correction_; }
  // The shop's choices kept in brimtal.ini: names, the window's place, the gauge, the
  // numbers and folder for quality software. The shape, the tolerance and the server are
  // kept through the rooms, which check them first.
  ShopPreferences& Shop() { return shop_; }
  const ShopPreferences& Shop() const { return shop_; }

  // The history, opened when first asked for: nothing without an opener. Its file lies
  // beside the settings: brimtal-history.sqlite.
  HistoryStore* History();
  LocalHistory* Local() override { return LocalStore(); }
  std::string HistoryPath() const;
  // The Q-DAS files the PC's grinds still owe their folders.
  QDasOutbox& QDas() { return qdas_; }
  // The quality office's capability studies, and the shop's list of rolls.
  CapabilityStudies& Studies() { return studies_; }
  RollsOverview& Rolls() { return rolls_; }
  // The roll chosen in the history window, its life and chart.
  HistoryBrowser& Browser() { return browser_; }

  // The shop's history server: how to reach one (made in main(), tests hand in theirs),
  // and whom to tell when its state or what waits for it changed. The server kept in the
  // preferences is used from Start() on.
  void UseHistoryServer(HistoryServerOpener open, PostToSession post, std::function<void()> changed,
                        std::function<void()> checked = {});
  ServerSync& Server() { return server_; }
  // Keeps a new connection string and talks to that server from now on; one libpq cannot
  // read, or one holding a password, is refused and nothing changes.
  HistoryResult SetHistoryServer(const std::string& conninfo);
  // What the check made on connecting found that the shop's IT must mend (Windows-1250):
  // "History server: the server's database is not set up"; "" when none, or not yet known.
  std::string ServerSetupNote() const;
  // Why the preferences are kept for this run only (Windows-1250): "brimtal.ini is larger
  // than 16 MiB: changes are not saved"; "" when they are written.
  std::string PreferencesNote() const;
  // What the status line says after a good write (Windows-1250): "Done!", how many grinds
  // wait when the server has not taken them (with the server's own reason where it
  // answered and refused them), and how many Q-DAS files wait.
  std::string DoneStatus() const override;
  // A grind Calculate kept: its Q-DAS file to the folder, then on to the server.
  void GrindKept() override;
  // Test connection, in the session's language (Windows-1250): what a server (perhaps not
  // the one in use) answers, whether the line is encrypted, and for the server in use what
  // waits for it and why. done comes on the session's thread.
  void TestServer(const std::string& conninfo, std::function<void(std::string answer)> done);

 private:
  LocalHistory* LocalStore();
  // "History: 2 waiting for the server", and the server's reason; "" while nothing waits
  // for a server that refused or could not be reached.
  std::string WaitingNote() const;

  SessionPaths paths_;
  HistoryOpener openHistory_;
  std::unique_ptr<LocalHistory> history_;
  ServerSync server_{[this] { return LocalStore(); }};
  QDasOutbox qdas_{[this] { return LocalStore(); }};
  ProgramSettings Settings{};
  ShopPreferences shop_;
  CrownInputs inputs_{Settings, shop_, [this] { measurement_.ClearReadings(); }};
  Measurement measurement_{Settings, shop_, inputs_};
  Documents documents_{*this, paths_, Settings, shop_, inputs_, measurement_};
  GaugeCatalog gauges_{paths_, Settings, shop_};
  GrinderCorrection correction_{paths_,  Settings,     shop_,
                                inputs_, measurement_, [this] { return LocalStore(); }};
  CapabilityStudies studies_{server_, Settings, shop_, [this] { return LocalStore(); }};
  RollsOverview rolls_{server_, Settings, shop_};
  HistoryBrowser browser_{server_, Settings, shop_};
};

}  // namespace brimtal
