#pragma once
// The history window's Capability page: a grinder (or all), a shape (or all) and a period
// chosen, the crown error and the taper of those grinds as individuals and moving-range
// charts with their limits, the indices beside n, the grinds left out, and the whole as
// an A4 PDF. It reads the shop's server when there is one, this PC's history otherwise,
// and says which; the answer comes when it comes.

#include <QWidget>
#include <array>

#include "session/capability_view.h"
#include "texts/text_table.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QPushButton;

namespace brimtal {

class FileDialog;
class Session;

class CapabilityPage : public QWidget {
 public:
  CapabilityPage(Session& session, FileDialog& fileDialog, QWidget* parent);

  // Reads the grinders anew, then the study.
  void Refresh();
  // Every word in the session's language; a study shown is read again in it.
  void ApplyTexts();
  // Reads the chosen grinds and shows their capability.
  void Study();
  void WritePdf();
  const CapabilityView& view() const { return view_; }

 private:
  CapabilityStudy Chosen() const;
  void Show(CapabilityView view, bool fromServer);

  Session& session_;
  FileDialog& fileDialog_;
  QComboBox *grinder_, *shape_;
  QDateEdit *from_, *to_;
  QLabel *scope_, *summary_, *problem_;
  QLabel* characteristics_[2];
  QWidget* plot_;
  QListWidget* leftOut_;
  QPushButton* pdf_;
  struct ChoiceLabel {
    QLabel* label;
    TextId id;
  };
  std::array<ChoiceLabel, 4> choiceLabels_{};
  CapabilityView view_;
  QString source_;
  int studies_ = 0;  // only the newest study's answer is shown
};

}  // namespace brimtal
