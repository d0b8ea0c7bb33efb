#pragma once
// The history window's Rolls page: every roll of the shop with its diameter, scrap
// diameter, grinds left and the date it is expected at scrap, soonest first, those due
// within the months a new roll takes to come marked; as a CSV and a PDF. The list is the
// session's (RollsOverview): this page only asks and shows.

#include <QString>
#include <QWidget>
#include <optional>

class QLabel;
class QPushButton;
class QSpinBox;
class QTableView;

namespace brimtal {

class CellTableModel;
class FileDialog;
class Session;

class RollsPage : public QWidget {
 public:
  RollsPage(Session& session, FileDialog& fileDialog, QWidget* parent);
  ~RollsPage() override;

  // Reads every roll anew.
  void Refresh();
  // Every word in the session's language, from what was read.
  void ApplyTexts();
  void ExportCsv();
  void WritePdf();

 private:
  void Show();
  std::optional<QString> ChooseFile(const QString& title, const QString& name,
                                    const QString& filter);

  Session& session_;
  FileDialog& fileDialog_;
  QLabel *dueLabel_, *summary_, *scope_, *problem_;
  QSpinBox* months_;
  QPushButton *csv_, *pdf_;
  QTableView* table_;
  CellTableModel* rows_;
};

}  // namespace brimtal
