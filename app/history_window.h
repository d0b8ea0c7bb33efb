#pragma once
// The grind history: a roll found by the start of its ID, its grinds newest first with
// the diameter's trend toward its scrap diameter and the crown achieved against the
// target, the last grinds of all rolls (out of tolerance only, if asked), a grind's
// readings, its PDF written anew, and the list as a CSV file. It reads the history and
// changes nothing in it but a roll's scrap diameter. With a shop server it shows the
// server's history, all grinders', and this PC's own while the server cannot be reached;
// the answers come when they come, and the window never waits for them. A second page
// shows the capability of the grinders' crowns and tapers; a roll's life is forecast
// from its diameters; the listed grinds can be written as a Q-DAS file.

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

#include "history/grind_record.h"
#include "history/grind_summary.h"
#include "history/history_server.h"
#include "session/server_sync.h"
#include "texts/text_table.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableView;

namespace brimtal {

class CapabilityPage;
class RollsPage;
class FileDialog;
class HistoryPlot;
class Session;

class HistoryWindow : public QDialog {
 public:
  HistoryWindow(Session& session, FileDialog& fileDialog, QWidget* parent);

  // What the window shows, anew from the history: on opening it again, and after each
  // grind recorded while it is open.
  void Refresh();
  // Every word in the session's language, the lists' and the Capability page's included.
  void ApplyTexts();
  // The roll of that ID in the search, and its grinds shown.
  void LookUpRoll(const QString& rollId);
  void SearchRolls(const QString& prefix);
  // Enter in the search: the roll of that ID, or the first found, is shown.
  void ChooseSearchedRoll();
  void ShowRoll(const QString& rollId);
  // The chosen roll as the session keeps it: its grinds, scrap diameter, life and chart.
  void ShowRollPage();
  void ShowLastGrinds();
  void OpenGrind(const std::string& uuid);
  void ExportCsv();
  // One .dfq of the grinds listed, oldest first, as the Q-DAS settings say.
  void ExportQDas();
  void WriteGrindPdf();
  void SetScrapDiameter();

 private:
  QLineEdit* edSearch;
  QListWidget* lsRolls;
  QTableView *tbRollGrinds, *tbLastGrinds, *tbGrindReadings;
  QCheckBox* cbOutOnly;
  QLineEdit* edScrap;
  QLabel *lbScope, *lbProblem;
  QLabel* lbGrindNextPass;  // the opened grind's next pass, below its readings
  QPushButton *btExport, *btExportQDas, *btGrindPdf;
  HistoryPlot* pvHistory;

  bool Check(const HistoryResult& result);
  // Runs a read where the session says and applies its answer, if the window is still there.
  // An answer applied while the window is open: the scope said, a problem shown, and
  // apply run when there is none.
  ServerSync::ReadDone Shown(std::function<void()> apply);
  void ShowScope(bool fromServer);
  void ShowGrindReadings();
  void FillGrinds(QTableView* table, const std::vector<GrindSummary>& grinds);

  Session& session_;
  FileDialog& fileDialog_;
  // The roll's grinds when a roll is chosen, otherwise the last grinds as listed.
  const std::vector<GrindSummary>& Listed() const;
  std::optional<QString> ChooseFile(TextId title, const QString& name, const QString& filter,
                                    const QString& directory = QString());

  QTabWidget* tabs_;
  CapabilityPage* capability_;
  RollsPage* rolls_;
  QLabel* rollLife_;
  bool chooseWhenListed_ = false;   // Enter was pressed before the list came
  std::optional<bool> fromServer_;  // which history answered last; none before the first
  struct Caption {
    QWidget* control;
    TextId id;
    const char* unit;
  };
  std::vector<Caption> captions_;
};

}  // namespace brimtal
