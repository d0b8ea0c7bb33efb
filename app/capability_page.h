#pragma once
// The history window's Capability page: a grinder (or all), a shape (or all), a period and
// a rule set chosen, and one characteristic at a time shown as its individuals chart along
// time (control and tolerance limits, rule flags), its moving ranges and its histogram,
// with the indices, their bounds and the verdict beside n; for all grinders, a table of
// them whose chosen row the charts are of; the grinds left out; and the whole as A4 pages
// of PDF. The study itself is the session's (CapabilityStudies): this page only asks and
// shows.

#include <QWidget>
#include <array>

#include "session/capability_view.h"
#include "texts/text_table.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QPushButton;
class QTableView;

namespace brimtal {

class CellTableModel;
class FileDialog;
class Session;

class CapabilityPage : public QWidget {
 public:
  CapabilityPage(Session& session, FileDialog& fileDialog, QWidget* parent);
  ~CapabilityPage() override;

  // Reads the grinders anew, then the study.
  void Refresh();
  // Every word in the session's language; a study shown is worded anew without reading.
  void ApplyTexts();
  // Reads the chosen grinds and shows their capability.
  void Study();
  void WritePdf();
  const CapabilityView& view() const;
  Characteristic shownCharacteristic() const;

 private:
  CapabilityStudy Chosen() const;
  void Show();

  Session& session_;
  FileDialog& fileDialog_;
  QComboBox *grinder_, *shape_, *rules_, *characteristic_;
  QDateEdit *from_, *to_;
  QLabel *scope_, *summary_, *figures_, *verdict_, *problem_;
  QLabel* corrections_;  // how much the corrections helped, a line a grinder
  QTableView* grinders_;
  CellTableModel* grinderRows_;
  QWidget* plot_;
  QListWidget* leftOut_;
  QPushButton* pdf_;
  struct ChoiceLabel {
    QLabel* label;
    TextId id;
  };
  std::array<ChoiceLabel, 6> choiceLabels_{};
  QString source_;
  bool studied_ = false;
};

}  // namespace brimtal
