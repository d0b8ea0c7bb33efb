// Reopening a protocol: the session reads it, and the window shows what came back.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "file_dialog.h"
#include "measuring_panel.h"
#include "menu.h"
#include "qt_text.h"
#include "qt_translation.h"
#include "session/session.h"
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
  pnMeasuring->edTolerance->setText(FromCp1250(reopened.textTolerance));
  pnMeasuring->lbReadingsPost->clear();
  ApplyResultRows(reopened.results, reopened.texts);
  pnMeasuring->FillReadingTable();
}

}  // namespace brimtal
