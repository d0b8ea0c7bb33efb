/*
 * Ties the session's parts together: it finds and loads the settings, opens the PC's history when
 * it is first needed, and connects to the shop's server. Start() settles the paths first, because
 * the preferences, the history's place and the server's connection string all follow from them.
 * The history is reached through LocalStore(), which the other rooms are given as a callback. The
 * note methods turn the state of the server and the preferences into text for the window, empty
 * when there is nothing to tell.
 */
#include "session.h"

#include "file_texts.h"
#include "history_location.h"
#include "history_texts.h"
#include "platform/executable_path.h"
#include "platform/path_text.h"
#include "platform/reserved_files.h"
#include "platform/settings_location.h"
#include "program_language.h"
#include "settings/preferences.h"
#include "settings/settings_file.h"
#include "texts/filled_text.h"
#include "texts/text_table.h"

namespace brimtal {

Session::Session(std::string executablePath, HistoryOpener openHistory)
    : openHistory_(std::move(openHistory)) {
  paths_.executable = std::move(executablePath);
  // The history is opened at the first lookup, not here. Without a history, the lookup leaves the
  // roll with no scrap diameter.
  measurement_.UseScrapDiameters([this](const std::string& rollId) -> std::optional<double> {
    std::optional<double> scrap;
    if (LocalHistory* local = LocalStore()) (void)local->ScrapDiameter(rollId, scrap);
    return scrap;
  });
}

Session::~Session() = default;

void Session::Start() {
  // Kept: the protocol must never overwrite the program itself.
  if (paths_.executable.empty()) paths_.executable = ExecutablePath();
  const SettingsLocation location = LocateSettings(DeriveSettingsPath(paths_.executable));
  paths_.settings = location.save;
  paths_.loadedSettings = location.load;
  ResetSettings(Settings);
  LoadSettings(Settings, location.load);
  // The folder read from and the folder written to can differ, so the preferences are given both
  // paths.
  shop_.Load(PreferencesPathFor(location.load), PreferencesPathFor(paths_.settings));
  TakeProgramLanguage(Settings, shop_);
  // Reserved before any protocol is read or written, so that none is taken for it.
  ReserveForItsLibrary(HistoryPath());
  measurement_.Start();
  // Has to follow shop_.Load(), which supplies the connection string. If no opener has been given
  // yet this connects to nothing, and UseHistoryServer() does it later.
  server_.Connect(shop_.HistoryServer());
  inputs_.Start();
}

bool Session::ChooseLanguage(Language language) {
  // A cast number no button names: the settings keep only a language they can load.
  if (language >= kLanguageCount) return false;
  const Language previous = ProgramLanguage(Settings);
  ChooseProgramLanguage(Settings, language);
  // The choice is stored in either case; the result only tells whether the captions must change.
  return language != previous;
}

bool Session::ChooseUnits(LengthUnits units) {
  // A cast number no system of the list has: the choice stays as it was.
  if (static_cast<std::int32_t>(units) < 0 || static_cast<std::int32_t>(units) >= kLengthUnitsCount)
    return false;
  const LengthUnits previous = shop_.Units();
  shop_.ChooseUnits(units);
  return units != previous;
}

std::string Session::HistoryPath() const {
  // Goes by the path the settings are saved to, not the one they were loaded from, so it is
  // meaningful only after Start() has set it.
  return LocateHistory(paths_.settings).path;
}

HistoryStore* Session::History() {
  return LocalStore();
}

LocalHistory* Session::LocalStore() {
  // If the opener returns nothing, history_ stays empty and the next call tries again.
  if (!history_ && openHistory_) {
    const HistoryLocation location = LocateHistory(paths_.settings);
    // From before SQLite opens it: nothing else in the process may open it after.
    ReserveForItsLibrary(location.path);
    const std::string path = PlaceHistory(location, openHistory_);
    // PlaceHistory() decides which path is really opened, and it may not be the one reserved
    // above.
    ReserveForItsLibrary(path);
    history_ = openHistory_(path);
  }
  return history_.get();
}

void Session::UseHistoryServer(HistoryServerOpener open, PostToSession post,
                               std::function<void()> changed, std::function<void()> checked) {
  server_.Use(std::move(open), std::move(post), std::move(changed), std::move(checked));
  // An empty path means Start() has not run and will connect by itself. After Start(), the opener
  // just handed over needs a connection made here.
  if (!paths_.settings.empty()) server_.Connect(shop_.HistoryServer());
}

HistoryResult Session::SetHistoryServer(const std::string& conninfo) {
  // The string already kept is not connected again, so a send under way goes on undisturbed.
  if (conninfo == shop_.HistoryServer()) return {};
  HistoryResult connected = server_.Connect(conninfo);
  if (!connected.ok()) {
    // Connect() drops the old connections before it tries the new string, so the kept server has
    // to be connected afresh.
    server_.Connect(shop_.HistoryServer());
    return connected;
  }
  // Reached once the string has proved usable; what the server itself says arrives later, through
  // setup().
  shop_.KeepHistoryServer(conninfo);
  server_.SendWaiting();
  return {};
}

std::string Session::ServerSetupNote() const {
  switch (server_.setup().problem) {
    case HistoryProblem::kSchemaMissing:
    case HistoryProblem::kNewerSchema:
    case HistoryProblem::kLoginRefused:
    case HistoryProblem::kNotAllowed:
    case HistoryProblem::kBadServerSetting:
    case HistoryProblem::kUntrusted:
      return std::string(TextTable(txHistoryServer, ProgramLanguage(Settings))) + ": " +
             HistoryProblemText(server_.setup(), ProgramLanguage(Settings));
    default:
      return {};  // a server that is away now is tried again with each send
  }
}

std::string Session::PreferencesNote() const {
  if (!shop_.notSaved()) return {};
  return NotSavedText(shop_.readPath(), shop_.notSaved(), kLargestPreferencesFile,
                      ProgramLanguage(Settings));
}

std::string Session::WaitingNote() const {
  // Waiting grinds alone are no news: with three waiting and no problem from the last send, the
  // note stays empty. It takes a server, something waiting and a failed send together.
  if (!server_.configured() || server_.waiting() == 0 || server_.lastProblem().ok()) return {};
  const Language language = ProgramLanguage(Settings);
  return FilledText(txHistoryWaiting, language, {std::to_string(server_.waiting())}) +
         ServerRefusalText(server_.lastProblem(), language);
}

void Session::GrindKept() {
  // The files are written whether or not a server is in use; without one, SendWaiting() simply
  // returns.
  qdas_.WriteOwed();
  server_.SendWaiting();
}

std::string Session::DoneStatus() const {
  std::string status(TextTable(txDone, ProgramLanguage(Settings)));
  if (const std::string waiting = WaitingNote(); !waiting.empty()) status += " " + waiting;
  if (const std::string files = QDasWaitingText(qdas_, ProgramLanguage(Settings)); !files.empty()) {
    status += " " + files;
  }
  return status;
}

void Session::TestServer(const std::string& conninfo, std::function<void(std::string)> done) {
  // For a string that cannot be used, done is called before TestServer() returns; otherwise it is
  // called when the check answers.
  server_.Test(conninfo,
               [this, conninfo, done = std::move(done)](HistoryResult result, ServerFacts facts) {
                 std::string answer = ServerTestText(result, facts, ProgramLanguage(Settings));
                 // The server in use: what it has not taken, and why, which a check alone never
                 // shows.
                 if (conninfo == server_.conninfo()) {
                   if (const std::string waiting = WaitingNote(); !waiting.empty())
                     answer += ". " + waiting;
                 }
                 done(std::move(answer));
               });
}

}  // namespace brimtal
