// The handlers of the window's events: validation, language, path and protocol.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "geometry/result_rows.h"
#include "geometry/validation.h"
#include "menu.h"
#include "process_state.h"
#include "qt_text.h"
#include "qt_translation.h"
#include "report/data_file.h"
#include "report/protocol_writer.h"
#include "save_dialog.h"
#include "settings/settings_file.h"
#include "texts/text_table.h"

namespace brimtal {
namespace {

QString Text(TextId id) {
  return FromCp1250(TextTable(id, Settings.Language));
}

}  // namespace

void TWmenu::edLExit(QLineEdit* sender) {
  if (traceHandler) traceHandler("edLExit", sender);
  const int tag = sender->property("Tag").toInt();
  const RowValidation result =
      ValidateRow(Crown, tag, ToCp1250(sender->text()), {Settings.Language, Settings.UnitSystem});
  if (!result.validated) return;
  if (result.mRechecked) {
    if (result.clearEdM) edM->setText(QString());
    SetCaption(lbMpost, QString());
  }
  SetCaption(rows()[static_cast<std::size_t>(tag)].post, FromCp1250(result.message));
  ApplyResultRows(UpdateResultRows(Crown));
}

void TWmenu::ApplyResultRows(const ResultRows& result) {
  const auto all = rows();
  for (std::size_t i = kRowR; i <= kRowRK; ++i) {
    for (QWidget* w : {static_cast<QWidget*>(all[i].pre), static_cast<QWidget*>(all[i].ed),
                       static_cast<QWidget*>(all[i].unit), static_cast<QWidget*>(all[i].post)}) {
      w->setVisible(result.rowsShown);
    }
  }
  if (result.computed) {
    edR->setText(QString::fromLatin1(result.textR.c_str()));
    edVK->setText(QString::fromLatin1(result.textVK.c_str()));
    edRK->setText(QString::fromLatin1(result.textRK.c_str()));
  }
  btVypocet->setVisible(result.buttonShown);
}

void TWmenu::btCZClick(QPushButton* sender) {
  if (traceHandler) traceHandler("btCZClick", sender);
  const int tag = sender->property("Tag").toInt();
  if (tag < 0 || tag > 2) return;
  const std::uint32_t previous = Settings.Language;
  Settings.Language = static_cast<std::uint32_t>(tag);
  if (Settings.Language != previous) ApplyTexts();
}

void TWmenu::edCSVExit() {
  if (traceHandler) traceHandler("edCSVExit", edCSV);
  SetStatus(QString());
  edCSV->setText(FromPathBytes(SetDataFile(Settings, ToPathBytes(edCSV->text()))));
}

void TWmenu::btCSVClick() {
  if (traceHandler) traceHandler("btCSVClick", btCSV);
  SetStatus(QString());
  SaveDialogRequest request;
  request.title = Text(txSaveTitle) + QStringLiteral(".TXT");
  request.proposedName = FromPathBytes(DefaultDataFileName);
  // On Linux "*.*" would hide files without a dot, so all files are "*".
  request.filters = {Text(txAllFiles) + QStringLiteral(" (*)"),
                     Text(txFiles) + QStringLiteral(" TXT (*.TXT)")};
  request.selectedFilter = 0;
  request.language = QtLanguageCode(Settings.Language);
  const std::optional<QString> chosen = environment_.saveDialog->Run(this, request);
  if (!chosen) return;
  edCSV->setText(FromPathBytes(SetDataFile(Settings, ToPathBytes(*chosen))));
}

void TWmenu::btVypocetClick() {
  if (traceHandler) traceHandler("btVypocetClick", btVypocet);
  // A click that began as the button was being hidden (the exit handler of the edit just
  // left rejected its value) must not write a protocol from the previous values.
  if (!btVypocet->isVisible()) return;
  if (!ProtocolPreconditionHolds(Crown.ValR, Crown.ValM)) {
    SetStatus(QString());
    return;
  }
  SetStatus(Text(txCalculating));
  const std::string path = ProtocolPathOf(ToPathBytes(edCSV->text()));
  edCSV->setText(FromPathBytes(path));
  const ProtocolValues values{Crown.ValL, Crown.ValV, Crown.ValR, Crown.ValRK, Crown.ValM};
  if (!WriteProtocol(path, values, Settings.Language)) {
    // The old protocol is still there; the settings stay as they were.
    SetStatus(Text(txWriteError));
    return;
  }
  SetStatus(Text(txDone));
  SaveSettings(Settings, SettingsPath);
}

void TWmenu::btVypocetExit() {
  if (traceHandler) traceHandler("btVypocetExit", btVypocet);
  SetStatus(QString());
}

}  // namespace brimtal
