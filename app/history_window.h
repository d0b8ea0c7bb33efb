#pragma once
// The grind history: a roll found by the start of its ID, its grinds newest first with
// the diameter's trend toward its scrap diameter and the crown achieved against the
// target, the last grinds of all rolls (out of tolerance only, if asked), a grind's
// readings, its PDF written anew, and the list as a CSV file. It reads the history and
// changes nothing in it but a roll's scrap diameter. With a shop server it shows the
// server's history, all grinders', and this PC's own while the server cannot be reached;
// the answers come when they come, and the window never waits for them.

#include <QDialog>
#include <string>
#include <vector>

#include "history/grind_record.h"
#include "history/grind_summary.h"
#include "history/history_server.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace brimtal {

class FileDialog;
class HistoryPlot;
class Session;

class HistoryWindow : public QDialog {
 public:
  HistoryWindow(Session& session, FileDialog& fileDialog, QWidget* parent);

  QLineEdit* edSearch;
  QListWidget* lsRolls;
  QTableWidget *tbRollGrinds, *tbLastGrinds, *tbGrindReadings;
  QCheckBox* cbOutOnly;
  QLineEdit* edScrap;
  QLabel *lbScope, *lbProblem;
  QPushButton *btExport, *btGrindPdf;
  HistoryPlot* pvHistory;

  // What the window shows, anew from the history.
  void Refresh();
  void SearchRolls(const QString& prefix);
  // Enter in the search: the roll of that ID, or the first found, is shown.
  void ChooseSearchedRoll();
  void ShowRoll(const QString& rollId);
  void ShowLastGrinds();
  void OpenGrind(const std::string& uuid);
  void ExportCsv();
  void WriteGrindPdf();
  void SetScrapDiameter();

 private:
  bool Check(const HistoryResult& result);
  // Runs a read where the session says and applies its answer, if the window is still there.
  void Read(HistoryServer::Query query, std::function<void()> apply);
  void ShowScope(bool fromServer);
  void ShowGrind(GrindRecord grind);
  void FillGrinds(QTableWidget* table, const std::vector<GrindSummary>& grinds);

  Session& session_;
  FileDialog& fileDialog_;
  std::string rollId_;
  std::vector<GrindSummary> rollGrinds_, lastGrinds_;
  GrindRecord openGrind_;
  bool grindOpen_ = false;
  bool chooseWhenListed_ = false;  // Enter was pressed before the list came
};

}  // namespace brimtal
