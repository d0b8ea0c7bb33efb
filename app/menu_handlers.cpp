// The handlers of the window's events. Each asks the session and applies its answer.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "captions.h"
#include "file_dialog.h"
#include "history_window.h"
#include "measuring_panel.h"
#include "menu.h"
#include "qt_text.h"
#include "qt_translation.h"
#include "session/session.h"
#include "settings/settings_file.h"
#include "texts/text_table.h"

namespace brimtal {

void TWmenu::edLExit(QLineEdit* sender) {
  if (traceHandler) traceHandler("edLExit", sender);
  const int tag = sender->property("Tag").toInt();
  const RowExit exit = session_.Inputs().LeaveRow(tag, ToCp1250(sender->text()));
  const RowValidation& result = exit.validation;
  if (!result.validated) return;
  if (result.mRechecked) {
    if (result.mDropped) edM->setText(QString());
    SetCaption(lbMpost, QString());
  }
  SetCaption(rows()[static_cast<std::size_t>(tag)].post, FromCp1250(exit.message));
  ApplyResultRows(exit.results, exit.texts);
  pnMeasuring->ShowShapeMessage(exit.shapeMessage);
  if (exit.pointsChanged) pnMeasuring->FillReadingTable();
  UpdateDocumentButtons();
}

void TWmenu::ApplyResultRows(const ResultRows& result, const ResultRowTexts& texts) {
  const auto all = rows();
  for (std::size_t i = kRowR; i <= kRowRK; ++i) {
    for (QWidget* w : {static_cast<QWidget*>(all[i].pre), static_cast<QWidget*>(all[i].ed),
                       static_cast<QWidget*>(all[i].unit), static_cast<QWidget*>(all[i].post)}) {
      w->setVisible(result.derivedKnown);
    }
  }
  if (result.computed) {
    edR->setText(FromCp1250(texts.textR));
    edVK->setText(FromCp1250(texts.textVK));
    edRK->setText(FromCp1250(texts.textRK));
  }
  btVypocet->setVisible(result.readyToCalculate);
  pnMeasuring->ShowMeasurement();
  pnMeasuring->ShowPlot();
  UpdateDocumentButtons();
}

void TWmenu::btCZClick(QPushButton* sender) {
  if (traceHandler) traceHandler("btCZClick", sender);
  const std::optional<Language> language = LanguageOfTag(sender->property("Tag").toInt());
  if (language && session_.ChooseLanguage(*language)) ApplyTexts();
}

void TWmenu::ShowInUnits() {
  ApplyTexts();
  const RowsShown shown = session_.Inputs().RowsNow();
  const auto all = rows();
  for (int tag : {kRowL, kRowS, kRowV, kRowM}) {
    const std::size_t at = static_cast<std::size_t>(tag);
    if (shown.text[at]) all[at].ed->setText(FromCp1250(*shown.text[at]));
    SetCaption(all[at].post, FromCp1250(shown.message[at]));
  }
  ApplyResultRows(shown.results, shown.texts);
  pnMeasuring->ShowShapeMessage(shown.shapeMessage);
  pnMeasuring->ShowInUnits();
  // An open history window reads its lists again, to show them in the new units.
  if (historyWindow_ != nullptr) historyWindow_->Refresh();
}

void TWmenu::edCSVExit() {
  if (traceHandler) traceHandler("edCSVExit", edCSV);
  SetStatus(QString());
  ApplyPathChange(session_.Docs().SetDataFile(ToUtf8(edCSV->text())));
}

void TWmenu::ApplyPathChange(const PathChange& change) {
  if (change.shown) edCSV->setText(FromCp1250(*change.shown));
  SetCaption(lbCSVpost, FromCp1250(change.message));
}

void TWmenu::btCSVClick() {
  if (traceHandler) traceHandler("btCSVClick", btCSV);
  SetStatus(QString());
  FileDialogRequest request;
  request.title = Text(txSaveTitle) + QStringLiteral(".TXT");
  request.proposedName = FromCp1250(DefaultDataFileName);
  // On Linux "*.*" would hide files without a dot, so all files are "*".
  request.filters = {Text(txAllFiles) + QStringLiteral(" (*)"),
                     Text(txFiles) + QStringLiteral(" TXT (*.TXT)")};
  request.selectedFilter = 0;
  request.language = QtLanguageCode(session_.language());
  const std::optional<QString> chosen = environment_.fileDialog->Run(this, request);
  if (!chosen) return;
  // A chosen name can hold what Windows-1250 cannot; it is shown, with the reason.
  edCSV->setText(*chosen);
  ApplyPathChange(session_.Docs().SetDataFile(ToUtf8(*chosen)));
}

void TWmenu::btVypocetClick() {
  if (traceHandler) traceHandler("btVypocetClick", btVypocet);
  // A click that began as the button was being hidden (the exit handler of the edit just
  // left rejected its value) must not write a protocol from the previous values.
  if (!session_.Inputs().CalculateOffered()) return;
  const WriteOutcome result = session_.Docs().Calculate(ToUtf8(edCSV->text()));
  if (result.path) edCSV->setText(FromCp1250(*result.path));
  SetCaption(lbCSVpost, FromCp1250(result.pathMessage));
  for (const std::string& status : result.statuses) SetStatus(FromCp1250(status));
  doneShown_ = !result.error && result.recorded;
  // The history window, open beside the measurement, shows the grind at once.
  if (result.recorded && historyWindow_ != nullptr) historyWindow_->Refresh();
}

void TWmenu::btVypocetExit() {
  if (traceHandler) traceHandler("btVypocetExit", btVypocet);
  SetStatus(QString());
}

}  // namespace brimtal
