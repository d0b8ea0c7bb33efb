// Reopening a protocol, the history and the settings dialog: the session reads and keeps,
// the window shows what came back.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "file_dialog.h"
#include "gauge_settings.h"
#include "history_window.h"
#include "measuring_panel.h"
#include "menu.h"
#include "qt_text.h"
#include "qt_translation.h"
#include "session/session.h"
#include "settings_dialog.h"
#include "texts/text_table.h"

namespace brimtal {

void TWmenu::btOpenClick() {
  if (traceHandler) traceHandler("btOpenClick", btOpen);
  SetStatus(QString());
  FileDialogRequest request;
  request.title = Text(txOpenTitle);
  request.filters = {Text(txProtocols) + QStringLiteral(" (*.TXT)"),
                     Text(txAllFiles) + QStringLiteral(" (*)")};
  request.language = QtLanguageCode(session_.language());
  request.openExisting = true;
  const std::optional<QString> chosen = environment_.fileDialog->Run(this, request);
  if (!chosen) return;
  const Reopening reopened = session_.Docs().Reopen(ToUtf8(*chosen));
  if (!reopened.opened) {
    SetStatus(FromCp1250(reopened.message));  // nothing else changes
    return;
  }
  if (reopened.languageChanged) ApplyTexts();
  edL->setText(FromCp1250(reopened.textL));
  edV->setText(FromCp1250(reopened.textV));
  edM->setText(FromCp1250(reopened.textM));
  for (QLabel* post : {lbLpost, lbVpost, lbMpost}) SetCaption(post, QString());
  pnMeasuring->ShowTolerance(FromCp1250(reopened.textTolerance));
  if (reopened.roll) pnMeasuring->ShowReopenedRoll(*reopened.roll);
  ApplyResultRows(reopened.results, reopened.texts);
  pnMeasuring->ShowShape();
  pnMeasuring->FillReadingTable();
  if (reopened.unitsChanged) ShowInUnits();  // S too, which the protocol does not hold
}

void TWmenu::btHistoryClick() {
  if (traceHandler) traceHandler("btHistoryClick", btHistory);
  // One history window, brought to the front and read anew when asked for again.
  if (historyWindow_ == nullptr) {
    historyWindow_ = new HistoryWindow(session_, *environment_.fileDialog, this);
    historyWindow_->setAttribute(Qt::WA_DeleteOnClose);
  } else {
    historyWindow_->Refresh();
  }
  // The roll on the measuring panel, if one is given, is the one looked up.
  if (!session_.Measuring().rollId().empty()) {
    historyWindow_->LookUpRoll(QString::fromStdString(session_.Measuring().rollId()));
  }
  historyWindow_->show();
  historyWindow_->raise();
  historyWindow_->activateWindow();
}

void TWmenu::btSettingsClick() {
  if (traceHandler) traceHandler("btSettingsClick", btSettings);
  bool gaugeTested = false;
  const LengthUnits units = session_.units();
  {
    SettingsDialog dialog(session_, this, gauge_.get());
    dialog.exec();
    gaugeTested = dialog.gaugeSettings->tested();
  }  // the gauge's lines come to the window again
  if (session_.units() != units) ShowInUnits();
  if (gaugeTested || gaugeConnection_->ChoiceChanged()) StartGauge();
}

}  // namespace brimtal
