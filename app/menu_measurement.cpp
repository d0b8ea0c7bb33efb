// The handlers of the measurement: the tolerance, the reading table, reopening a protocol
// and copying rows. Each asks the session and shows its answer.

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "error_box.h"
#include "menu.h"
#include "qt_text.h"
#include "qt_translation.h"
#include "reading_table.h"
#include "save_dialog.h"
#include "session/session.h"
#include "texts/text_table.h"

namespace brimtal {
namespace {

// The session's row texts are ASCII: numbers and signs.
ReadingRowView ViewOf(const ReadingRowText& text) {
  ReadingRowView view;
  view.distance = QString::fromLatin1(text.distance.c_str());
  view.target = QString::fromLatin1(text.target.c_str());
  for (int side = 0; side < 2; ++side) {
    view.reading[side] = QString::fromLatin1(text.reading[side].c_str());
    view.deviation[side] = QString::fromLatin1(text.deviation[side].c_str());
    view.mark[side] = text.mark[side];
  }
  return view;
}

}  // namespace

void TWmenu::ShowMeasurement(bool shown) {
  // The table appears and hides with the Calculate button: all inputs accepted.
  if (shown && tbReadings == nullptr) MakeReadingTable();
  for (QWidget* w : {static_cast<QWidget*>(lbTolerance), static_cast<QWidget*>(edTolerance),
                     static_cast<QWidget*>(lbToleranceUnit), static_cast<QWidget*>(lbReadingsPost),
                     static_cast<QWidget*>(lbVerdict), static_cast<QWidget*>(tbReadings)}) {
    if (w != nullptr) w->setVisible(shown);
  }
}

ReadingTable* TWmenu::MakeReadingTable() {
  tbReadings = new ReadingTable(this);
  tbReadings->setObjectName(QStringLiteral("tbReadings"));
  tbReadings->setFont(font());
  tbReadings->setGeometry(1040, 24, 600, 520);
  tbReadings->installEventFilter(this);
  tbReadings->onReading = [this](int row, Side side, const QString& text) {
    bool accepted = false;
    Guarded(this, [&] { accepted = ReadingEntered(row, side == Side::kLeft ? 0 : 1, text); });
    return accepted;
  };
  tbReadings->onPastLast = [this] {
    // After the last reading Space writes the protocol.
    if (btVypocet->isVisible()) btVypocet->setFocus(Qt::TabFocusReason);
  };
  tbReadings->onCopy = [this] { Guarded(this, [this] { CopyReadings(); }); };
  setTabOrder(edTolerance, tbReadings);
  setTabOrder(tbReadings, btOpen);  // and on through PDF and Print
  ApplyTexts();
  FillReadingTable();
  return tbReadings;
}

void TWmenu::FillReadingTable() {
  if (tbReadings == nullptr) return;
  std::vector<ReadingRowView> views;
  views.reserve(session_.points().size());
  for (std::size_t i = 0; i < session_.points().size(); ++i) {
    views.push_back(ViewOf(session_.RowText(i)));
  }
  tbReadings->SetRows(views);
  ShowSummary();
}

void TWmenu::ShowReadingRow(int row) {
  tbReadings->SetRow(row, ViewOf(session_.RowText(static_cast<std::size_t>(row))));
}

void TWmenu::ShowSummary() {
  lbVerdict->setText(FromCp1250(session_.SummaryText()));
  ShowPlot();
}

bool TWmenu::ReadingEntered(int row, int side, const QString& text) {
  if (traceHandler) traceHandler("ReadingEntered", tbReadings);
  const ValueEntry entry = session_.EnterReading(
      static_cast<std::size_t>(row), side == 0 ? Side::kLeft : Side::kRight, ToCp1250(text));
  SetCaption(lbReadingsPost, FromCp1250(entry.message));
  if (!entry.accepted) return false;
  ShowReadingRow(row);
  ShowSummary();
  return true;
}

void TWmenu::edToleranceExit() {
  if (traceHandler) traceHandler("edToleranceExit", edTolerance);
  const ValueEntry entry = session_.SetTolerance(ToCp1250(edTolerance->text()));
  SetCaption(lbReadingsPost, FromCp1250(entry.message));
  if (!entry.accepted) return;
  edTolerance->setText(FromCp1250(entry.shown));
  FillReadingTable();  // every mark follows the tolerance
}

void TWmenu::btOpenClick() {
  if (traceHandler) traceHandler("btOpenClick", btOpen);
  SetStatus(QString());
  SaveDialogRequest request;
  request.title = Text(txOpenTitle);
  request.filters = {Text(txProtocols) + QStringLiteral(" (*.TXT)"),
                     Text(txAllFiles) + QStringLiteral(" (*)")};
  request.language = QtLanguageCode(session_.language());
  request.openExisting = true;
  const std::optional<QString> chosen = environment_.saveDialog->Run(this, request);
  if (!chosen) return;
  const Reopening reopened = session_.Reopen(ToUtf8(*chosen));
  if (!reopened.opened) {
    SetStatus(FromCp1250(reopened.message));  // nothing else changes
    return;
  }
  if (reopened.languageChanged) ApplyTexts();
  edL->setText(FromCp1250(reopened.textL));
  edV->setText(FromCp1250(reopened.textV));
  edM->setText(FromCp1250(reopened.textM));
  for (QLabel* post : {lbLpost, lbVpost, lbMpost}) SetCaption(post, QString());
  edTolerance->setText(FromCp1250(reopened.textTolerance));
  ApplyResultRows(reopened.results);
  FillReadingTable();
}

void TWmenu::CopyReadings() {
  if (tbReadings == nullptr) return;
  const std::string text = session_.CopyRows(tbReadings->SelectedRows());
  QApplication::clipboard()->setText(
      QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace brimtal
